#include <string>

#include "base/text.h"
#include "db/marriage_rules.h"
#include "export/export_run.h"
#include "export/format_lines.h"

namespace rw {
namespace {

using M = MarriageRecord;

// "1 HUSB @I12@" and the like, for a reference to a record holding a person.
void WritePersonLink(ExportRun& run, const char* tag, int k) {
  if (k == 0 || !HoldsPerson(run.names.Get(k).Text(NameRecord::name))) return;
  run.out.Line({tag, std::to_string(k), "@"});
}

void WriteFamily(ExportRun& run, int m) {
  RecordView marriage = run.marriages.Get(m);
  std::string place = PlaceText(run.c.db.locations, marriage.Reference(M::marriage_place));
  run.out.Line({"0 @F", std::to_string(m), "@ FAM"});
  WritePersonLink(run, "1 HUSB @I", marriage.Reference(M::husband));
  WritePersonLink(run, "1 WIFE @I", marriage.Reference(M::wife));
  for (int slot = 1; slot <= M::children.count; ++slot) {
    WritePersonLink(run, "1 CHIL @I", marriage.Reference(M::children, slot));
  }
  bool dated = !marriage.IsBlank(M::marriage_date);
  bool placed = !IsBlankText(place);
  if (dated || placed) run.out.Line({"1 MARR"});
  if (dated) WriteValue(run, "2 DATE", DateValue(run, marriage.Text(M::marriage_date)));
  if (placed) WriteValue(run, "2 PLAC", place);
}

}  // namespace

std::vector<bool> MarriagesInUse(RecordTable<MarriageRecord>& marriages,
                                 RecordTable<NameRecord>& names) {
  std::vector<bool> in_use(static_cast<size_t>(marriages.count()) + 1, false);
  auto person_of = [&names](int n) -> std::optional<RecordView> { return names.Get(n); };
  for (int m = 1; m <= marriages.count(); ++m) {
    in_use[static_cast<size_t>(m)] = MarriageInUse(marriages.Get(m), m, person_of);
  }
  return in_use;
}

void WriteFamilies(ExportRun& run) {
  run.c.status.PassStarted(Pass::kExportMarriages);
  for (int m = 1; m <= run.marriages.count(); ++m) {
    run.c.status.RecordReached(Pass::kExportMarriages, m, {});
    if (run.InUse(m)) WriteFamily(run, m);
    run.c.status.RecordStored(Pass::kExportMarriages, m, run.marriages.count());
  }
}

}  // namespace rw
