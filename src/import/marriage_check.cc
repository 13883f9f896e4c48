#include "import/marriage_check.h"

#include "db/database.h"

namespace rw {
namespace {

// Adds a placeholder for the missing spouse of marriage record number m and
// writes the marriage back with the link to it.
void AddPlaceholder(Conversion& c, Record<MarriageRecord>& marriage, int m,
                    MarriageRecord::Field spouse, const char* sex, Spouse as) {
  int person = c.TakePersonNumber();
  ++c.placeholders_added;
  Record<NameRecord> placeholder = NewRecord<NameRecord>(person);
  placeholder.SetText(NameRecord::name, "*Unknown");
  placeholder.SetText(NameRecord::sex, sex);
  placeholder.SetNum2(NameRecord::marriages, m, 1);
  c.status.PlaceholderAdded(person, as);
  c.db.names.Write(person, placeholder);
  marriage.SetNum2(spouse, person);
  c.db.marriages.Write(m, marriage);
}

}  // namespace

void CheckMarriages(Conversion& c, std::vector<bool>& marriage_written) {
  c.status.PassStarted(Pass::kMarriageCheck);
  RecordFileOf<MarriageRecord>& marriages = c.db.marriages;
  for (int marriage = 1; marriage < c.next_marriage_number; ++marriage) {
    c.status.RecordReached(Pass::kMarriageCheck, marriage, {});
    if (marriage >= c.marriage_census && !marriage_written[static_cast<size_t>(marriage)]) {
      // A family named but never given: its number stays taken by a
      // cleared record, so no later import hands it out again.
      marriages.Write(marriage, NewRecord<MarriageRecord>(marriage));
      marriage_written[static_cast<size_t>(marriage)] = true;
      continue;
    }
    Record<MarriageRecord> record = marriages.Read(marriage);
    if (record.IsBlank(MarriageRecord::husband)) {
      AddPlaceholder(c, record, marriage, MarriageRecord::husband, "M", Spouse::kHusband);
    }
    if (record.IsBlank(MarriageRecord::wife)) {
      AddPlaceholder(c, record, marriage, MarriageRecord::wife, "F", Spouse::kWife);
    }
  }
}

}  // namespace rw
