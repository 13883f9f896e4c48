/*
 * Walks the marriage numbers from 1 up to the next free one and gives a blank husband or wife a
 * new "*Unknown" person. Person and marriage then point at each other, and both records are
 * written at once.
 */
#include "import21/marriage_check.h"

#include "import21/clear_steps.h"

namespace rw {
namespace {

// Adds a placeholder for the missing spouse of marriage r (in the marriage
// buffer) and writes the marriage back with the link to it.
void AddPlaceholder(Conversion& c, int r, Field spouse, const char* sex, const char* as) {
  RecordFile& names = c.db.names;
  CLEARNAME(c);
  names.SetText(NameRecord::name, "*Unknown");
  names.SetText(NameRecord::sex, sex);
  int k = c.TakePersonNumber();
  names.SetNum5(NameRecord::number, k);
  names.SetNum2(NameRecord::marriages, r, 1);
  c.console.WriteLine("Adding person number" + NumberText(k) + as);
  names.Write(k);
  c.db.marriages.SetNum2(spouse, k);
  c.db.marriages.Write(r);
}

}  // namespace

void CheckMarriages(Conversion& c) {
  Console& con = c.console;
  con.WriteLine();
  con.Pause(1);
  con.WriteLine();
  con.WriteLine("Copying is complete  ");
  con.Pause(1);
  con.WriteLine();
  con.WriteLine("Checking new marriage file");
  con.WriteLine();
  RecordFile& marriages = c.db.marriages;
  for (int r = 1; r < c.nextMarriageNumber; ++r) {
    con.MoveToColumn(1);
    con.Write(NumberText(r));
    // Below marriageCensus the written flag is not consulted: with a census of 5, marriage 4 is
    // read regardless, marriage 5 only if flagged.
    if (r >= c.marriageCensus && !c.marriageWritten[static_cast<size_t>(r)]) continue;
    marriages.Read(r);
    if (marriages.IsBlank(MarriageRecord::husband)) {
      AddPlaceholder(c, r, MarriageRecord::husband, "M", "as a husband");
    }
    // With both spouses blank, the buffer still holds the husband link just set, so this second
    // write keeps it.
    if (marriages.IsBlank(MarriageRecord::wife)) {
      AddPlaceholder(c, r, MarriageRecord::wife, "F", "as a wife");
    }
  }
}

}  // namespace rw
