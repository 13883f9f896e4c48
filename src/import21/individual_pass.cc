// The first pass of a PAF 2.1 import: every individual record becomes a new
// name record, written when the record is complete, with its places and
// note lines written as they come and its families given marriage numbers.
#include <optional>

#include "dates/dates.h"
#include "db/text.h"
#include "import21/clear_steps.h"
#include "import21/convname.h"
#include "import21/paf21_import.h"
#include "import21/store_note.h"
#include "import21/store_place.h"

namespace rw {
namespace {

constexpr int kSpouseSlots = 8;

// One individual record being read.
struct Person {
  int number = 0;
  int spouseCount = 1;  // next free marriages slot
  int noteCount = 0;
};

[[noreturn]] void WrongDialect(Console& screen) {
  screen.Bell();
  screen.WriteLine();
  screen.WriteLine("ERROR - Please restart this program and specify that the ");
  screen.WriteLine("GEDCOM file is a 2.0 format file.");
  screen.Bell();
  screen.Pause(12);
  throw ProgramEnd{1, ""};
}

// The marriage number of the family named on a "1 FAMS"/"1 FAMC" line,
// given at its first mention; 0 when the line names no family.
int FamilyNumber(Paf21Import& im, std::string_view heading) {
  int at = FirstAtSign(im.line);
  KeyLookup family = GETNUMMAR(im.refs, im.line, at + 2);
  if (family.entry == 0) {
    ShowLineError(im, heading);
    return 0;
  }
  int& number = im.c.newMarriageNumbers[static_cast<size_t>(family.entry)];
  if (number == 0) number = im.c.TakeMarriageNumber();
  return number;
}

void SpouseLink(Paf21Import& im, Person& person) {
  int m = FamilyNumber(im, "ERROR IN   1 FAMS    LINE");
  if (m == 0) return;
  if (person.spouseCount > kSpouseSlots) {
    Console& screen = im.c.console;
    screen.Bell();
    screen.WriteLine("This person has over the RW limit of 8 spouses");
    screen.Pause(7);
    return;
  }
  im.c.db.names.SetNum2(NameRecord::marriages, m, person.spouseCount++);
}

void ParentsLink(Paf21Import& im) {
  int m = FamilyNumber(im, "ERROR IN   1 FAMC   LINE");
  if (m != 0) im.c.db.names.SetNum2(NameRecord::parentsMarriage, m);
}

// The line after "1 SIBL" holds the sibling's identifier, which only takes
// an entry in the individual table.
void SiblingReference(Paf21Import& im) {
  im.NextLine();
  if (im.ended) return;
  int at = FirstAtSign(im.line);
  if (at == 0) throw ProgramEnd{1, "ERROR SIBL"};
  GETNUM(im.refs, im.line, at + 2);
}

void Title(Paf21Import& im) {
  RecordFile& names = im.c.db.names;
  std::string title(TrimRight(Columns(im.line, 8, 22)));
  switch (im.c.titlePlacement) {
    case 1:  // before the name
      names.SetText(NameRecord::name, title + " " + std::string(names.Text(NameRecord::name)));
      break;
    case 2:  // after the name
      names.SetText(NameRecord::name, names.Trimmed(NameRecord::name) + " " + title);
      break;
    case 3:  // into the occupation field
      names.SetText(NameRecord::occupation, title);
      break;
    default:
      break;
  }
}

// The "2 DATE" and "2 PLAC" lines of an event of date slot 1-4; the line
// that ends the event stays the current line.
void Event(Paf21Import& im, int slot) {
  for (;;) {
    im.NextLine();
    if (im.Is("2 DATE")) {
      im.c.db.names.SetText(NameRecord::dates[slot - 1], PadTo(TIDYDATE(im.line), 15));
    } else if (im.Is("2 PLAC")) {
      STOREPLACE(im.c, im.line, slot);
    } else {
      return;
    }
  }
}

int EventSlot(const Paf21Import& im) {
  if (im.Is("1 BIRT")) return 1;
  if (im.Is("1 CHR")) return 2;
  if (im.Is("1 DEAT")) return 3;
  if (im.Is("1 BURI")) return 4;
  return 0;
}

// What the line loop does after a line has been dispatched.
enum class Then { kReadNext, kDispatchAgain, kComplete };

// The tests from "1 SEX" on, which the line after "1 SIBL" meets as well.
Then PersonField(Paf21Import& im, Person& person) {
  RecordFile& names = im.c.db.names;
  if (im.Is("1 SEX")) {
    names.SetText(NameRecord::sex, Columns(im.line, 7, 7));
  } else if (im.Is("1 NAME")) {
    names.SetText(NameRecord::name, CONVNAME(Columns(im.line, 8, 47)));
  } else if (im.Is("1 TITL")) {
    Title(im);
  } else if (im.Is("1 OCCU")) {
    names.SetText(NameRecord::occupation, TrimRight(Columns(im.line, 8, 32)));
  } else if (int slot = EventSlot(im); slot != 0) {
    Event(im, slot);
    return Then::kDispatchAgain;
  } else if (im.Is("1 NOTE") || im.Is("2 CONT")) {
    STORENOTE(im.c, im.line, person.noteCount);
  } else if (im.Is("1 REFN")) {
    names.SetText(NameRecord::ref, Columns(im.line, 8, 22));
  } else if (im.Is("1 CHEC")) {
    return Then::kComplete;
  }
  return Then::kReadNext;
}

Then DispatchPersonLine(Paf21Import& im, Person& person) {
  if (im.Is("1 CHEC") || im.IsLevelZero()) return Then::kComplete;
  if (im.Is("1 FAMS")) {
    SpouseLink(im, person);
    return Then::kReadNext;
  }
  if (im.Is("1 FAMC")) {
    ParentsLink(im);
    return Then::kReadNext;
  }
  if (im.Is("1 SIBL")) SiblingReference(im);
  return PersonField(im, person);
}

// Shows the progress row of the record and gives the individual its person
// number at its first record.
int PersonNumber(Paf21Import& im, const KeyLookup& individual) {
  Console& screen = im.c.console;
  screen.MoveToColumn(1);
  screen.Write(individual.key + "  " + std::string(60, ' '));
  int& number = im.c.newPersonNumbers[static_cast<size_t>(individual.entry)];
  if (number == 0) number = im.c.TakePersonNumber();
  screen.MoveToColumn(8);
  screen.Write("new num is " + NumberText(number));
  return number;
}

// The individual record that starts at the current line, read up to the
// line that completes it, which stays the current line.
void ReadIndividual(Paf21Import& im, const KeyLookup& individual) {
  Person person;
  person.number = PersonNumber(im, individual);
  RecordFile& names = im.c.db.names;
  names.SetNum5(NameRecord::number, person.number);
  CLEARNAME(im.c);
  names.SetText(NameRecord::sex, "?");
  Then then = Then::kReadNext;
  do {
    if (then == Then::kReadNext) {
      if (im.Is("0 TRLR") || im.Is("1 CHEC")) break;
      im.NextLine();
    }
    then = DispatchPersonLine(im, person);
  } while (then != Then::kComplete);
  names.Write(person.number);
}

// A level-0 line that names an individual: its table entry, or none when
// it is no individual record or its identifier is malformed (the record's
// lines are then passed over).
std::optional<KeyLookup> IndividualRecord(Paf21Import& im) {
  if (!im.IsLevelZero() || im.line.find("@ INDI") == std::string::npos) return std::nullopt;
  KeyLookup individual = GETNUM(im.refs, im.line, FirstAtSign(im.line) + 2);
  if (individual.entry == 0) {
    ShowLineError(im, "ERROR IN   0 INDI   LINE - the record is passed over");
    return std::nullopt;
  }
  return individual;
}

}  // namespace

void ReadIndividuals(Paf21Import& im) {
  Console& screen = im.c.console;
  screen.WriteLine();
  screen.WriteLine();
  screen.WriteLine("Writing to Rootwell NAME file");
  screen.WriteLine();
  im.line.clear();
  for (;;) {
    if (im.Is("0 TRLR")) return;
    if (im.Is("0 EOF")) WrongDialect(screen);
    im.NextLine();
    // A record completed by a level-0 line goes on with that line.
    while (!im.Is("0 TRLR")) {
      std::optional<KeyLookup> individual = IndividualRecord(im);
      if (!individual) break;
      ReadIndividual(im, *individual);
      if (!im.IsLevelZero()) break;
    }
  }
}

}  // namespace rw
