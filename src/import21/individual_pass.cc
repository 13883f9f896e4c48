// The first pass of a PAF 2.1 import: every individual record becomes a new
// name record, written when the record is complete, with its places and
// note lines written as they come and its families given marriage numbers.
#include <optional>

#include "db/text.h"
#include "import/import_steps.h"
#include "import/store_note.h"
#include "import21/convname.h"
#include "import21/paf21_import.h"

namespace rw::paf21 {
namespace {

// The marriage number of the family named on a "1 FAMS"/"1 FAMC" line,
// given at its first mention; 0 when the line names no family.
int FamilyNumber(Paf21Import& im, std::string_view heading) {
  const std::string& line = im.in.line();
  KeyLookup family = LookUpFamily(im.refs, line, FirstAtSign(line) + 2);
  if (family.entry == 0) {
    ShowLineError(im, heading);
    return 0;
  }
  int& number = im.c.new_marriage_numbers[static_cast<size_t>(family.entry)];
  if (number == 0) number = im.c.TakeMarriageNumber();
  return number;
}

void SpouseLink(Paf21Import& im, ImportPerson& person) {
  int m = FamilyNumber(im, "ERROR IN   1 FAMS    LINE");
  if (m != 0) LinkSpouse(im.c, person, m);
}

void ParentsLink(Paf21Import& im) {
  int m = FamilyNumber(im, "ERROR IN   1 FAMC   LINE");
  if (m != 0) im.c.db.names.SetNum2(NameRecord::parents_marriage, m);
}

// The line after "1 SIBL" holds the sibling's identifier, which only takes
// an entry in the individual table.
void SiblingReference(Paf21Import& im) {
  im.in.Next();
  if (im.in.ended()) return;
  int at = FirstAtSign(im.in.line());
  if (at == 0) throw ProgramEnd{1, "ERROR SIBL"};
  LookUpIndividual(im.refs, im.in.line(), at + 2);
}

// What the line loop does after a line has been dispatched.
enum class Then { kReadNext, kDispatchAgain, kComplete };

// The tests from "1 SEX" on, which the line after "1 SIBL" meets as well.
Then PersonField(Paf21Import& im, ImportPerson& person) {
  RecordFile& names = im.c.db.names;
  GedcomLines& in = im.in;
  const std::string& line = in.line();
  if (in.Is("1 SEX")) {
    names.SetText(NameRecord::sex, Columns(line, 7, 7));
  } else if (in.Is("1 NAME")) {
    names.SetText(NameRecord::name, ConvertName(Columns(line, 8, 47)));
  } else if (in.Is("1 TITL")) {
    PlaceTitle(im.c, line);
  } else if (in.Is("1 OCCU")) {
    names.SetText(NameRecord::occupation, TrimRight(Columns(line, 8, 32)));
  } else if (int slot = EventSlot(in, "1 CHR"); slot != 0) {
    ReadEventLines(im.c, in, slot);
    return Then::kDispatchAgain;
  } else if (in.Is("1 NOTE") || in.Is("2 CONT")) {
    StoreNote(im.c, line, person.note_count);
  } else if (in.Is("1 REFN")) {
    names.SetText(NameRecord::ref, Columns(line, 8, 22));
  } else if (in.Is("1 CHEC")) {
    return Then::kComplete;
  }
  return Then::kReadNext;
}

Then DispatchPersonLine(Paf21Import& im, ImportPerson& person) {
  if (im.in.Is("1 CHEC") || im.in.IsLevelZero()) return Then::kComplete;
  if (im.in.Is("1 FAMS")) {
    SpouseLink(im, person);
    return Then::kReadNext;
  }
  if (im.in.Is("1 FAMC")) {
    ParentsLink(im);
    return Then::kReadNext;
  }
  if (im.in.Is("1 SIBL")) SiblingReference(im);
  return PersonField(im, person);
}

// Shows the progress row of the record and gives the individual its person
// number at its first record.
int PersonNumber(Paf21Import& im, const KeyLookup& individual) {
  ShowProgressKey(im.c.console, ProgressRow::kPerson, individual.key);
  int& number = im.c.new_person_numbers[static_cast<size_t>(individual.entry)];
  if (number == 0) number = im.c.TakePersonNumber();
  ShowProgressNumber(im.c.console, ProgressRow::kPerson, number);
  return number;
}

// The individual record that starts at the current line, read up to the
// line that completes it, which stays the current line.
void ReadIndividual(Paf21Import& im, const KeyLookup& individual) {
  ImportPerson person;
  person.number = PersonNumber(im, individual);
  RecordFile& names = im.c.db.names;
  names.SetNum5(NameRecord::number, person.number);
  ClearPerson(im.c.db);
  names.SetText(NameRecord::sex, "?");
  Then then = Then::kReadNext;
  do {
    if (then == Then::kReadNext) {
      if (im.in.Is("0 TRLR") || im.in.Is("1 CHEC")) break;
      im.in.Next();
    }
    then = DispatchPersonLine(im, person);
  } while (then != Then::kComplete);
  names.Write(person.number);
}

// A level-0 line that names an individual: its table entry, or none when
// it is no individual record or its identifier is malformed (the record's
// lines are then passed over).
std::optional<KeyLookup> IndividualRecord(Paf21Import& im) {
  const std::string& line = im.in.line();
  if (!im.in.IsLevelZero() || line.find("@ INDI") == std::string::npos) return std::nullopt;
  KeyLookup individual = LookUpIndividual(im.refs, line, FirstAtSign(line) + 2);
  if (individual.entry == 0) {
    ShowLineError(im, "ERROR IN   0 INDI   LINE - the record is passed over");
    return std::nullopt;
  }
  return individual;
}

}  // namespace

void ReadIndividuals(Paf21Import& im) {
  ShowPassHeading(im.c.console, "Writing to Rootwell NAME file");
  for (;;) {
    if (im.in.Is("0 TRLR")) return;
    if (im.in.Is("0 EOF")) ShowWrongDialect(im.c.console, "2.0");
    im.in.Next();
    // A record completed by a level-0 line goes on with that line.
    while (!im.in.Is("0 TRLR")) {
      std::optional<KeyLookup> individual = IndividualRecord(im);
      if (!individual) break;
      ReadIndividual(im, *individual);
      if (!im.in.IsLevelZero()) break;
    }
  }
}

}  // namespace rw::paf21
