// The first pass: every individual record becomes a new name record, with
// its places, note lines, family links and sibling link.
#include "base/text.h"
#include "import/import_steps.h"
#include "import/store_note.h"
#include "import20/paf20.h"
#include "import20/refnum.h"

namespace rw::paf20 {
namespace {

// The reference line after "1 FAMI", "1 PARE" or "1 SIBL"; one without "@"
// stops the import at once, before the person's record is written.
std::string ReferenceLine(GedcomLines& in, const char* error) {
  in.Next();
  if (FirstAtSign(in.line()) == 0) Stop(error);
  return std::string(in.line());
}

// The marriage number of the family named on a reference line, given at
// its first mention.
int FamilyOf(Paf20Import& im, const std::string& ref) {
  int family = FamilyIndex(ReferenceNumber(ref, FirstAtSign(ref)), ref);
  int& marriage = im.tables.new_marriage_numbers[static_cast<size_t>(family)];
  if (marriage == 0) marriage = im.c.TakeMarriageNumber();
  return marriage;
}

void SpouseLink(Paf20Import& im, GedcomLines& in, ImportPerson& person) {
  LinkSpouse(im.c, person, FamilyOf(im, ReferenceLine(in, "ERROR FAMI")), in.line_number());
}

void ParentsLink(Paf20Import& im, GedcomLines& in, ImportPerson& person) {
  int marriage = FamilyOf(im, ReferenceLine(in, "ERROR PARE"));
  person.record.SetNum2(NameRecord::parents_marriage, marriage);
}

void SiblingLink(Paf20Import& im, GedcomLines& in, const ImportPerson& person) {
  std::string ref = ReferenceLine(in, "ERROR SIBL");
  CheckSiblingPerson(person.number, ref);
  im.tables.sibling_refs[static_cast<size_t>(person.number)] =
      IndividualIndex(ReferenceNumber(ref, FirstAtSign(ref)), ref);
}

// Dispatches the current line of an individual record; true when it
// completes the record.
bool PersonLine(Paf20Import& im, GedcomLines& in, ImportPerson& person) {
  Record<NameRecord>& names = person.record;
  for (;;) {
    if (in.Is("1 CHEC") || in.IsLevelZero()) return true;
    if (in.Is("1 FAMI")) {
      SpouseLink(im, in, person);
      return false;
    }
    if (in.Is("1 PARE")) {
      ParentsLink(im, in, person);
      return false;
    }
    if (in.Is("1 SIBL")) {
      SiblingLink(im, in, person);  // its reference line goes on below
      in.MarkAccountedFor();
    }
    const std::string_view line = in.line();
    if (in.Is("1 SEX")) {
      names.SetText(NameRecord::sex, Columns(line, 7, 7));
    } else if (in.Is("1 NAME")) {
      ReplaceName(im.c, person);
      names.SetText(NameRecord::name, ConvertName(line));
    } else if (in.Is("1 TITL")) {
      PlaceTitle(im.c, in, person, im.options.title_placement);
    } else if (int slot = EventSlot(in, "1 CHRI"); slot > 0) {
      ReadEventLines(im.c, in, person, slot, im.event_lines);
      continue;  // the line that ended the event
    } else if (in.Is("1 NOTE") || in.Is("1 CONT")) {
      StoreNote(im.c, im.options, person, line);
    } else if (in.Is("1 RFN")) {
      names.SetText(NameRecord::ref, Columns(line, 7, 21));
    } else if (in.Is("1 CHEC")) {
      return true;
    } else {
      ReportPassedOver(im.c, in, "INDI");
    }
    return false;
  }
}

// One individual record, from its level-0 line to the line that completes
// it, which is left current.
void ReadIndividual(Paf20Import& im, GedcomLines& in) {
  const std::string_view line = in.line();
  int individual = IndividualIndex(ReferenceNumber(line, FirstAtSign(line)), line);
  int& number = im.tables.new_person_numbers[static_cast<size_t>(individual)];
  if (number == 0) number = im.c.TakePersonNumber();
  ImportPerson person(number);
  im.c.status.RecordKey(Pass::kPaf20Names, individual);
  im.c.status.RecordNumber(Pass::kPaf20Names, person.number);
  for (;;) {
    if (IsEnd(in) || in.Is("1 CHEC")) break;
    in.Next();
    if (PersonLine(im, in, person)) break;
  }
  im.c.db.names.Write(person.number, person.record);
  im.c.status.RecordStored(Pass::kPaf20Names, person.number - im.c.people_census + 1, 0);
}

bool StartsIndividual(const GedcomLines& in) {
  return in.IsLevelZero() && in.line().find("@INDI") != std::string::npos;
}

// A level-0 line that starts neither an individual nor a family: its record
// is passed over.
void ReportOtherRecord(Paf20Import& im, const GedcomLines& in) {
  if (IsEnd(in) || !in.IsLevelZero() || StartsIndividual(in)) return;
  std::string_view type = TagOf(in.line());
  if (type == "HEAD" || type == "FAMI" || type == "TRLR") return;
  im.c.report.Add(ImportReport::Kind::kRecordPassedOver, type, in.line_number());
}

}  // namespace

void ReadIndividuals(Paf20Import& im, GedcomLines& in) {
  im.c.status.PassStarted(Pass::kPaf20Names);
  for (;;) {
    if (IsEnd(in)) return;
    if (in.Is("0 TRLR")) {
      im.c.status.WrongDialect(FileDialect::kPaf21);
      throw ProgramEnd{ExitStatus::kFailed, ""};
    }
    in.Next();
    // A record that ends at a level-0 line hands that line on to this test.
    while (!IsEnd(in) && StartsIndividual(in)) {
      ReadIndividual(im, in);
      if (!in.IsLevelZero()) break;
    }
    ReportOtherRecord(im, in);
  }
}

}  // namespace rw::paf20
