// The first pass: every individual record becomes a new name record, with
// its places, note lines, family links and sibling link.
#include "db/text.h"
#include "dates/dates.h"
#include "import20/paf20.h"
#include "import20/refnum.h"
#include "import21/clear_steps.h"
#include "import21/store_note.h"
#include "import21/store_place.h"

namespace rw::paf20 {
namespace {

// The individual record being read.
struct Person {
  int n = 0;  // new person number
  int spouse_count = 1;  // next free marriages slot
  int note_count = 0;
};

// The reference line after "1 FAMI", "1 PARE" or "1 SIBL"; one without "@"
// stops the import at once, before the person's record is written.
std::string ReferenceLine(Conversion& c, GedcomLines& in, const char* error) {
  in.Next();
  if (FirstAt(in.line()) == 0) Stop(c, error);
  return in.line();
}

// The marriage number of the family named on a reference line, given at
// its first mention.
int FamilyOf(Conversion& c, const std::string& ref) {
  int f = FamilyIndex(c, REFNUM(ref, FirstAt(ref)), ref);
  int& m = c.newMarriageNumbers[static_cast<size_t>(f)];
  if (m == 0) m = c.TakeMarriageNumber();
  return m;
}

void SpouseLink(Conversion& c, GedcomLines& in, Person& p) {
  int m = FamilyOf(c, ReferenceLine(c, in, "ERROR FAMI"));
  if (p.spouse_count > 8) {
    c.console.Bell();
    c.console.WriteLine("This person has over the RW limit of 8 spouses");
    c.console.Pause(7);
    return;
  }
  c.db.names.SetNum2(NameRecord::marriages, m, p.spouse_count++);
}

void ParentsLink(Conversion& c, GedcomLines& in) {
  int m = FamilyOf(c, ReferenceLine(c, in, "ERROR PARE"));
  c.db.names.SetNum2(NameRecord::parentsMarriage, m);
}

void SiblingLink(Conversion& c, GedcomLines& in, const Person& p) {
  std::string ref = ReferenceLine(c, in, "ERROR SIBL");
  CheckSiblingPerson(c, p.n, ref);
  c.siblingRefs[static_cast<size_t>(p.n)] = IndividualIndex(c, REFNUM(ref, FirstAt(ref)), ref);
}

void Title(Conversion& c, std::string_view line) {
  RecordFile& names = c.db.names;
  std::string title(TrimRight(Columns(line, 8, 22)));
  switch (c.titlePlacement) {
    case 1: names.SetText(NameRecord::name, title + " " + std::string(names.Text(NameRecord::name))); break;
    case 2: names.SetText(NameRecord::name, names.Trimmed(NameRecord::name) + " " + title); break;
    case 3: names.SetText(NameRecord::occupation, title); break;
    default: break;
  }
}

// The "2 DATE" and "2 PLAC" lines of an event with date slot k; the line
// that ends the event is left current.
void Event(Conversion& c, GedcomLines& in, int k) {
  for (;;) {
    in.Next();
    if (in.Is("2 DATE")) {
      c.db.names.SetText(NameRecord::dates[k - 1], CONVDATE(in.line(), c.dateFormat));
    } else if (in.Is("2 PLAC")) {
      STOREPLACE(c, in.line(), k, PlaceForm::kPaf20);
    } else {
      return;
    }
  }
}

int EventSlot(const GedcomLines& in) {
  if (in.Is("1 BIRT")) return 1;
  if (in.Is("1 CHRI")) return 2;
  if (in.Is("1 DEAT")) return 3;
  if (in.Is("1 BURI")) return 4;
  return 0;
}

// Dispatches the current line of an individual record; true when it
// completes the record.
bool PersonLine(Conversion& c, GedcomLines& in, Person& p) {
  RecordFile& names = c.db.names;
  for (;;) {
    if (in.Is("1 CHEC") || in.IsLevel0()) return true;
    if (in.Is("1 FAMI")) {
      SpouseLink(c, in, p);
      return false;
    }
    if (in.Is("1 PARE")) {
      ParentsLink(c, in);
      return false;
    }
    if (in.Is("1 SIBL")) SiblingLink(c, in, p);  // its reference line goes on below
    const std::string& line = in.line();
    if (in.Is("1 SEX")) {
      names.SetText(NameRecord::sex, Columns(line, 7, 7));
    } else if (in.Is("1 NAME")) {
      names.SetText(NameRecord::name, ConvertName20(line));
    } else if (in.Is("1 TITL")) {
      Title(c, line);
    } else if (int k = EventSlot(in); k > 0) {
      Event(c, in, k);
      continue;  // the line that ended the event
    } else if (in.Is("1 NOTE") || in.Is("1 CONT")) {
      STORENOTE(c, line, p.note_count);
    } else if (in.Is("1 RFN")) {
      names.SetText(NameRecord::ref, Columns(line, 7, 21));
    } else if (in.Is("1 CHEC")) {
      return true;
    }
    return false;
  }
}

void ShowProgress(Console& con, int g, int n) {
  con.MoveToColumn(1);
  con.Write(NumberText(g) + "  " + std::string(60, ' '));
  con.MoveToColumn(8);
  con.Write("new num is " + NumberText(n));
}

// One individual record, from its level-0 line to the line that completes
// it, which is left current.
void ReadIndividual(Conversion& c, GedcomLines& in) {
  const std::string& line = in.line();
  int g = IndividualIndex(c, REFNUM(line, FirstAt(line)), line);
  int& number = c.newPersonNumbers[static_cast<size_t>(g)];
  if (number == 0) number = c.TakePersonNumber();
  Person p;
  p.n = number;
  ShowProgress(c.console, g, p.n);
  c.db.names.SetNum5(NameRecord::number, p.n);
  CLEARNAME(c);
  for (;;) {
    if (in.IsEnd() || in.Is("1 CHEC")) break;
    in.Next();
    if (PersonLine(c, in, p)) break;
  }
  c.db.names.Write(p.n);
}

[[noreturn]] void DialectError(Console& con) {
  con.Bell();
  con.WriteLine();
  con.WriteLine("ERROR - Please restart this program and specify that the ");
  con.WriteLine("GEDCOM file is a 2.1 format file.");
  con.Bell();
  con.Pause(12);
  throw ProgramEnd{1, ""};
}

bool StartsIndividual(const GedcomLines& in) {
  return in.IsLevel0() && in.line().find("@INDI") != std::string::npos;
}

}  // namespace

void ReadIndividuals(Conversion& c, GedcomLines& in) {
  Console& con = c.console;
  con.WriteLine();
  con.WriteLine();
  con.WriteLine("WRITING TO NAME FILE");
  con.WriteLine();
  for (;;) {
    if (in.IsEnd()) return;
    if (in.Is("0 TRLR")) DialectError(con);
    in.Next();
    // A record that ends at a level-0 line hands that line on to this test.
    while (!in.IsEnd() && StartsIndividual(in)) {
      ReadIndividual(c, in);
      if (!in.IsLevel0()) break;
    }
  }
}

}  // namespace rw::paf20
