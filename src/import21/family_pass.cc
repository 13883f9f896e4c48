// The second pass of a PAF 2.1 import: the GEDCOM file read again from its
// first line, and every family record that an individual named written as
// its marriage record, linking husband, wife and children by their new
// person numbers.
#include <optional>

#include "base/text.h"
#include "import/import_steps.h"
#include "import21/paf21_import.h"

namespace rw::paf21 {
namespace {

constexpr int kChildSlots = MarriageRecord::children.count;

// The new person number of the individual named on a "1 HUSB", "1 WIFE" or
// "1 CHIL" line (0 when it has no record of its own); no value when the
// line names no individual.
std::optional<int> PersonReference(Paf21Import& im, std::string_view heading,
                                   std::string_view what) {
  std::optional<std::string_view> identifier = ReferencedIdentifier(im, heading, what);
  if (!identifier) {
    im.in.MarkAccountedFor();
    return std::nullopt;
  }
  // Only the record's own line shows the key; a reference needs its entry alone.
  const int individual = im.refs.individuals.Enter(*identifier, im.in.line_number());
  return im.tables.new_person_numbers[static_cast<size_t>(individual)];
}

void Child(Paf21Import& im, Record<MarriageRecord>& marriage, int& child_count) {
  std::optional<int> child = PersonReference(im, "ERROR IN   1 CHIL   LINE", "FAM CHIL");
  if (!child) return;
  if (child_count > kChildSlots) {
    im.c.report.Add(ImportReport::Kind::kOverLimit, "25th or later child", im.in.line_number());
    im.in.MarkAccountedFor();
    im.c.status.OverLimit(Limit::kChildren, 0);
    return;
  }
  marriage.SetNum2(MarriageRecord::children, *child, child_count++);
}

// The lines of family record m up to the line that completes it, which
// stays the current line; then the marriage record is written.
void ReadFamilyLines(Paf21Import& im, int m) {
  Record<MarriageRecord> marriage = NewRecord<MarriageRecord>(m);
  GedcomLines& in = im.in;
  int child_count = 1;
  bool married = false;
  in.Next();
  for (;;) {
    if (in.Is("1 CHEC") || in.IsLevelZero()) break;
    if (in.Is("1 HUSB")) {
      if (auto husband = PersonReference(im, "ERROR IN   1 HUSB   LINE", "FAM HUSB")) {
        marriage.SetNum2(MarriageRecord::husband, *husband);
      }
    } else if (in.Is("1 WIFE")) {
      if (auto wife = PersonReference(im, "ERROR IN   1 WIFE   LINE", "FAM WIFE")) {
        marriage.SetNum2(MarriageRecord::wife, *wife);
      }
    } else if (in.Is("1 CHIL")) {
      Child(im, marriage, child_count);
    } else if (in.Is("1 MARR")) {
      // The first marriage event is the one stored; later ones are passed over.
      if (married) {
        im.c.report.Add(ImportReport::Kind::kLaterValue, "MARR", in.line_number());
        PassOverStructure(in);
      } else {
        married = true;
        ReadEventLines(im.c, in, marriage, im.event_lines);
      }
      continue;  // the line that ended the event is dispatched anew
    } else {
      ReportPassedOver(im.c, in, "FAM");
    }
    in.Next();
  }
  im.c.db.marriages.Write(m, marriage);
  im.tables.marriage_written[static_cast<size_t>(m)] = true;
  im.c.status.RecordStored(Pass::kMarriages, ++im.records_done, im.notes.families());
}

// The family record that starts at the current line, whose first line is
// record. False when it is not imported (no individual named it, or it has
// no usable identifier); its lines are then passed over by the family
// search.
bool ReadFamily(Paf21Import& im, const RecordStart& record) {
  using K = ImportReport::Kind;
  if (!record.has_identifier) {
    im.c.report.Add(K::kRecordPassedOver, "FAM without an identifier", im.in.line_number());
    return false;
  }
  if (record.pointer.kind != PointerKind::kIdentifier) {
    ShowLineError(im, "ERROR IN   0 FAM   LINE - the record is passed over", K::kRecordPassedOver,
                  record.pointer.kind == PointerKind::kVoid ? "FAM @VOID@"
                                                            : "FAM without a usable identifier");
    return false;
  }
  KeyLookup family = LookUpFamily(im.refs, record.pointer.identifier, im.in.line_number());
  im.c.status.RecordKey(Pass::kMarriages, family.key);
  int m = im.tables.new_marriage_numbers[static_cast<size_t>(family.entry)];
  im.c.status.RecordNumber(Pass::kMarriages, m);
  if (m < 1) {
    im.c.report.Add(ImportReport::Kind::kRecordPassedOver, "FAM that no individual names",
                    im.in.line_number());
    im.c.status.FamilyWithoutSpouses();
    return false;
  }
  if (im.tables.marriage_written[static_cast<size_t>(m)]) {
    im.c.report.Add(K::kRecordReplaced, "FAM", im.in.line_number());
  }
  ReadFamilyLines(im, m);
  return true;
}

// The first line of the family record that the current line starts; none
// when it starts none. What it holds lies in the current line.
std::optional<RecordStart> FamilyRecord(const Paf21Import& im) {
  if (!im.in.IsLevelZero()) return std::nullopt;
  RecordStart record = RecordStartOf(im.in.line());
  if (record.tag != "FAM") return std::nullopt;
  return record;
}

// Every individual and family that a line names but that has no record of
// its own, at the line that named it first: the links to it stay empty.
void ReportNamedWithoutRecord(Paf21Import& im) {
  Conversion& c = im.c;
  const KeyTable& individuals = im.refs.individuals;
  for (int entry = 1; entry <= individuals.size(); ++entry) {
    if (im.tables.new_person_numbers[static_cast<size_t>(entry)] == 0) {
      c.report.Add(ImportReport::Kind::kNamedNoRecord, "INDI", individuals.first_line(entry));
    }
  }
  const KeyTable& families = im.refs.families;
  for (int entry = 1; entry <= families.size(); ++entry) {
    int m = im.tables.new_marriage_numbers[static_cast<size_t>(entry)];
    if (m > 0 && !im.tables.marriage_written[static_cast<size_t>(m)]) {
      c.report.Add(ImportReport::Kind::kNamedNoRecord, "FAM", families.first_line(entry));
    }
  }
}

}  // namespace

bool StopsFamilyPass(std::string_view line) {
  // Most level-0 lines are of other records, and only a line that holds
  // "FAM" can have it as its tag.
  return line.starts_with("0 TRLR") ||
         (line.starts_with("0") && line.find("FAM") != std::string_view::npos &&
          RecordStartOf(line).tag == "FAM");
}

void ReadFamilies(Paf21Import& im) {
  im.c.status.PassStarted(Pass::kMarriages);
  im.in.Restart();
  im.records_done = 0;
  for (;;) {
    if (im.in.Is("0 TRLR")) {
      ReportNamedWithoutRecord(im);
      return;
    }
    // Up to the next family record the lines are no family's: any other
    // record is passed over whole.
    im.in.NextWantedLevelZero();
    // A record completed by a level-0 line goes on with that line.
    while (!im.in.Is("0 TRLR")) {
      const std::optional<RecordStart> record = FamilyRecord(im);
      if (!record || !ReadFamily(im, *record)) break;
    }
  }
}

}  // namespace rw::paf21
