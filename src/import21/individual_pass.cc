// The first pass of a PAF 2.1 import: every individual record becomes a new
// name record, written when the record is complete, with its places and
// note lines written as they come and its families given marriage numbers.
//
// Files of today's programs list a value more than once in order of
// preference (a birth name before a married name, birth parents before
// adoptive ones): the first of each is the one stored, later ones are
// passed over.
#include <array>
#include <optional>

#include "base/text.h"
#include "import/html_text.h"
#include "import/import_steps.h"
#include "import/note_lines.h"
#include "import/store_note.h"
#include "import21/convname.h"
#include "import21/paf21_import.h"

namespace rw::paf21 {
namespace {

// Stands for the name of a person whose record has none, so that the person
// and their links survive an export.
constexpr std::string_view kNoName = "-----";

enum class NameFrom { kNothing, kParts, kValue };

// The individual record being read: which values are taken already, and
// the note line being put together.
struct Person {
  Person(Paf21Import& im, int number)
      : links(number), notes([&im, this](std::string_view stored, bool first) {
          StoreNoteText(im.c, im.options, links, stored, first && note_begins);
        }) {}

  ImportPerson links;
  NameFrom name = NameFrom::kNothing;
  bool sex = false, occupation = false, ref = false, parents = false;
  bool events[4] = {false, false, false, false};
  bool in_note = false;      // the last level-1 line was a "1 NOTE" with text of its own
  bool note_begins = false;  // the note line being wrapped is the first of its note
  NoteLineWrapper notes;
  std::optional<HtmlText> html;  // the note being read is written in HTML
};

// A new note line: the one before it is stored first, so that what starts
// a note is known for each stored line.
void BeginNoteLine(Person& person, std::string_view text, bool starts_note) {
  person.notes.End();
  person.note_begins = starts_note;
  person.notes.Begin(text);
}

// The note being read is over.
void EndNote(Person& person) {
  if (person.html) {
    person.html->Finish();
    person.html.reset();
  }
  person.notes.End();
}

// The first line of a note; a note in HTML is read through its plain text,
// whose line breaks begin further note lines.
void BeginNote(Paf21Import& im, Person& person, std::string_view text, bool html) {
  EndNote(person);
  if (!html) {
    BeginNoteLine(person, text, true);
    return;
  }
  BeginNoteLine(person, "", true);
  person.html.emplace(
      im.options.code_page, [&person](std::string_view plain) { person.notes.Join(plain); },
      [&person] { BeginNoteLine(person, "", false); });
  person.html->Feed(text);
}

// A further line of the note ("CONT").
void NextNoteLine(Person& person, std::string_view text) {
  if (!person.html) {
    BeginNoteLine(person, text, false);
    return;
  }
  person.html->NewLine();
  person.html->Feed(text);
}

// Text that joins the note line without a break ("CONC").
void JoinNoteLine(Person& person, std::string_view text) {
  if (person.html) {
    person.html->Feed(text);
  } else {
    person.notes.Join(text);
  }
}

// The marriage number of the family named on a "1 FAMS"/"1 FAMC" line,
// given at its first mention; 0 when the line names no family.
int FamilyNumber(Paf21Import& im, std::string_view heading, std::string_view what) {
  std::optional<std::string_view> identifier = ReferencedIdentifier(im, heading, what);
  if (!identifier) return 0;
  // Only the record's own line shows the key; a reference needs its entry alone.
  const int family = im.refs.families.Enter(*identifier, im.in.line_number());
  int& number = im.tables.new_marriage_numbers[static_cast<size_t>(family)];
  if (number == 0) number = im.c.TakeMarriageNumber();
  return number;
}

void SpouseLink(Paf21Import& im, Person& person) {
  int m = FamilyNumber(im, "ERROR IN   1 FAMS    LINE", "INDI FAMS");
  // A family not linked takes what is under its line with it.
  if (m == 0 || !LinkSpouse(im.c, person.links, m, im.in.line_number())) im.in.MarkAccountedFor();
}

// A later "1 FAMC" still numbers its family, whose record then lists the
// child, but the parents stored are the first that names a family
// ("1 FAMC @VOID@" names none).
void ParentsLink(Paf21Import& im, Person& person) {
  int m = FamilyNumber(im, "ERROR IN   1 FAMC   LINE", "INDI FAMC");
  if (m == 0 || person.parents) im.in.MarkAccountedFor();
  if (m == 0) return;
  if (person.parents) {
    im.c.report.Add(ImportReport::Kind::kLaterValue, "FAMC", im.in.line_number());
    return;
  }
  person.links.record.SetNum2(NameRecord::parents_marriage, m);
  person.parents = true;
}

// The line after "1 SIBL" holds the sibling's identifier, which only takes
// an entry in the individual table. Past the end of the file it is the
// stand-in trailer, which holds none, as a written trailer would.
void SiblingReference(Paf21Import& im) {
  im.in.Next();
  if (FirstAtSign(im.in.line()) == 0) throw ProgramEnd{ExitStatus::kFailed, "ERROR SIBL"};
  Pointer sibling =
      im.in.had_escape() ? Pointer{PointerKind::kMalformed, {}} : PointerOf(im.in.line());
  switch (sibling.kind) {
    case PointerKind::kIdentifier:
      im.refs.individuals.Enter(sibling.identifier, im.in.line_number());
      break;
    case PointerKind::kVoid:
      im.c.report.Add(ImportReport::Kind::kVoidPointer, "INDI SIBL", im.in.line_number());
      break;
    case PointerKind::kMalformed:
      im.c.report.Add(ImportReport::Kind::kNoIdentifier, "INDI SIBL", im.in.line_number());
      break;
  }
  im.in.MarkAccountedFor();  // taken as the reference, whatever its level
}

// The name field set from a name's text, reported cut when the field
// keeps less of it than the whole text converted.
void SetName(Paf21Import& im, Person& person, std::string_view stored, std::string_view whole,
             int line) {
  const std::string text = ConvertNameText(stored);
  // What the field keeps: setting it cuts the text and pads it with blanks.
  const std::string_view kept =
      std::string_view(text).substr(0, static_cast<size_t>(NameRecord::name.width));
  const size_t whole_size = stored == whole ? text.size() : ConvertNameText(whole).size();
  if (whole_size > TrimRight(kept).size()) {
    im.c.report.Add(ImportReport::Kind::kFieldCut, "name", line);
  }
  ReplaceName(im.c, person.links);
  person.links.record.SetText(NameRecord::name, kept);
}

// How much of a name's value and of a piece of it PieceOfValue compares.
constexpr size_t kComparedName = 120;

// Whether the current line is a piece of a name ("2 NPFX Dr", "2 NICK",
// "2 SPFX", "2 NSFX") that the name's value holds already, as most programs
// write them: nothing of it is lost. Both are compared only so far.
bool PieceOfValue(const GedcomLines& in, std::string_view value) {
  if (!in.Is("2 NPFX ") && !in.Is("2 NICK ") && !in.Is("2 SPFX ") && !in.Is("2 NSFX ")) {
    return false;
  }
  std::string_view piece = Trim(std::string_view(in.line()).substr(7));
  return !piece.empty() && piece.size() <= kComparedName &&
         value.substr(0, kComparedName).find(piece) != std::string_view::npos;
}

// "1 NAME" and its lines. A name without a value is made of its "2 GIVN"
// and "2 SURN" lines, as "given /surname/"; its other lines are passed
// over, but for pieces its value holds. The line that ends the name stays
// current.
void Name(Paf21Import& im, Person& person) {
  const std::string_view line = im.in.line();
  const int name_line = im.in.line_number();
  const bool valued = !IsBlankText(Columns(line, 8, 47));
  const std::string_view whole = Columns(line, 8, static_cast<int>(line.size()));
  // The line is gone once the lines under it are read: what their pieces
  // are compared with is kept.
  std::array<char, kComparedName> kept;
  const std::string_view value(kept.data(), whole.copy(kept.data(), kept.size()));
  // A name after the one stored: passed over with its lines.
  const bool later = valued ? person.name == NameFrom::kValue : person.name != NameFrom::kNothing;
  if (later) {
    im.in.MarkAccountedFor();
  } else if (valued) {
    SetName(im, person, Columns(line, 8, 47), whole, name_line);
    person.name = NameFrom::kValue;
  }
  std::string given, surname;
  bool has_lines = false;
  for (im.in.Next(); !EndsStructure(im.in); im.in.Next()) {
    has_lines = true;
    if (later) continue;
    if (im.in.Is("2 GIVN ")) {
      given = Trim(im.in.line().substr(7));
    } else if (im.in.Is("2 SURN ")) {
      surname = Trim(im.in.line().substr(7));
    } else if (!PieceOfValue(im.in, value)) {
      ReportPassedOver(im.c, im.in, "INDI");
    }
  }
  if (later && (valued || has_lines)) {
    im.c.report.Add(ImportReport::Kind::kLaterValue, "NAME", name_line);
  }
  if (valued || later || (given.empty() && surname.empty())) return;
  std::string parts = given + " /" + surname + "/";
  SetName(im, person, parts, parts, name_line);
  person.name = NameFrom::kParts;
}

// "1 NOTE" (or GEDCOM 7's "1 SNOTE", tag names the one it is): its text,
// or the text of the note record it names ("@N12@"); "@VOID@" names none.
void Note(Paf21Import& im, Person& person, std::string_view tag) {
  const int value_column = static_cast<int>(tag.size()) + 4;
  std::string_view value =
      Columns(im.in.line(), value_column, static_cast<int>(im.in.line().size()));
  std::string_view pointer = Trim(value);
  if (!im.in.had_escape() && pointer.size() > 2 && pointer.front() == '@' &&
      pointer.back() == '@' && pointer.find('@', 1) == pointer.size() - 1) {
    person.in_note = false;
    const std::string what = "INDI " + std::string(tag);
    std::string_view identifier = TrimRight(pointer.substr(1, pointer.size() - 2));
    if (identifier == kVoidIdentifier) {
      im.c.report.Add(ImportReport::Kind::kVoidPointer, what, im.in.line_number());
      return;
    }
    const bool found = im.notes.Copy(identifier, [&](const NoteText& line) {
      if (line.starts_note) {
        BeginNote(im, person, line.text, line.html);
      } else if (line.joins) {
        JoinNoteLine(person, line.text);
      } else {
        NextNoteLine(person, line.text);
      }
    });
    if (!found) im.c.report.Add(ImportReport::Kind::kNamedNoRecord, tag, im.in.line_number());
    EndNote(person);
    return;
  }
  person.in_note = true;
  BeginNote(im, person, value, im.notes.IsHtmlNote(im.in.line_number()));
}

// "2 CONT" and "2 CONC" go on with a "1 NOTE" of the person; under any
// other line they are passed over.
void NoteContinuation(Paf21Import& im, Person& person) {
  if (!person.in_note) {
    ReportPassedOver(im.c, im.in, "INDI");
    return;
  }
  std::string_view value = Columns(im.in.line(), 8, static_cast<int>(im.in.line().size()));
  if (im.in.Is("2 CONC")) {
    JoinNoteLine(person, value);
  } else {
    NextNoteLine(person, value);
  }
}

// What the line loop does after a line has been dispatched.
enum class Then { kReadNext, kDispatchAgain, kComplete };

// An event of date slot 1-4: the first of its kind is read, later ones are
// passed over with their places.
Then Event(Paf21Import& im, Person& person, int slot) {
  bool& seen = person.events[slot - 1];
  if (seen) {
    im.c.report.Add(ImportReport::Kind::kLaterValue, TagOf(im.in.line()), im.in.line_number());
    PassOverStructure(im.in);
  } else {
    seen = true;
    ReadEventLines(im.c, im.in, person.links, slot, im.event_lines);
  }
  return Then::kDispatchAgain;
}

// Sets a field from the first line of its kind only; what goes on past
// last_column is cut.
void FirstValue(Paf21Import& im, Person& person, bool& taken, NameRecord::Field field,
                std::string_view value, std::string_view what, int last_column) {
  if (taken) {
    im.c.report.Add(ImportReport::Kind::kLaterValue, TagOf(im.in.line()), im.in.line_number());
    im.in.MarkAccountedFor();
    return;
  }
  ReportCut(im.c, im.in, what, last_column);
  person.links.record.SetText(field, value);
  taken = true;
}

// The tests from "1 SEX" on, which the line after "1 SIBL" meets as well.
Then PersonField(Paf21Import& im, Person& person) {
  GedcomLines& in = im.in;
  const std::string_view line = in.line();
  if (in.Is("2 CONT") || in.Is("2 CONC")) {
    NoteContinuation(im, person);
    return Then::kReadNext;
  }
  // A deeper line (the source of a note, ...) is passed over and leaves the
  // note line open, so that a CONC after it still joins it.
  if (in.Level() < 2) EndNote(person);
  if (in.Level() == 1) person.in_note = false;
  if (in.Is("1 SEX")) {
    FirstValue(im, person, person.sex, NameRecord::sex, Columns(line, 7, 7), "sex", 1 << 30);
  } else if (in.Is("1 NAME")) {
    Name(im, person);
    return Then::kDispatchAgain;
  } else if (in.Is("1 TITL")) {
    PlaceTitle(im.c, in, person.links, im.options.title_placement);
  } else if (in.Is("1 OCCU")) {
    if (!person.occupation) ReplaceOccupation(im.c, in, person.links, "OCCU");
    FirstValue(im, person, person.occupation, NameRecord::occupation,
               TrimRight(Columns(line, 8, 32)), "occupation", 32);
  } else if (int slot = EventSlot(in, "1 CHR"); slot != 0) {
    return Event(im, person, slot);
  } else if (in.Is("1 NOTE")) {
    Note(im, person, "NOTE");
  } else if (in.Is("1 SNOTE")) {
    Note(im, person, "SNOTE");
  } else if (in.Is("1 REFN")) {
    FirstValue(im, person, person.ref, NameRecord::ref, Columns(line, 8, 22), "reference number",
               22);
  } else if (in.Is("1 CHEC")) {
    return Then::kComplete;
  } else {
    ReportPassedOver(im.c, in, "INDI");
  }
  return Then::kReadNext;
}

Then DispatchPersonLine(Paf21Import& im, Person& person) {
  if (im.in.Is("1 CHEC") || im.in.IsLevelZero()) return Then::kComplete;
  if (im.in.Is("1 FAMS")) {
    EndNote(person);
    person.in_note = false;
    SpouseLink(im, person);
    return Then::kReadNext;
  }
  if (im.in.Is("1 FAMC")) {
    EndNote(person);
    person.in_note = false;
    ParentsLink(im, person);
    return Then::kReadNext;
  }
  if (im.in.Is("1 SIBL")) {
    EndNote(person);
    person.in_note = false;
    SiblingReference(im);
  }
  return PersonField(im, person);
}

// Shows the progress row of the record and gives the individual its person
// number at its first record; a later record of the same identifier takes
// the number again and replaces the first.
int PersonNumber(Paf21Import& im, const KeyLookup& individual) {
  im.c.status.RecordKey(Pass::kPaf21Names, individual.key);
  int& number = im.tables.new_person_numbers[static_cast<size_t>(individual.entry)];
  if (number == 0) {
    number = im.c.TakePersonNumber();
  } else {
    im.c.report.Add(ImportReport::Kind::kRecordReplaced, "INDI", im.in.line_number());
  }
  im.c.status.RecordNumber(Pass::kPaf21Names, number);
  return number;
}

// The individual record that starts at the current line, read up to the
// line that completes it, which stays the current line.
void ReadIndividual(Paf21Import& im, const KeyLookup& individual) {
  Person person(im, PersonNumber(im, individual));
  Record<NameRecord>& names = person.links.record;
  names.SetText(NameRecord::sex, "?");
  Then then = Then::kReadNext;
  do {
    if (then == Then::kReadNext) {
      if (im.in.Is("0 TRLR") || im.in.Is("1 CHEC")) break;
      im.in.Next();
    }
    then = DispatchPersonLine(im, person);
  } while (then != Then::kComplete);
  EndNote(person);
  if (person.name == NameFrom::kNothing && names.IsBlank(NameRecord::name)) {
    names.SetText(NameRecord::name, kNoName);
  }
  im.c.db.names.Write(person.links.number, names);
  // Only a total that is shown waits for the note reading to count the records.
  const int total = im.c.status.ShowsTotals() ? im.notes.individuals() : 0;
  im.c.status.RecordStored(Pass::kPaf21Names, ++im.records_done, total);
}

// A level-0 line that starts an individual record: its table entry, or none
// when it is no individual record or has no usable identifier (the record's
// lines are then passed over). Family records are the family pass's, note
// records the note index's; every other record is reported here.
std::optional<KeyLookup> IndividualRecord(Paf21Import& im) {
  const std::string_view line = im.in.line();
  if (!im.in.IsLevelZero()) return std::nullopt;
  RecordStart record = RecordStartOf(line);
  if (record.tag != "INDI") {
    std::string_view type = record.tag;
    if (type.empty()) {
      im.c.report.Add(ImportReport::Kind::kRecordPassedOver, TagOf(line), im.in.line_number());
    } else if (type != "HEAD" && type != "TRLR" && type != "FAM" && type != "NOTE" &&
               type != "SNOTE") {
      im.c.report.Add(ImportReport::Kind::kRecordPassedOver, type, im.in.line_number());
    }
    return std::nullopt;
  }
  using K = ImportReport::Kind;
  if (!record.has_identifier) {
    im.c.report.Add(K::kRecordPassedOver, "INDI without an identifier", im.in.line_number());
    return std::nullopt;
  }
  if (record.pointer.kind != PointerKind::kIdentifier) {
    ShowLineError(im, "ERROR IN   0 INDI   LINE - the record is passed over", K::kRecordPassedOver,
                  record.pointer.kind == PointerKind::kVoid ? "INDI @VOID@"
                                                            : "INDI without a usable identifier");
    return std::nullopt;
  }
  return LookUpIndividual(im.refs, record.pointer.identifier, im.in.line_number());
}

}  // namespace

void ReadIndividuals(Paf21Import& im) {
  im.c.status.PassStarted(Pass::kPaf21Names);
  for (;;) {
    if (im.in.Is("0 TRLR")) {
      im.notes.ReportUnreferenced(im.c.report);
      return;
    }
    if (im.in.Is("0 EOF")) {
      im.c.status.WrongDialect(FileDialect::kPaf20);
      throw ProgramEnd{ExitStatus::kFailed, ""};
    }
    // Up to the next record the lines are no individual's.
    im.in.NextLevelZero();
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
