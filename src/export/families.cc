/*
 * Decides which marriages are in use and writes a family record for each of those. MarriagesInUse
 * runs while the ExportRun is built, and its flags then steer WriteFamilies and the links of a
 * modern file. The older format takes husband, wife and children straight from the marriage
 * record, while the modern one filters them through FamilyLinks.
 */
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
  // The test for 0, an empty reference, comes first so that Get is not asked for record 0.
  if (k == 0 || !HoldsPerson(run.names.Get(k).Text(NameRecord::name))) return;
  run.out.Line({tag, std::to_string(k), "@"});
}

// A modern file's "1 HUSB @I12@", for a person who gets a record.
void WriteModernLink(ExportRun& run, const char* tag, int k) {
  if (run.links.Written(k)) run.out.Line({tag, std::to_string(k), "@"});
}

void WriteFamily(ExportRun& run, int m) {
  RecordView marriage = run.marriages.Get(m);
  run.out.Line({"0 @F", std::to_string(m), "@ FAM"});
  if (IsModern(run)) {
    WriteModernLink(run, "1 HUSB @I", marriage.Reference(M::husband));
    WriteModernLink(run, "1 WIFE @I", marriage.Reference(M::wife));
    // These may include a child the marriage record does not list but whose own record names m as
    // the parents' marriage.
    for (int k : run.links.Children(m)) WriteModernLink(run, "1 CHIL @I", k);
  } else {
    WritePersonLink(run, "1 HUSB @I", marriage.Reference(M::husband));
    WritePersonLink(run, "1 WIFE @I", marriage.Reference(M::wife));
    for (int slot = 1; slot <= M::children.count; ++slot) {
      WritePersonLink(run, "1 CHIL @I", marriage.Reference(M::children, slot));
    }
  }
  WriteEvent(run, "1 MARR", "", marriage.Text(M::marriage_date),
             PlaceText(run.places, marriage.Reference(M::marriage_place)));
  // The PAF 2.1 file has no place for the date after marriage.
  if (IsModern(run)) {
    WriteEvent(run, "1 EVEN", "Date after marriage", marriage.Text(M::after_marriage_date),
               PlaceText(run.places, marriage.Reference(M::after_marriage_place)));
  }
}

}  // namespace

std::vector<bool> MarriagesInUse(RecordTable<MarriageRecord>& marriages,
                                 RecordTable<NameRecord>& names) {
  // One entry more than there are marriages, so the number is the index: 3 marriages give 4
  // entries, and entry 0 stays false.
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
    // A marriage not in use gets no record but is still reported, so the progress runs to the
    // table's end.
    if (run.InUse(m)) WriteFamily(run, m);
    run.c.status.RecordStored(Pass::kExportMarriages, m, run.marriages.count());
  }
}

}  // namespace rw
