#include "import/marriage_check.h"

#include "db/database.h"

namespace rw {
namespace {

// Adds a placeholder for the missing spouse of the marriage in the marriage
// buffer and writes the marriage back with the link to it.
void AddPlaceholder(Conversion& c, int marriage, Field spouse, const char* sex, Spouse as) {
  RecordFile& names = c.db.names;
  ClearPerson(c.db);
  names.SetText(NameRecord::name, "*Unknown");
  names.SetText(NameRecord::sex, sex);
  int person = c.TakePersonNumber();
  ++c.placeholders_added;
  names.SetNum5(NameRecord::number, person);
  names.SetNum2(NameRecord::marriages, marriage, 1);
  c.status.PlaceholderAdded(person, as);
  names.Write(person);
  c.db.marriages.SetNum2(spouse, person);
  c.db.marriages.Write(marriage);
}

}  // namespace

void CheckMarriages(Conversion& c, std::vector<bool>& marriage_written) {
  c.status.PassStarted(Pass::kMarriageCheck);
  RecordFile& marriages = c.db.marriages;
  for (int marriage = 1; marriage < c.next_marriage_number; ++marriage) {
    c.status.RecordReached(Pass::kMarriageCheck, marriage, {});
    if (marriage >= c.marriage_census && !marriage_written[static_cast<size_t>(marriage)]) {
      // A family named but never given: its number stays taken by a
      // cleared record, so no later import hands it out again.
      ClearMarriageRecord(marriages);
      marriages.SetNum5(MarriageRecord::number, marriage);
      marriages.Write(marriage);
      marriage_written[static_cast<size_t>(marriage)] = true;
      continue;
    }
    marriages.Read(marriage);
    if (marriages.IsBlank(MarriageRecord::husband)) {
      AddPlaceholder(c, marriage, MarriageRecord::husband, "M", Spouse::kHusband);
    }
    if (marriages.IsBlank(MarriageRecord::wife)) {
      AddPlaceholder(c, marriage, MarriageRecord::wife, "F", Spouse::kWife);
    }
  }
}

}  // namespace rw
