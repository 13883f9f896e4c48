/*
 * Feeds GEDCOM text to the PAF 2.1 import and compares what it leaves with values written out by
 * hand: the fixed-length records of the database files, the console transcript and the entries of
 * the import report. Paf21Run carries a whole import: it opens a database in a temporary
 * directory, prepares and runs the import, closes and flushes, and its accessors then read the
 * files back from disk. NoteRun does the same for the note step alone, while other tests call the
 * parsing helpers directly or pipe answers into the built program. Records are numbered from 1 in
 * the order the input first names them, so the order of lines in a test's input decides the
 * numbers it expects. An import has to run before the accessors of a run object have something to
 * show.
 */
#include "import21/import21.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/text.h"
#include "convert/conversion_run.h"
#include "dialogue/dialogue_screen.h"
#include "import/import_steps.h"
#include "import/store_note.h"
#include "import/store_place.h"
#include "import21/convname.h"
#include "import21/cross_refs.h"
#include "support/records.h"
#include "support/samples.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::ReadFile;
using test::ReadRecords;
using test::Record;
using test::Records;
using test::TempDir;
using test::WriteFile;

// A person the marriage check adds for a missing spouse.
Record Placeholder(int n, const char* sex, int marriage) {
  // The person holds the marriage number as a link back, so the two records name each other. In
  // the fixture imported into an empty database, the wife added as person 5 holds marriage 2, and
  // marriage 2 holds wife 5.
  return std::move(Record::Name(n)
                       .Text(NameRecord::name, "*Unknown")
                       .Text(NameRecord::sex, sex)
                       .Num2(NameRecord::marriages, marriage));
}

// Gives the bytes as they stand in the file, line ends included. The line-end test counts on these
// being CR LF, since it derives the LF and CR forms from them.
std::string FixtureText() { return ReadFile(RW_TEST_DATA "/import21/family.ged"); }

// One import through a Conversion over a fresh database in a temporary
// directory. Message text files go to drive C:, which is that directory.
class Paf21Run {
 public:
  Paf21Run() : drive_("RWGEDCOM_DRIVE_C", dir_.path()) {}

  // The ProgramEnd that stopped the import; none when it returned.
  std::optional<ProgramEnd> Import(std::string_view gedcom, int title_placement = 1) {
    // The text goes through a real file, so that opening, decoding and line splitting take part in
    // the test as they do in the program.
    WriteFile(dir_ / "IN.GED", gedcom);
    return ImportFile(dir_ / "IN.GED", title_placement);
  }

  // Runs the import steps in the order they depend on: open the database, set up the conversion,
  // open the GEDCOM reader, prepare the database, import, then close and flush. A next_person
  // above 0 replaces the next free person number, which lets a test start right at the record
  // limit; 0 leaves the number found by opening the database.
  std::optional<ProgramEnd> ImportFile(const std::string& path, int title_placement = 1,
                                       int next_person = 0) {
    // The database is opened here and not in the constructor, so a test can first write old
    // FAMLFILE.DT4, MARRFILE.DT4 and other files into dir() and import on top of them.
    c_ = test::OpenDatabase(console_, dir_.path());
    if (next_person > 0) c_->next_person_number = next_person;
    c_->direction = Direction::kImport;
    c_->gedcom_name = path;
    ImportOptions options;
    options.message_text_path = "C:\\";
    // The plain number is cast so that values such as 0 and 99 reach the import as well; the title
    // test uses both to show that the title is then left out.
    options.title_placement = static_cast<TitlePlacement>(title_placement);
    options.code_page = code_page_;
    std::string error;
    // ASSERT_ macros need a function that returns void, so a failed open can only be noted here,
    // and the steps below still run.
    EXPECT_TRUE(c_->gedcom_in.Open(path, error)) << error;
    PrepareImport(c_->db);
    std::optional<ProgramEnd> end;
    try {
      // The tables are a member and not a local because they have to outlive the import: the
      // sample test reads marriage_written from them afterwards.
      tables_ = std::make_unique<paf21::Paf21Tables>();
      ImportPaf21(*c_, options, *tables_);
    } catch (const ProgramEnd& e) {
      // The end is kept and not thrown on, so the close and flush below run after a stopped import
      // too. Several tests then check which records were stored before the stop.
      end = e;
    }
    c_->message_text_out.Close(error);  // the alpha file step closes it in a whole run
    c_->db.Flush();                     // as the program does at its end
    return end;
  }

  const TempDir& dir() const { return dir_; }
  // Conversion and tables are empty pointers until ImportFile has run, so this accessor and
  // tables() may be called only after an import.
  Conversion& conversion() { return *c_; }
  const paf21::Paf21Tables& tables() const { return *tables_; }
  // Takes effect at the next import, which copies the page into its options. Without a call the
  // page is 437.
  void set_code_page(CodePage page) { code_page_ = page; }
  // Reads the file again at each call, so it shows what reached the disk and not what the
  // conversion still holds in memory. The three accessors below do the same for their files.
  Records Names() const { return ReadRecords(dir_ / "FAMLFILE.DT4", NameRecord::kLength); }
  Records Marriages() const { return ReadRecords(dir_ / "MARRFILE.DT4", MarriageRecord::kLength); }
  Records Messages() const { return ReadRecords(dir_ / "MESSFILE.DT4", MessageRecord::kLength); }
  Records Locations() const { return ReadRecords(dir_ / "LOCATEFL.DT4", LocationRecord::kLength); }
  // A field of name record n (from 1) as stored.
  std::string NameField(int n, Field f, int slot = 1) const { return FieldOf(Names(), n, f, slot); }
  std::string MarriageField(int n, Field f, int slot = 1) const {
    return FieldOf(Marriages(), n, f, slot);
  }
  // Holds the console output in order, with the bell, pauses and cursor moves written as marks
  // such as <BEL>, <PAUSE 4> and <COL 70>.
  const std::string& transcript() const { return console_.transcript(); }

 private:
  // Record numbers start at 1, so record n is element n - 1. A number below 1 or past the last
  // record gives "<no record>", which makes the comparison fail with a readable text and keeps the
  // index inside the vector. The result is a string of its own because the callers pass a
  // temporary list of records that is gone once they return.
  static std::string FieldOf(const Records& records, int n, Field f, int slot) {
    if (n < 1 || static_cast<size_t>(n) > records.size()) return "<no record>";
    return std::string(test::FieldOf(records[static_cast<size_t>(n - 1)], f, slot));
  }

  // The order of these members matters. The constructor builds drive_ from the path of dir_, so
  // dir_ has to come first. Members are destroyed in reverse order, so the conversion goes before
  // the console and the directory it was opened with.
  TempDir dir_;
  test::ScopedEnv drive_;
  ScriptedConsole console_;
  std::unique_ptr<Conversion> c_;
  std::unique_ptr<paf21::Paf21Tables> tables_;
  CodePage code_page_ = CodePage::k437;
};

// Stored text fields are filled with blanks to their full width, so an expected value has to be
// padded to that width before it is compared.
std::string Padded(std::string_view text, size_t width) { return PadTo(text, width); }

// --- Keys and tables ---

// An identifier is the whole text between its "@" signs, any first
// character included; the screen shows its key, the text after the first
// character, cut or padded to 8.
TEST(CrossRefPointer, TheWholeTextBetweenTheAtSignsAndItsScreenKey) {
  using paf21::PointerKind;
  // The identifier and key columns count only for kIdentifier rows; the loop leaves before
  // checking them for void and malformed pointers, whose empty strings are mere fillers.
  struct Case {
    const char* line;
    PointerKind kind;
    const char* identifier;
    const char* key;
  };
  // "IJONES12345" loses its first character for the screen and is cut to 8, which gives
  // "JONES123". An identifier of one character leaves nothing after the first, so its key is eight
  // blanks. "I12" and "X12" are different identifiers with the same key "12", so a key is good for
  // display and cannot tell two records apart.
  const Case cases[] = {
      {"0 @I12@ INDI", PointerKind::kIdentifier, "I12", "12      "},
      {"0 @X12@ INDI", PointerKind::kIdentifier, "X12", "12      "},
      {"1 HUSB @IJONES12345@", PointerKind::kIdentifier, "IJONES12345", "JONES123"},
      {"1 CHIL @Ia1@", PointerKind::kIdentifier, "Ia1", "a1      "},
      {"1 FAMS @F 7@", PointerKind::kIdentifier, "F 7", " 7      "},
      {"1 FAMS @F7 @", PointerKind::kIdentifier, "F7", "7       "},  // trailing blanks do not count
      {"1 FAMS @2@", PointerKind::kIdentifier, "2", "        "},
      {"1 FAMS @_@", PointerKind::kIdentifier, "_", "        "},
      {"1 FAMS @F@", PointerKind::kIdentifier, "F", "        "},
      {"2 @I12@", PointerKind::kIdentifier, "I12", "12      "},  // the line after "1 SIBL"
      {"1 FAMC @VOID@", PointerKind::kVoid, "", ""},
      {"1 FAMS @F12", PointerKind::kMalformed, "", ""},  // no closing "@"
      {"1 FAMS @@", PointerKind::kMalformed, "", ""},    // nothing between
      {"1 FAMS @@@@@", PointerKind::kMalformed, "", ""},
      {"1 FAMS @ @", PointerKind::kMalformed, "", ""},
      {"1 FAMS @", PointerKind::kMalformed, "", ""},
      {"1 FAMS F12", PointerKind::kMalformed, "", ""},  // no "@" at all
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    paf21::Pointer pointer = paf21::PointerOf(k.line);
    EXPECT_EQ(pointer.kind, k.kind);
    if (k.kind != PointerKind::kIdentifier) continue;
    EXPECT_EQ(pointer.identifier, k.identifier);
    EXPECT_EQ(paf21::ScreenKey(pointer.identifier), k.key);
  }
}

// A record's kind is its tag, never its identifier's first letter.
TEST(CrossRefPointer, ARecordLineGivesItsTagAndIdentifier) {
  using paf21::PointerKind;
  struct Case {
    const char* line;
    const char* tag;
    // True as soon as an "@" opens the identifier's place, even when nothing usable follows: "0 @@
    // INDI" has one that is malformed, "0 INDI" has none. The import report words the two
    // differently, as "INDI without a usable identifier" and "INDI without an identifier".
    bool has_identifier;
    PointerKind kind;
    const char* identifier;
  };
  // The tag is the word right after the identifier, so the "@ INDI" inside the text of the NOTE
  // line does not turn that record into a person. The blank before the tag is required: "0
  // @1@INDI" gives a readable identifier "1" but an empty tag. An identifier without its closing
  // "@" is malformed, yet its line still gives the tag INDI.
  const Case cases[] = {
      {"0 @I1@ INDI", "INDI", true, PointerKind::kIdentifier, "I1"},
      {"0 @F1@ INDI", "INDI", true, PointerKind::kIdentifier, "F1"},
      {"0 @2@ FAM", "FAM", true, PointerKind::kIdentifier, "2"},
      {"0 @N1@ SNOTE Shared", "SNOTE", true, PointerKind::kIdentifier, "N1"},
      {"0 @N1@ NOTE says @ INDI", "NOTE", true, PointerKind::kIdentifier, "N1"},
      {"0 INDI", "INDI", false, PointerKind::kMalformed, ""},
      {"0 HEAD", "HEAD", false, PointerKind::kMalformed, ""},
      {"0 @VOID@ INDI", "INDI", true, PointerKind::kVoid, ""},
      {"0 @@ INDI", "INDI", true, PointerKind::kMalformed, ""},
      {"0 @@@@@ INDI", "INDI", true, PointerKind::kMalformed, ""},
      {"0 @I1 INDI", "INDI", true, PointerKind::kMalformed, ""},
      {"0 @1@INDI", "", true, PointerKind::kIdentifier, "1"},  // no blank before the tag
      {"0", "", false, PointerKind::kMalformed, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    paf21::RecordStart record = paf21::RecordStartOf(k.line);
    EXPECT_EQ(record.tag, k.tag);
    EXPECT_EQ(record.has_identifier, k.has_identifier);
    EXPECT_EQ(record.pointer.kind, k.kind);
    EXPECT_EQ(record.pointer.identifier, k.identifier);
  }
}

// Each lookup is given a rising line number, so first_line tells which lookup created an entry.
// I12 comes from lookup 1, X12 from lookup 4 and F5 from lookup 5; the repeated I12 at lookup 3
// leaves its first line at 1. Families are numbered on their own, so F5 is entry 1 although three
// persons were entered before it.
TEST(GetnumTable, EntriesFollowFirstAppearanceAndTheTwoTablesAreApart) {
  ScriptedConsole console;
  DialogueScreen screen(console);
  paf21::CrossRefs refs(screen);
  int line = 0;
  auto person = [&](std::string_view identifier) {
    return paf21::LookUpIndividual(refs, identifier, ++line);
  };
  auto family = [&](std::string_view identifier) {
    return paf21::LookUpFamily(refs, identifier, ++line);
  };
  EXPECT_EQ(person("I12").entry, 1);
  EXPECT_EQ(person("I7").entry, 2);
  EXPECT_EQ(person("I12").entry, 1);
  EXPECT_EQ(person("X12").entry, 3);  // another first letter, another person
  EXPECT_EQ(family("F5").entry, 1);
  EXPECT_EQ(person("I5").entry, 4);
  // Two identifiers of 10,000 characters that differ in the last one get entries 5 and 6, and
  // asking for the first again gives 5. The comparison must therefore run over the whole text and
  // not over a leading part or the screen key.
  EXPECT_EQ(person(std::string(10000, '9')).entry, 5);
  EXPECT_EQ(person(std::string(9999, '9') + "8").entry, 6);
  EXPECT_EQ(person(std::string(10000, '9')).entry, 5);
  EXPECT_EQ(refs.families.size(), 1);
  // Eight person lookups stand above, two of them repeats, which leaves six entries.
  EXPECT_EQ(refs.individuals.size(), 6);
  EXPECT_EQ(refs.individuals.first_line(1), 1);
  EXPECT_EQ(refs.individuals.first_line(3), 4);
  EXPECT_EQ(refs.families.first_line(1), 5);
  EXPECT_EQ(person("I12").key, "12      ");
  EXPECT_EQ(person(std::string(10000, '9')).key, "99999999");
}

// Runs once for each table. Looking up the last key again after the table is full must still
// succeed, so the limit has to be tested when an entry is added and not before a known key is
// searched for.
TEST(GetnumTable, AFullTableEndsTheProgramAtTheFirstKeyThatDoesNotFit) {
  for (bool individuals : {true, false}) {
    ScriptedConsole console;
    DialogueScreen screen(console);
    paf21::CrossRefs refs(screen);
    int capacity = individuals ? paf21::kMaxIndividualKeys : paf21::kMaxFamilyKeys;
    auto look = [&](int i) {
      std::string identifier = "K" + std::to_string(i);
      return individuals ? paf21::LookUpIndividual(refs, identifier, i)
                         : paf21::LookUpFamily(refs, identifier, i);
    };
    // ASSERT stops at the first wrong entry; an EXPECT here could report one failure for each of
    // thousands of keys.
    for (int i = 1; i <= capacity; ++i) ASSERT_EQ(look(i).entry, i);
    EXPECT_EQ(look(capacity).entry, capacity);  // a known key still fits
    // Filling the table up to its last entry shows nothing on the screen, so the text expected
    // below comes from the one lookup that does not fit.
    EXPECT_EQ(console.transcript(), "");
    // If the lookup returned, the catch block would be passed by and the test would succeed
    // without having checked anything; the ADD_FAILURE after the call prevents that.
    try {
      look(capacity + 1);
      ADD_FAILURE() << "no end at key " << capacity + 1;
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, ExitStatus::kFailed);
      EXPECT_EQ(console.transcript(), "<BEL>TOO MANY TO ADD \n<PAUSE 4>");
    }
  }
}

// --- Names ---

TEST(Convname, EveryWorkedCase) {
  struct Case {
    const char* line;
    const char* name;
  };
  // A missing given name or surname becomes five underscores, while underscores inside a written
  // name become blanks: "John_Paul" is stored as "John Paul". A given name written as the five
  // underscores keeps them. The slashes disappear, and two blanks before the opening one come out
  // as a single blank. Text after the closing slash stays, as the "Jr" does.
  const Case cases[] = {
      {"1 NAME John /Smith/", "John Smith"},
      {"1 NAME /Smith/", "_____ Smith"},
      {"1 NAME   /Smith/", "_____ Smith"},
      {"1 NAME John //", "John _____"},
      {"1 NAME //", "_____ _____"},
      {"1 NAME John_Paul /Smith/", "John Paul Smith"},
      {"1 NAME A__B /C/", "A  B C"},
      {"1 NAME _____ /Smith/", "_____ Smith"},
      {"1 NAME Mary Ann  /Smith/", "Mary Ann Smith"},
      {"1 NAME John /Smith/ Jr", "John Smith Jr"},
      {"1 NAME  John /Smith/", " John Smith"},
      {"1 NAME", ""},
      {"1 NAME     /Smith/", " Smith"},  // four blanks: no longer "no given name"
      {"1 NAME Albert Augustus Charles//", "Albert Augustus Charles _____"},
      {"1 NAME Abcdefghij Klmnopqrst Uvwxyzabcd /Efghijklmnop/",  // cut at column 47
       "Abcdefghij Klmnopqrst Uvwxyzabcd Efghij"},
  };
  for (const Case& k : cases) {
    std::string_view line = k.line;
    // Columns count from 1 and "1 NAME " takes seven, so the value starts at column 8, and 8 to 47
    // are 40 columns. The slash uses one of them: in the last case the given names take 32, the
    // blank and slash two more, and six letters "Efghij" remain. The result is 39 characters and
    // is padded to 40.
    EXPECT_EQ(paf21::ConvertName(Columns(line, 8, 47)), Padded(k.name, 40)) << k.line;
  }
}

TEST(Import21Person, TitlePlacementPutsTheTitleBeforeOrAfterTheNameOrIntoTheOccupation) {
  struct Case {
    int placement;
    std::vector<std::string> lines;
    const char* name;
    const char* occupation;
  };
  // Placement 1 puts the title in front, 2 behind the name and 3 into the occupation; 0 and 99
  // drop it. In the last case the name takes 36 characters and the blank after it one, so of
  // "Professor" just "Pro" fits into the 40 of the field. A person without a name line is stored
  // as "-----".
  const Case cases[] = {
      {1, {"1 NAME John /Smith/", "1 TITL Dr."}, "Dr. John Smith", ""},
      {2, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith Dr.", ""},
      {3, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith", "Dr."},
      {0, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith", ""},
      {99, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith", ""},
      {1, {"1 TITL Dr.", "1 NAME John /Smith/"}, "John Smith", ""},  // the name line replaces it
      {3, {"1 TITL Dr.", "1 OCCU Farmer"}, "-----", "Farmer"},       // whichever came last
      {3, {"1 OCCU Farmer", "1 TITL Dr."}, "-----", "Dr."},
      {2,
       {"1 NAME Abcdefghij Klmnopqrst /Uvwxyzabcdefgh/", "1 TITL Professor"},
       "Abcdefghij Klmnopqrst Uvwxyzabcdefgh Pro",
       ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.placement) + " " + k.lines[0]);
    std::vector<std::string> lines = {"0 HEAD", "0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    lines.push_back("0 TRLR");
    Paf21Run run;
    // Import gives back an empty optional when it ran to its end, and that is what ASSERT_FALSE
    // accepts here and in the tests below.
    ASSERT_FALSE(run.Import(test::Gedcom(lines), k.placement));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded(k.name, 40));
    EXPECT_EQ(run.NameField(1, NameRecord::occupation), Padded(k.occupation, 25));
  }
}

// Lines of one individual record and the field they leave in name record 1.
TEST(Import21Person, LinesOfAnIndividualRecordFillTheirFields) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    Field field;
    std::string stored;
  };
  // A missing SEX line leaves "?", but a SEX line without a value stores a blank. The explicit
  // lengths 20 and 11 keep the text behind the NUL byte, at which a string built from a plain
  // literal would stop. The line after "1 SIBL" is taken as the sibling reference, so its FAMS
  // links nothing, while a SEX line in the same place is still applied. Nothing after "1 CHEC" is
  // read into the record.
  const Case cases[] = {
      {"no SEX line", {"1 NAME A /B/"}, NameRecord::sex, "?"},
      {"SEX without value", {"1 SEX"}, NameRecord::sex, " "},
      {"SEX F", {"1 SEX F"}, NameRecord::sex, "F"},
      {"CHRI is CHR",
       {"1 CHRI", "2 DATE 04 MAY 1954"},
       NameRecord::after_birth_date,
       Padded("04 MAY 1954", 15)},
      {"BURI date",
       {"1 BURI", "2 DATE 04 MAY 1954"},
       NameRecord::after_death_date,
       Padded("04 MAY 1954", 15)},
      {"last date wins",
       {"1 DEAT", "2 DATE 01 MAY 1954", "2 DATE 04 MAY 1954"},
       NameRecord::death_date,
       Padded("04 MAY 1954", 15)},
      {"DATE outside an event",
       {"1 NAME A /B/", "2 DATE 04 MAY 1954"},
       NameRecord::birth_date,
       Padded("", 15)},
      {"REFN columns 8-22", {"1 REFN 123456789012345678"}, NameRecord::ref, "123456789012345"},
      {"OCCU columns 8-32",
       {"1 OCCU " + std::string(30, 'o')},
       NameRecord::occupation,
       std::string(25, 'o')},
      {"the first FAMC holds",
       {"1 FAMC @F1@", "1 FAMC @F2@"},
       NameRecord::parents_marriage,
       EncodeNum2(1)},
      {"a name line of 1 MB",
       {"1 NAME " + std::string(1 << 20, 'x')},
       NameRecord::name,
       std::string(40, 'x')},
      {"NUL and 8-bit bytes",
       {std::string("1 NAME Ren\xE9 /M\0ller/", 20)},
       NameRecord::name,
       Padded(std::string("Ren\xE9 M\0ller", 11), 40)},
      {"the line after SIBL is the sibling",
       {"1 SIBL", "1 FAMS @F2@"},
       NameRecord::marriages,
       "  "},
      {"the sibling line meets the tests", {"1 SIBL", "1 SEX M @I2@"}, NameRecord::sex, "M"},
      {"a record ends at CHEC", {"1 CHEC", "1 SEX M"}, NameRecord::sex, "?"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> lines = {"0 HEAD", "0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    lines.push_back("0 TRLR");
    Paf21Run run;
    ASSERT_FALSE(run.Import(test::Gedcom(lines)));
    EXPECT_EQ(run.NameField(1, k.field), k.stored);
  }
}

// An event runs to the next line of level 0 or 1; a "2 CONT" in it is no note.
TEST(Import21Person, EventsRunToTheNextLevelOneLineAndPlacesLinkTheLastOne) {
  Paf21Run run;
  ASSERT_FALSE(
      run.Import(test::Gedcom({"0 @I1@ INDI", "1 BIRT", "2 PLAC Leeds",
                               "2 PLAC " + std::string(50, 'p'), "2 CONT after birth", "1 DEAT",
                               "2 PLAC York", "0 @I2@ INDI", "1 BIRT", "2 PLAC Leeds", "0 TRLR"})));
  // Both birth places of person 1 get a location record, and the link in the name record ends at
  // the later one, number 2. The place of 50 characters is cut to 40. The same "Leeds" for person
  // 2 is stored again as record 4, since places are not shared between persons.
  EXPECT_EQ(
      run.Locations(),
      (Records{Record::Location(1, 1, "Leeds", 1), Record::Location(2, 1, std::string(40, 'p'), 1),
               Record::Location(3, 1, "York", 3), Record::Location(4, 2, "Leeds", 1)}));
  EXPECT_EQ(run.Messages(), Records{});
  EXPECT_EQ(run.NameField(1, NameRecord::birth_place), EncodeNum2(2));
  EXPECT_EQ(run.NameField(1, NameRecord::death_place), EncodeNum2(3));
  // A two-character number that was not set is stored as two blanks. Read back as a number it
  // counts as 0, as the slot check in the note test shows.
  EXPECT_EQ(run.NameField(1, NameRecord::messages), "  ");
  EXPECT_EQ(run.NameField(2, NameRecord::birth_place), EncodeNum2(4));
}

// --- Places ---

TEST(StorePlace, CleansEveryWorkedCase) {
  struct Case {
    const char* line;
    const char* place;
  };
  // Runs of commas shrink to one, a comma in front is dropped and one at the end stays. A blank is
  // put after a comma only while the text fits into 40 characters. The place ending in "USA" has
  // exactly 40, so it gets none; the one ending in "US" has 39, so the first comma gets its blank
  // and the other two do not.
  const Case cases[] = {
      {"2 PLAC Boston,Suffolk,Massachusetts", "Boston, Suffolk, Massachusetts"},
      {"2 PLAC ,,Boston,,,,Suffolk", "Boston, Suffolk"},
      {"2 PLAC ,Boston", "Boston"},
      {"2 PLAC  , Boston,,, Mass", " Boston, Mass"},
      {"2 PLAC Boston,", "Boston,"},
      {"2 PLAC ,,,", ""},
      {"2 PLAC", ""},
      {"2 PLAC Springfield,Sangamon County,Illinois,USA",
       "Springfield,Sangamon County,Illinois,USA"},
      {"2 PLAC Springfield,Sangamon County,Illinois,US",
       "Springfield, Sangamon County,Illinois,US"},
      {"2 PLAC    Leeds , Yorkshire   ", "Leeds , Yorkshire"},
  };
  for (const Case& k : cases) EXPECT_EQ(CleanPlace(k.line, PlaceForm::kPaf21), k.place) << k.line;
}

// --- Notes ---

// StoreNote for person 57 over a fresh database; text files on drive C:.
class NoteRun {
 public:
  // StoreNote is given no person number: it takes the owner of the messages, and the 57 in the
  // text file names, from the current name record. That number has to be set after the record is
  // cleared.
  NoteRun()
      : drive_("RWGEDCOM_DRIVE_C", dir_.path()), c_(test::OpenDatabase(console_, dir_.path())) {
    options_.message_text_path = "C:\\";
    ClearNameRecord(c_->db.names);
    c_->db.names.SetNum5(NameRecord::number, 57);
  }
  void Store(const std::vector<std::string>& lines) {
    // The line count lives in the object and is passed along from line to line, because the
    // position of a line in the person's notes decides whether it becomes a message or goes into a
    // text file.
    for (const std::string& line : lines) StoreNote(*c_, options_, line, count_);
    c_->db.Flush();
    std::string error;
    ASSERT_TRUE(c_->message_text_out.Close(error)) << error;
  }
  // Cuts the bytes at CR LF and steps over these two characters, so a separator line comes back as
  // its two blanks. The last line must end with CR LF as well.
  std::vector<std::string> TextFile(const char* name) const {
    std::string bytes = ReadFile(dir_ / name);
    std::vector<std::string> lines;
    for (size_t at = 0; at < bytes.size();) {
      size_t end = bytes.find("\r\n", at);
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  Records Messages() const { return ReadRecords(dir_ / "MESSFILE.DT4", MessageRecord::kLength); }
  const TempDir& dir() const { return dir_; }
  Conversion& conversion() { return *c_; }
  ImportOptions& options() { return options_; }
  const std::string& transcript() const { return console_.transcript(); }

 private:
  // The constructor opens c_ over console_ and dir_, so both have to be declared before it.
  TempDir dir_;
  test::ScopedEnv drive_;
  ScriptedConsole console_;
  std::unique_ptr<Conversion> c_;
  ImportOptions options_;
  int count_ = 0;
};

// Note lines numbered 1..n: "1 NOTE" at line 1 and the given numbers, "2 CONT" elsewhere.
std::vector<std::string> NoteLines(int n, std::vector<int> notes) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) {
    bool note = i == 1 || std::find(notes.begin(), notes.end(), i) != notes.end();
    lines.push_back((note ? "1 NOTE L" : "2 CONT L") + std::to_string(i));
  }
  return lines;
}

// Both ends are included: Texts(6, 25) gives the 20 lines "L6" to "L25", which is just what the
// first text file can hold.
std::vector<std::string> Texts(int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back("L" + std::to_string(i));
  return out;
}

// Puts the lists end to end, so Join({sep, {"L26"}}) gives the two lines "  " and "L26".
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(StoreNote, FiveLinesAreMessagesThenTwoTextFilesWithSeparatorsCounted) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> first;   // F1N57.TXT; no file when empty
    std::vector<std::string> second;  // F2N57.TXT
  };
  const std::vector<std::string> sep = {"  "};
  // Lines counted 1 to 5 are messages, 6 to 25 go to the first text file and later ones to the
  // second. In a text file a NOTE gets a separator line in front, which counts too: with a NOTE at
  // 24 the separator is 24, L24 becomes 25 and L25 is already the 26th, so it opens the second
  // file. A NOTE that is itself counted 25 goes without a separator, as the two together would not
  // fit.
  const Case cases[] = {
      {"5 lines", NoteLines(5, {}), {}, {}},
      {"6 lines", NoteLines(6, {}), {"L6"}, {}},
      {"6th is a NOTE", NoteLines(6, {6}), Join({sep, {"L6"}}), {}},
      {"25 lines", NoteLines(25, {}), Texts(6, 25), {}},
      {"26 lines", NoteLines(26, {}), Texts(6, 25), {"L26"}},
      {"NOTE counted 24 and its separator 25",
       NoteLines(25, {24}),
       Join({Texts(6, 23), sep, {"L24"}}),
       {"L25"}},
      {"NOTE counted 25 has no separator", NoteLines(26, {25, 26}), Texts(6, 25),
       Join({sep, {"L26"}})},
      {"40 lines", NoteLines(40, {30}), Texts(6, 25), Join({Texts(26, 29), sep, Texts(30, 40)})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    NoteRun run;
    run.Store(k.lines);
    Records expected;
    for (int i = 1; i <= 5; ++i) {
      expected.push_back(Record::Message(i, 57, "L" + std::to_string(i)));
    }
    std::string shown;
    if (!k.first.empty()) {
      // A text file is linked by a message of its own, whose text is "$$" and the file name. The
      // five note lines come first, so the files take messages 6 and 7.
      expected.push_back(Record::Message(6, 57, "$$C:\\F1N57.TXT"));
      shown += "Creating message text file:  C:\\F1N57.TXT\n";
    }
    if (!k.second.empty()) {
      expected.push_back(Record::Message(7, 57, "$$C:\\F2N57.TXT"));
      shown += "Creating message text file:  C:\\F2N57.TXT\n";
    }
    EXPECT_EQ(run.Messages(), expected);
    for (int slot = 1; slot <= 7; ++slot) {
      // In an empty database message numbers and slots run alike, so slot 3 links message 3. Slots
      // past the last message must read 0.
      int linked = slot <= static_cast<int>(expected.size()) ? slot : 0;
      EXPECT_EQ(run.conversion().db.names.Num2(NameRecord::messages, slot), linked) << slot;
    }
    EXPECT_EQ(run.TextFile("F1N57.TXT"), k.first);
    EXPECT_EQ(run.TextFile("F2N57.TXT"), k.second);
    // An empty list of lines does not tell a missing file from an empty one, so the existence of
    // the second file is checked apart.
    EXPECT_EQ(test::FileExists(run.dir() / "F2N57.TXT"), !k.second.empty());
    EXPECT_EQ(run.transcript(), shown);
  }
}

TEST(StoreNote, LongLinesLoseBlanksFromTheFrontUntilTheyFit) {
  // 30 + 1 + 30 + 1 + 18 makes 80 characters, two more than a message holds, so both blanks have
  // to go to reach 78.
  std::string two_blanks = std::string(30, 'a') + " " + std::string(30, 'b') + " " +
                           std::string(18, 'c');  // 80 characters
  std::string solid(80, 'z');
  EXPECT_EQ(ShortenedNoteText("1 NOTE " + two_blanks),
            std::string(30, 'a') + std::string(30, 'b') + std::string(18, 'c'));
  EXPECT_EQ(ShortenedNoteText("1 NOTE " + solid), solid);
  // The value is read from column 8 to column 87, which is 80 characters, so the text behind them
  // is dropped. A line without blanks has nothing to lose and keeps all 80.
  EXPECT_EQ(ShortenedNoteText("2 CONT " + solid + "beyond column 87"), solid);
  EXPECT_EQ(ShortenedNoteText("1 NOTE"), "");
  // Blanks at the end are removed, but those in front belong to the text: of the three after CONT
  // the first is the delimiter and two stay.
  EXPECT_EQ(ShortenedNoteText("2 CONT   indented   "), "  indented");

  NoteRun run;
  std::vector<std::string> lines = NoteLines(5, {});
  lines.push_back("2 CONT " + solid);
  lines[4] = "2 CONT " + solid;
  run.Store(lines);
  // The same 80 characters are stored twice here. As the fifth line they go into a message and are
  // cut to 78; as the sixth they go into the text file, which keeps the whole line.
  EXPECT_EQ(run.Messages()[4], std::string(Record::Message(5, 57, std::string(78, 'z'))));
  EXPECT_EQ(run.TextFile("F1N57.TXT"), (std::vector<std::string>{solid}));
}

TEST(StoreNote, TextFileNamesFollowThePathAsTyped) {
  // The name is F, the file's number, N, the person number and ".TXT", joined to the path as it
  // was typed. No separator is added, so a directory has to be given with its closing backslash,
  // and "A:" gives "A:F2N32767.TXT".
  EXPECT_EQ(MessageTextFileName("", 1, 57), "F1N57.TXT");
  EXPECT_EQ(MessageTextFileName("C:\\NOTES\\", 1, 57), "C:\\NOTES\\F1N57.TXT");
  EXPECT_EQ(MessageTextFileName("A:", 2, 32767), "A:F2N32767.TXT");

  NoteRun run;
  std::filesystem::create_directory(run.dir() / "NOTES");
  run.options().message_text_path = "C:\\NOTES\\";
  run.Store(NoteLines(6, {}));
  EXPECT_EQ(run.Messages().back(), std::string(Record::Message(6, 57, "$$C:\\NOTES\\F1N57.TXT")));
  EXPECT_EQ(ReadFile(run.dir() / "NOTES/F1N57.TXT"), "L6\r\n");
}

TEST(StoreNote, ATextFileThatCannotBeCreatedEndsTheImportNamingIt) {
  NoteRun run;
  run.options().message_text_path = "C:\\MISSING\\";
  int count = 0;
  // The first five lines succeed although the directory is missing, because the path is not used
  // until the sixth line needs F1N57.TXT.
  for (const std::string& line : NoteLines(5, {}))
    StoreNote(run.conversion(), run.options(), line, count);
  try {
    StoreNote(run.conversion(), run.options(), "2 CONT L6", count);
    ADD_FAILURE() << "the sixth line was stored nowhere";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, ExitStatus::kFailed);
    EXPECT_NE(end.message.find("C:\\MISSING\\F1N57.TXT"), std::string::npos) << end.message;
  }
  run.conversion().db.Flush();
  EXPECT_EQ(run.Messages().size(), 5u);  // no "$$" line refers to a file that is not there
}

TEST(StoreNote, ASecondPersonClosesTheFirstPersonsFileAndAnOldFileIsReplaced) {
  Paf21Run run;
  // The file name depends on the person number alone, so an earlier import may have left F1N2.TXT.
  // Its text must be gone afterwards, with nothing appended to it.
  WriteFile(run.dir() / "F1N2.TXT", "earlier work\r\n");
  std::vector<std::string> lines = {"0 @I1@ INDI"};
  for (const std::string& l : NoteLines(7, {})) lines.push_back(l);
  lines.push_back("0 @I2@ INDI");
  for (const std::string& l : NoteLines(6, {})) lines.push_back(l);
  lines.push_back("0 TRLR");
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  EXPECT_EQ(ReadFile(run.dir() / "F1N1.TXT"), "L6\r\nL7\r\n");
  EXPECT_EQ(ReadFile(run.dir() / "F1N2.TXT"), "L6\r\n");
  // Person 1 uses messages 1 to 6, five lines and one "$$" link. Person 2 takes 7 to 11 for its
  // own lines, so the link to its file is message 12, in slot 6.
  EXPECT_EQ(run.NameField(2, NameRecord::messages, 6), EncodeNum2(12));
  EXPECT_EQ(run.Messages()[11], std::string(Record::Message(12, 2, "$$C:\\F1N2.TXT")));
}

// --- Whole imports ---

// The first free numbers of a database before the fixture goes in.
struct Start {
  int person = 1;
  int marriage = 1;
  int message = 1;
  int location = 1;
};

// What family.ged adds: four persons, two marriages (F9 is named by no one),
// two note lines and four places. Marriage 2 has no wife; placeholder is the
// number the marriage check gives the "*Unknown" wife it adds.
struct FixtureRecords {
  Records names, marriages, messages, locations;
};

// The expected records are built relative to the first free numbers, so one description serves an
// empty and a filled database. The placeholder number has to be passed in, as it depends on the
// marriages checked earlier: 5 in the empty database, but 9 where an old marriage without a wife
// has already taken 8. The placeholder's own name record is not included; the callers append it.
FixtureRecords FixtureExpected(Start s, int placeholder) {
  int p1 = s.person, p2 = p1 + 1, p3 = p1 + 2, p4 = p1 + 3;
  int m1 = s.marriage, m2 = m1 + 1;
  int l1 = s.location;
  int n1 = s.message;
  using N = NameRecord;
  using M = MarriageRecord;
  FixtureRecords r;
  // Days of one digit are stored with a blank in front, as in " 4 JAN 1941", so that dates line up
  // in their field.
  r.names = {
      Record::Name(p1)
          .Text(N::name, "Rev. William Hartley")
          .Text(N::birth_date, "12 MAR 1870")
          .Num2(N::birth_place, l1)
          .Text(N::death_date, " 4 JAN 1941")
          .Num2(N::death_place, l1 + 1)
          .Num2(N::after_death_place, l1 + 2)
          .Text(N::ref, "1001")
          .Text(N::occupation, "Minister")
          .Text(N::sex, "M")
          .Num2(N::marriages, m1)
          .Num2(N::messages, n1, 1)
          .Num2(N::messages, n1 + 1, 2),
      Record::Name(p2)
          .Text(N::name, "Mary Ann Smith")
          .Text(N::after_birth_date, " 3 JUN 1872")
          .Text(N::sex, "F")
          .Num2(N::parents_marriage, m2)
          .Num2(N::marriages, m1),
      Record::Name(p3).Text(N::name, "John _____").Text(N::sex, "?").Num2(N::parents_marriage, m1),
      Record::Name(p4).Text(N::name, "_____ Smith").Text(N::sex, "M").Num2(N::marriages, m2),
  };
  // Links run both ways: person 2 names marriage 2 as its parents, and marriage 2 has person 2 as
  // its first child. A mistake in one direction therefore shows up in one of the two lists.
  r.marriages = {
      Record::Marriage(m1)
          .Num2(M::husband, p1)
          .Num2(M::wife, p2)
          .Text(M::marriage_date, " 1 MAY 1895")
          .Num2(M::marriage_place, l1 + 3)
          .Num2(M::children, p3, 1),
      Record::Marriage(m2).Num2(M::husband, p4).Num2(M::wife, placeholder).Num2(M::children, p2, 1),
  };
  r.messages = {Record::Message(n1, p1, "Came to Boston in 1893."),
                Record::Message(n1 + 1, p1, "Kept a diary.")};
  // The last argument tells the event: 1 is a birth, 3 a death, 4 what follows the death and 6 a
  // marriage. The owner is a person number for the first three and a marriage number for 6, so the
  // last record belongs to m1 and not to p1.
  r.locations = {Record::Location(l1, p1, "Leeds, Yorkshire, England", 1),
                 Record::Location(l1 + 1, p1, "Boston", 3),
                 Record::Location(l1 + 2, p1, "Mount Hope Cemetery, Boston", 4),
                 Record::Location(l1 + 3, m1, "Boston, Suffolk, Massachusetts", 6)};
  return r;
}

TEST(Import21, FixtureIntoAnEmptyDatabaseRecordByRecordAndOnScreen) {
  Paf21Run run;
  ASSERT_FALSE(run.ImportFile(RW_TEST_DATA "/import21/family.ged"));
  FixtureRecords want = FixtureExpected(Start{}, 5);
  want.names.push_back(Placeholder(5, "F", 2));
  EXPECT_EQ(run.Names(), want.names);
  EXPECT_EQ(run.Marriages(), want.marriages);
  EXPECT_EQ(run.Messages(), want.messages);
  EXPECT_EQ(run.Locations(), want.locations);
  Conversion& c = run.conversion();
  EXPECT_EQ(c.next_person_number, 6);
  EXPECT_EQ(c.next_marriage_number, 3);
  EXPECT_EQ(c.next_message_number, 3);
  EXPECT_EQ(c.next_location_number, 5);

  // The key and the 62 blanks write over the first 70 columns of the row, which clears what the
  // previous record left there, and the number is then written from column 8 on.
  auto person = [](const char* key, int n) {
    return "<COL 1>" + Padded(key, 8) + std::string(62, ' ') + "<COL 8>new num is " + NumberText(n);
  };
  // Families use a narrower row than persons: 8 characters of key and 30 blanks, with the number
  // text starting at column 10.
  auto family = [](const char* key, int m) {
    return "<COL 1>" + Padded(key, 8) + std::string(30, ' ') + "<COL 10>new number is " +
           NumberText(m);
  };
  // The <COL 70> marks match the places stored, three after person 1 and one after family 1.
  // Family 9 is shown with the number 0 and the notice, as no person names it; it uses up no
  // marriage number.
  std::string shown = "\n\nWriting to Rootwell NAME file\n\n" + person("1", 1) +
                      "<COL 70><COL 70><COL 70>" + person("2", 2) + person("3", 3) +
                      person("4", 4) + "<PAUSE 2>\n\nWRITING NEW MARRIAGE FILE\n\n" +
                      family("1", 1) + "<COL 70>" + family("2", 2) + family("9", 0) +
                      "<BEL>\nThe marriage number is in the GEDCOM file, but the husband and "
                      "wife are not!\nThe marriage will be ignored.\n<PAUSE 5>"
                      "\n<PAUSE 1>\nCopying is complete  \n<PAUSE 1>\nChecking new marriage "
                      "file\n\n<COL 1> 1 <COL 1> 2 Adding person number 5 as a wife\n";
  EXPECT_EQ(run.transcript(), shown);
}

TEST(Import21, FixtureIntoADatabaseThatHoldsPeopleAndMarriages) {
  Paf21Run run;
  using N = NameRecord;
  using M = MarriageRecord;
  // The old records carry a few traps: bytes in a reserved pair that the import must leave as they
  // are, and a child whose marriage 2 has no wife, which the closing check has to complete.
  Records old_names = {
      Record::Name(1)
          .Text(N::name, "Old Husband")
          .Text(N::sex, "M")
          .Num2(N::marriages, 1)
          .Text(N::reserved_pairs, "ab", 3),
      Record::Name(2).Text(N::name, "Old Wife").Text(N::sex, "F").Num2(N::marriages, 1),
      Record::Name(3).Text(N::name, "Old Child").Num2(N::parents_marriage, 1).Num2(N::marriages, 2),
  };
  Records old_marriages = {
      Record::Marriage(1).Num2(M::husband, 1).Num2(M::wife, 2).Num2(M::children, 3),
      Record::Marriage(2).Num2(M::husband, 3),
  };
  Records old_messages = {Record::Message(1, 1, "old note")};
  Records old_locations = {Record::Location(1, 1, "Old Place", 1)};
  // Joins the fixed-length records without separators, which is how the database files hold them.
  // The files must be in place before ImportFile, since that call opens the database.
  auto write = [&](const char* name, const Records& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    WriteFile(run.dir() / name, bytes);
  };
  write("FAMLFILE.DT4", old_names);
  write("MARRFILE.DT4", old_marriages);
  write("MESSFILE.DT4", old_messages);
  write("LOCATEFL.DT4", old_locations);

  ASSERT_FALSE(run.ImportFile(RW_TEST_DATA "/import21/family.ged"));
  // Three old persons, two marriages, one message and one location give the first free numbers 4,
  // 3, 2 and 2. The fixture's persons take 4 to 7, then the check goes through the marriages in
  // order: old marriage 2 gets wife 8, and the fixture's second marriage, now number 4, gets wife
  // 9.
  FixtureRecords want = FixtureExpected(Start{4, 3, 2, 2}, 9);
  Records names = old_names;
  names.insert(names.end(), want.names.begin(), want.names.end());
  names.push_back(Placeholder(8, "F", 2));  // the old marriage without a wife
  names.push_back(Placeholder(9, "F", 4));
  // Marriage 2 is an old record and is still changed: the check runs over the whole marriage file
  // and not just over what was imported.
  Records marriages = {old_marriages[0], Record::Marriage(2).Num2(M::husband, 3).Num2(M::wife, 8)};
  marriages.insert(marriages.end(), want.marriages.begin(), want.marriages.end());
  EXPECT_EQ(run.Names(), names);
  EXPECT_EQ(run.Marriages(), marriages);
  old_messages.insert(old_messages.end(), want.messages.begin(), want.messages.end());
  EXPECT_EQ(run.Messages(), old_messages);
  old_locations.insert(old_locations.end(), want.locations.begin(), want.locations.end());
  EXPECT_EQ(run.Locations(), old_locations);
  EXPECT_NE(run.transcript().find("<COL 1> 2 Adding person number 8 as a wife\n<COL 1> 3 "
                                  "<COL 1> 4 Adding person number 9 as a wife\n"),
            std::string::npos);
}

TEST(Import21, LineEndsAndAMissingTrailerGiveTheSameRecords) {
  std::string crlf = FixtureText();
  std::string lf, cr;
  for (size_t at = 0; at < crlf.size(); ++at) {
    if (crlf.compare(at, 2, "\r\n") == 0) {
      lf += '\n';
      cr += '\r';
      // Steps over the LF of the pair; the loop's own step has only passed the CR.
      ++at;
    } else {
      lf += crlf[at];
      cr += crlf[at];
    }
  }
  // The search runs from the end, so it is the last "0 TRLR" that is cut off, and the CR LF of the
  // line before it remains.
  std::string untrailed = crlf.substr(0, crlf.rfind("0 TRLR"));
  std::string unended = untrailed.substr(0, untrailed.size() - 2);  // no line end either
  FixtureRecords want = FixtureExpected(Start{}, 5);
  want.names.push_back(Placeholder(5, "F", 2));
  for (const std::string* text : {&lf, &cr, &untrailed, &unended}) {
    Paf21Run run;
    ASSERT_FALSE(run.Import(*text));
    EXPECT_EQ(run.Names(), want.names);
    EXPECT_EQ(run.Marriages(), want.marriages);
    EXPECT_EQ(run.Locations(), want.locations);
  }
}

TEST(Import21, NinthFamilyOfAPersonIsNotLinkedButStillImported) {
  std::vector<std::string> lines = {"0 HEAD", "0 @I1@ INDI", "1 SEX M"};
  // The nine FAMS lines number the families 1 to 9 before their records are read, and each family
  // names the same husband below.
  for (int f = 1; f <= 9; ++f) lines.push_back("1 FAMS @F" + std::to_string(f) + "@");
  for (int f = 1; f <= 9; ++f) {
    lines.push_back("0 @F" + std::to_string(f) + "@ FAM");
    lines.push_back("1 HUSB @I1@");
  }
  lines.push_back("0 TRLR");
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  for (int slot = 1; slot <= 8; ++slot) {
    EXPECT_EQ(run.NameField(1, NameRecord::marriages, slot), EncodeNum2(slot));
  }
  // First and last position being equal means the message appears once. Both would also be equal
  // if it were missing, which is why the next check asks that it is there.
  EXPECT_EQ(run.transcript().find("<BEL>This person has over the RW limit of 8 spouses\n<PAUSE 7>"),
            run.transcript().rfind("<BEL>This person has over the RW limit of 8 spouses"));
  EXPECT_NE(run.transcript().find("over the RW limit"), std::string::npos);
  ASSERT_EQ(run.Marriages().size(), 9u);
  // The limit of 8 lies in the person's record. Marriage 9 is written all the same and keeps its
  // link to the husband, so the two sides differ here by design.
  EXPECT_EQ(run.MarriageField(9, MarriageRecord::husband), EncodeNum2(1));
}

TEST(Import21, TwentyFifthChildIsNotLinkedAndTheOthersKeepTheirOrder) {
  std::vector<std::string> lines = {"0 @I1@ INDI", "1 SEX F", "1 FAMS @F1@"};
  for (int i = 2; i <= 26; ++i) {
    lines.push_back("0 @I" + std::to_string(i) + "@ INDI");
    lines.push_back("1 FAMC @F1@");
  }
  lines.push_back("0 @F1@ FAM");
  lines.push_back("1 WIFE @I1@");
  lines.push_back("1 CHIL @I40@");  // no record: a blank slot, later children follow
  // With the I40 line above, this makes 25 CHIL lines for 24 slots.
  for (int i = 26; i >= 3; --i) lines.push_back("1 CHIL @I" + std::to_string(i) + "@");
  lines.push_back("0 TRLR");
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::children, 1), "  ");
  for (int slot = 2; slot <= 24; ++slot) {
    // Slot 1 stays blank for I40, and the children come in falling order from I26, so slot s holds
    // person 28 - s: slot 2 has 26 and slot 24 has 4. I3 stands on the 25th line and finds no
    // slot.
    EXPECT_EQ(run.MarriageField(1, MarriageRecord::children, slot), EncodeNum2(28 - slot));
  }
  const std::string message = "<BEL>This person has over the limit of 24 children\n<PAUSE 7>";
  size_t at = run.transcript().find(message);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(run.transcript().find(message, at + 1), std::string::npos);
  EXPECT_EQ(run.NameField(3, NameRecord::parents_marriage), EncodeNum2(1));  // still names it
}

TEST(Import21, A13001stIndividualEndsTheImportAndKeepsWhatWasWritten) {
  std::string text = "0 HEAD\r\n";
  // Writes one individual more than the table has entries. The last one fails while its identifier
  // is looked up, before a record is made for it, so the file ends with person 13000.
  for (int i = 1; i <= paf21::kMaxIndividualKeys + 1; ++i) {
    text += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME P" + std::to_string(i) + " /X/\r\n";
  }
  text += "0 TRLR\r\n";
  Paf21Run run;
  std::optional<ProgramEnd> end = run.Import(text);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_TRUE(run.transcript().ends_with("new num is  13000 <BEL>TOO MANY TO ADD \n<PAUSE 4>"));
  Records names = run.Names();
  ASSERT_EQ(names.size(), static_cast<size_t>(paf21::kMaxIndividualKeys));
  EXPECT_EQ(names.back(),
            std::string(
                Record::Name(13000).Text(NameRecord::name, "P13000 X").Text(NameRecord::sex, "?")));
}

TEST(Import21, A7001stFamilyEndsTheImport) {
  std::string text = "0 @I1@ INDI\r\n";
  // One person is enough to fill the family table, because FAMC lines after the first still look
  // up and number their family, although the person keeps the first.
  for (int f = 1; f <= paf21::kMaxFamilyKeys + 1; ++f)
    text += "1 FAMC @F" + std::to_string(f) + "@\r\n";
  text += "0 TRLR\r\n";
  Paf21Run run;
  std::optional<ProgramEnd> end = run.Import(text);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_TRUE(run.transcript().ends_with("<BEL>TOO MANY TO ADD \n<PAUSE 4>"));
  // The numbers up to kMaxFamilyKeys were given out, and the family that did not fit took none.
  EXPECT_EQ(run.conversion().next_marriage_number, paf21::kMaxFamilyKeys + 1);
}

TEST(Import21, APaf20FileEndsTheImportAfterWhatWasWritten) {
  Paf21Run run;
  // "0 EOF" in place of "0 TRLR" marks the older format. It is noticed only when the reader gets
  // there, so the person before it is already stored, while the one after it is not read.
  std::optional<ProgramEnd> end =
      run.Import(test::Gedcom({"0 HEAD", "0 @I1@ INDI", "1 NAME A /B/", "0 EOF", "0 @I2@ INDI"}));
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_TRUE(run.transcript().ends_with(
      "<BEL>\nERROR - Please restart this program and specify that the \n"
      "GEDCOM file is a 2.0 format file.\n<BEL><PAUSE 12>"));
  EXPECT_EQ(run.Names().size(), 1u);
  EXPECT_EQ(run.Marriages().size(), 0u);
}

TEST(Import21, MissingSpousesGetPlaceholdersHusbandFirst) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom({"0 @I1@ INDI", "1 SEX F", "1 FAMS @F1@", "1 FAMS @F2@",
                                        "0 @I2@ INDI", "1 FAMC @F2@", "0 @F1@ FAM", "1 HUSB @I40@",
                                        "1 WIFE @I1@", "0 @F2@ FAM", "1 CHIL @I2@", "0 TRLR"})));
  using M = MarriageRecord;
  // I40 has no record, so its family counts as having no husband and gets person 3. The second
  // family has neither spouse and gets 4 as husband and 5 as wife; the numbers follow the
  // marriages in order, husband first within each.
  EXPECT_EQ(
      run.Marriages(),
      (Records{Record::Marriage(1).Num2(M::husband, 3).Num2(M::wife, 1),
               Record::Marriage(2).Num2(M::husband, 4).Num2(M::wife, 5).Num2(M::children, 2)}));
  Records names = run.Names();
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[2], std::string(Placeholder(3, "M", 1)));
  EXPECT_EQ(names[3], std::string(Placeholder(4, "M", 2)));
  EXPECT_EQ(names[4], std::string(Placeholder(5, "F", 2)));
}

TEST(Import21, AMarriageNumberWithoutAFamilyRecordIsKeptByAClearedRecord) {
  Paf21Run run;
  // F1 and F3 are named but have no record, and F2 between them shows that the numbers are not
  // closed up. I1 stands for both spouses of F2, so that no placeholder is needed there.
  ASSERT_FALSE(run.Import(test::Gedcom({"0 @I1@ INDI", "1 FAMS @F1@", "1 FAMS @F2@", "1 FAMS @F3@",
                                        "0 @F2@ FAM", "1 HUSB @I1@", "1 WIFE @I1@", "0 TRLR"})));
  EXPECT_EQ(run.Names().size(), 1u);  // no placeholders for F1 and F3
  using M = MarriageRecord;
  // 1 and 3 are cleared records: no later import can hand their numbers out again.
  EXPECT_EQ(run.Marriages(),
            (Records{Record::Marriage(1), Record::Marriage(2).Num2(M::husband, 1).Num2(M::wife, 1),
                     Record::Marriage(3)}));
}

TEST(Import21, SameRecordsTwiceKeepTheirNumbersAndTheSecondCopyWins) {
  Paf21Run run;
  // The second copy finds its identifier in the table and is written over the first under the same
  // number. For shared note records it is the other way round: there the first of two copies is
  // the one used.
  ASSERT_FALSE(run.Import(
      test::Gedcom({"0 @I1@ INDI", "1 NAME A /First/", "1 FAMS @F1@", "0 @I2@ INDI", "1 FAMS @F1@",
                    "0 @I1@ INDI", "1 NAME A /Second/", "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I2@",
                    "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "0 TRLR"})));
  ASSERT_EQ(run.Names().size(), 2u);
  EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("A Second", 40));
  ASSERT_EQ(run.Marriages().size(), 1u);
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::husband), EncodeNum2(1));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::wife), EncodeNum2(2));
}

// Each line whose identifier cannot be read is shown on the screen and is
// an entry of the report, at its line.
TEST(Import21, MalformedReferencesAreShownReportedAndSkipped) {
  Paf21Run run;
  // The two unreadable FAMS lines use up neither a slot nor a marriage number, so F3 becomes
  // marriage 1 in slot 1. F1 is named only inside the record that is passed over and gets no
  // number either. The HUSB line without its closing "@" leaves the family without a husband, so
  // the check adds person 2.
  ASSERT_FALSE(run.Import(
      test::Gedcom({"0 @@ INDI", "1 NAME Not /Imported/", "1 FAMS @F1@", "0 @I1@ INDI", "1 FAMS",
                    "1 FAMS @F2", "1 FAMC @@@@@", "1 FAMS @F3@", "0 @F3@ FAM", "1 HUSB @I1",
                    "1 WIFE @I1@", "1 CHIL", "1 CHIL @I1@", "0 @ FAM", "0 TRLR"})));
  ASSERT_EQ(run.Names().size(), 2u);  // person 1 and the placeholder husband
  EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("-----", 40));  // no name line
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 1), EncodeNum2(1));
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 2), "  ");
  EXPECT_EQ(run.NameField(1, NameRecord::parents_marriage), "  ");
  using M = MarriageRecord;
  Records marriages = {
      Record::Marriage(1).Num2(M::husband, 2).Num2(M::wife, 1).Num2(M::children, 1)};
  EXPECT_EQ(run.Marriages(), marriages);
  using K = ImportReport::Kind;
  // Ties the text on the screen to the report entry for the same line. The line numbers are
  // counted from 1 in the list above.
  struct Shown {
    const char* screen;
    K kind;
    const char* what;
    int line;
  };
  const Shown errors[] = {
      {"ERROR IN   0 INDI   LINE - the record is passed over\n0 @@ INDI\n\n<PAUSE 2>",
       K::kRecordPassedOver, "INDI without a usable identifier", 1},
      {"ERROR IN   1 FAMS    LINE\n1 FAMS\n\n<PAUSE 2>", K::kNoIdentifier, "INDI FAMS", 5},
      {"ERROR IN   1 FAMS    LINE\n1 FAMS @F2\n\n<PAUSE 2>", K::kNoIdentifier, "INDI FAMS", 6},
      {"ERROR IN   1 FAMC   LINE\n1 FAMC @@@@@\n\n<PAUSE 2>", K::kNoIdentifier, "INDI FAMC", 7},
      {"ERROR IN   1 HUSB   LINE\n1 HUSB @I1\n\n<PAUSE 2>", K::kNoIdentifier, "FAM HUSB", 10},
      {"ERROR IN   1 CHIL   LINE\n1 CHIL\n\n<PAUSE 2>", K::kNoIdentifier, "FAM CHIL", 12},
      {"ERROR IN   0 FAM   LINE - the record is passed over\n0 @ FAM\n\n<PAUSE 2>",
       K::kRecordPassedOver, "FAM without a usable identifier", 14},
  };
  std::vector<std::tuple<K, std::string, int>> expected, seen;
  for (const Shown& e : errors) {
    EXPECT_NE(run.transcript().find(e.screen), std::string::npos) << e.screen;
    expected.emplace_back(e.kind, e.what, e.line);
  }
  for (const ImportReport::Entry& e : run.conversion().report.entries()) {
    seen.emplace_back(e.kind, e.what, e.line);
  }
  // The report is compared as a whole and in order, so an extra entry fails the test; the screen
  // texts above are only searched for.
  EXPECT_EQ(seen, expected);
}

// "@@" stands for "@" in text; a value that holds one is text, so it links
// nothing, and the screen shows the line as the file writes it.
TEST(Import21, AnEscapedAtSignIsNoPointer) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(
      {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMS @@F1@", "1 FAMC @@F1@", "0 @F1@ FAM", "0 TRLR"})));
  // F1 is named by no one, since both references are text. It gets no marriage number, and so no
  // placeholder spouses are added to the one person.
  ASSERT_EQ(run.Names().size(), 1u);
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 1), "  ");
  EXPECT_EQ(run.NameField(1, NameRecord::parents_marriage), "  ");
  EXPECT_NE(run.transcript().find("ERROR IN   1 FAMS    LINE\n1 FAMS @@F1@\n"), std::string::npos);
  EXPECT_NE(run.transcript().find("ERROR IN   1 FAMC   LINE\n1 FAMC @@F1@\n"), std::string::npos);
}

// A missing trailer reads as "0 TRLR", which is no sibling reference either.
TEST(Import21, ASiblingLineWithoutIdentifierStopsTheImport) {
  const std::vector<std::string> files[] = {
      {"0 @I1@ INDI", "1 SIBL", "1 SEX M", "0 TRLR"},
      {"0 @I1@ INDI", "1 SIBL", "0 TRLR"},
      {"0 @I1@ INDI", "1 SIBL"},
  };
  for (const std::vector<std::string>& lines : files) {
    SCOPED_TRACE(lines.back());
    Paf21Run run;
    std::optional<ProgramEnd> end = run.Import(test::Gedcom(lines));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, ExitStatus::kFailed);
    EXPECT_EQ(end->message, "ERROR SIBL");
    EXPECT_TRUE(run.transcript().ends_with("new num is  1 \n"));  // the report starts a row
    // The number of person 1 had been shown, but its record was still being read when the import
    // stopped, so nothing was written.
    EXPECT_EQ(run.Names().size(), 0u);
  }
}

TEST(Import21, ReadErrorsAndRecordNumbersPast32767EndTheImportWithAReport) {
  Paf21Run unreadable;
  std::optional<ProgramEnd> end = unreadable.ImportFile("/proc/self/mem");  // reads fail (EIO)
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_TRUE(end->message.starts_with("Error reading GEDCOM file /proc/self/mem: "))
      << end->message;

  Paf21Run full;
  WriteFile(full.dir() / "IN.GED",
            test::Gedcom({"0 @I1@ INDI", "1 NAME Last /One/", "0 @I2@ INDI", "0 TRLR"}));
  // The first individual takes 32767, the highest record number. The second would need 32768 and
  // ends the import.
  end = full.ImportFile(full.dir() / "IN.GED", 1, kMaxRecordNumber);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_NE(end->message.find("32767 people"), std::string::npos) << end->message;
  // A record is stored at the place its number gives, so writing number 32767 makes the file that
  // many records long although one person was imported.
  EXPECT_EQ(full.Names().size(), static_cast<size_t>(kMaxRecordNumber));
  EXPECT_EQ(full.NameField(kMaxRecordNumber, NameRecord::name), Padded("Last One", 40));
}

TEST(Import21, AHeaderAndTrailerAloneStillCheckTheOldMarriages) {
  Paf21Run run;
  WriteFile(run.dir() / "MARRFILE.DT4", std::string(Record::Marriage(1)));
  ASSERT_FALSE(run.Import(test::Gedcom({"0 HEAD", "1 SOUR PAF", "0 TRLR"})));
  // Old marriage 1 has neither spouse, and the check that follows the import adds both, although
  // the file itself brought no records.
  EXPECT_EQ(run.Names(), (Records{Placeholder(1, "M", 1), Placeholder(2, "F", 1)}));
}

// --- Identifiers of any form, pointers to nothing, shared notes ---

std::string Import21Fixture(std::string_view name) {
  return ReadFile(std::string(RW_TEST_DATA "/import21/") + std::string(name));
}

// The stored name of person n, "-" for none.
std::string StoredName(const Records& names, int n) {
  // 0 is the normal way to say no one and gives "-". A number outside the file would be a broken
  // link and gives "<no record>", so the two can be told apart in a failure.
  if (n < 1 || static_cast<size_t>(n) > names.size()) return n == 0 ? "-" : "<no record>";
  return std::string(TrimRight(test::FieldOf(names[static_cast<size_t>(n - 1)], NameRecord::name)));
}

// Every stored person as "name of husband + wife", by the names stored.
std::vector<std::string> StoredPeople(const Paf21Run& run) {
  Records names = run.Names(), marriages = run.Marriages();
  std::vector<std::string> people;
  for (const std::string& person : names) {
    std::string text(TrimRight(test::FieldOf(person, NameRecord::name)));
    int m = test::Num2Of(person, NameRecord::parents_marriage);
    // A person is written as "Ann Smith of John Smith + Jane Doe". Without parents the name stands
    // alone, and a link to a marriage that is not in the file shows as its number, so that it is
    // not mistaken for having no parents.
    if (m >= 1 && static_cast<size_t>(m) <= marriages.size()) {
      const std::string& parents = marriages[static_cast<size_t>(m - 1)];
      text += " of " + StoredName(names, test::Num2Of(parents, MarriageRecord::husband)) + " + " +
              StoredName(names, test::Num2Of(parents, MarriageRecord::wife));
    } else if (m != 0) {
      text += " of marriage " + std::to_string(m);
    }
    people.push_back(text);
  }
  return people;
}

// Every stored marriage as "husband + wife: child child", by the names stored.
std::vector<std::string> StoredFamilies(const Paf21Run& run) {
  Records names = run.Names();
  std::vector<std::string> families;
  for (const std::string& marriage : run.Marriages()) {
    std::string text = StoredName(names, test::Num2Of(marriage, MarriageRecord::husband)) + " + " +
                       StoredName(names, test::Num2Of(marriage, MarriageRecord::wife)) + ":";
    // Blank slots are skipped, so a gap among the children does not show here; tests that care
    // about the slot read the field itself. A cleared record comes out as "- + -:".
    for (int slot = 1; slot <= 24; ++slot) {
      int child = test::Num2Of(marriage, MarriageRecord::children, slot);
      if (child != 0) text += " " + StoredName(names, child);
    }
    families.push_back(text);
  }
  return families;
}

using ReportLine = std::tuple<ImportReport::Kind, std::string, int>;

// The report's entries about records and references (not those about
// fields and tags inside a record).
std::vector<ReportLine> RecordReport(Paf21Run& run) {
  using K = ImportReport::Kind;
  // Takes the run by non-const reference because conversion() is not const. Entries such as cut
  // fields, later values and passed-over tags are left out, so a test can list the references it
  // is about without naming every other tag in its input.
  std::vector<ReportLine> lines;
  for (const ImportReport::Entry& e : run.conversion().report.entries()) {
    if (e.kind == K::kRecordPassedOver || e.kind == K::kNoIdentifier || e.kind == K::kVoidPointer ||
        e.kind == K::kNamedNoRecord || e.kind == K::kRecordReplaced || e.kind == K::kNoLevel) {
      lines.emplace_back(e.kind, e.what, e.line);
    }
  }
  return lines;
}

// Any text between the "@" signs is an identifier, and the tag says what
// the record is; what cannot be an identifier is passed over and reported.
TEST(Import21Identifiers, EveryFormNamesItsOwnRecord) {
  using K = ImportReport::Kind;
  // Dropping the first character and adding a "6" below gives an identifier of the same 10,000
  // characters that differs from this one at the very end.
  const std::string seven(10000, '7'), eight(10000, '8');
  struct Case {
    const char* what;
    std::string gedcom;
    std::vector<std::string> people;
    std::vector<std::string> families;
    std::vector<ReportLine> report;
  };
  // Marriages are numbered by the first mention of a family, so F7, named but without a record,
  // follows F1 as a cleared record "- + -:". Entries found while reading come first in the report.
  // What was named without a record can be known only at the end, so it follows, individuals
  // before families, each at the line that named it first: I8 at 7, I9 at 13 and F7 at 5. The
  // empty line among those without a level number is not reported.
  const Case cases[] = {
      {"numbers, one character, any first letter",
       Import21Fixture("identifiers.ged"),
       {"Two Number", "One Number", "Under Score of Two Number + One Number",
        "Letter Only of Eye One + Ex One", "Eye One", "Ex One",
        "Eff Letter of Letter Only + Under Score"},
       {"Two Number + One Number: Under Score", "Letter Only + Under Score: Eff Letter",
        "Eye One + Ex One: Letter Only"},
       {}},
      {"a file whose only individual is @2@",
       test::Gedcom({"0 HEAD", "0 @2@ INDI", "1 NAME Solo /Two/", "0 TRLR"}),
       {"Solo Two"},
       {},
       {}},
      {"10,000 characters, apart by the last",
       test::Gedcom({"0 HEAD", "0 @" + seven + "@ INDI", "1 NAME Long /Seven/",
                     "1 FAMS @" + eight + "@", "0 @" + seven.substr(1) + "6@ INDI",
                     "1 NAME Long /Six/", "1 FAMS @" + eight + "@", "0 @" + eight + "@ FAM",
                     "1 HUSB @" + seven + "@", "1 WIFE @" + seven.substr(1) + "6@", "0 TRLR"}),
       {"Long Seven", "Long Six"},
       {"Long Seven + Long Six:"},
       {}},
      {"no identifier, or none that can be read",
       test::Gedcom({"0 HEAD", "0 @@@@@ INDI", "1 NAME Not /Stored/", "0 INDI",
                     "1 NAME No /Identifier/", "0 @I1@ INDI", "1 NAME Only /One/", "1 FAMS @@@@@",
                     "1 FAMC @I", "0 FAM", "1 HUSB @I1@", "0 TRLR"}),
       {"Only One"},
       {},
       {{K::kRecordPassedOver, "INDI without a usable identifier", 2},
        {K::kRecordPassedOver, "INDI without an identifier", 4},
        {K::kNoIdentifier, "INDI FAMS", 8},
        {K::kNoIdentifier, "INDI FAMC", 9},
        {K::kRecordPassedOver, "FAM without an identifier", 10}}},
      {"lines without a level number, records after the trailer",
       test::Gedcom({"\xEF\xBB\xBF"
                     "0 HEAD",
                     "garbage", "0 @I1@ INDI", "1 NOTE first part", "second part", "  1 SEX M", "",
                     "0 TRLR", "0 @I2@ INDI", "1 NAME After /Trailer/", "0 @N1@ NOTE x"}),
       {"-----"},
       {},
       {{K::kNoLevel, "HEAD", 2},
        {K::kNoLevel, "INDI", 5},
        {K::kNoLevel, "INDI", 6},
        {K::kRecordPassedOver, "INDI after 0 TRLR", 9},
        {K::kRecordPassedOver, "NOTE", 11}}},
      {"named but without a record, and a record twice",
       test::Gedcom({"0 HEAD", "0 @I1@ INDI", "1 NAME First /Copy/", "1 FAMS @F1@", "1 FAMS @F7@",
                     "1 SIBL", "2 @I8@", "0 @I1@ INDI", "1 NAME Second /Copy/", "1 FAMS @F1@",
                     "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I9@", "0 @F1@ FAM", "1 HUSB @I1@",
                     "0 TRLR"}),
       {"Second Copy", "*Unknown"},
       {"Second Copy + *Unknown:", "- + -:"},
       {{K::kRecordReplaced, "INDI", 8},
        {K::kRecordReplaced, "FAM", 14},
        {K::kNamedNoRecord, "INDI", 7},
        {K::kNamedNoRecord, "INDI", 13},
        {K::kNamedNoRecord, "FAM", 5}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Paf21Run run;
    ASSERT_FALSE(run.Import(k.gedcom));
    EXPECT_EQ(StoredPeople(run), k.people);
    EXPECT_EQ(StoredFamilies(run), k.families);
    // Compared in order, so the sequence in which the import adds its entries is part of what is
    // tested.
    EXPECT_EQ(RecordReport(run), k.report);
  }
}

// "@VOID@" names nothing wherever it stands: no family, parents, spouse,
// child or note, no number, no record; it does not replace a real pointer
// before it or hide one after it. Each one is in the report.
TEST(Import21Identifiers, VoidPointsNowhereInEveryPosition) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(Import21Fixture("void_pointers.ged")));
  // A family left with void spouses is treated like one without HUSB and WIFE lines: the check
  // adds both placeholders, here persons 4 and 5, which become John Smith's parents.
  EXPECT_EQ(StoredPeople(run), (std::vector<std::string>{
                                   "John Smith of *Unknown + *Unknown", "Jane Doe",
                                   "Ann Smith of John Smith + Jane Doe", "*Unknown", "*Unknown"}));
  EXPECT_EQ(StoredFamilies(run), (std::vector<std::string>{"John Smith + Jane Doe: Ann Smith",
                                                           "*Unknown + *Unknown: John Smith"}));
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 1), EncodeNum2(1));
  // A void FAMS takes no slot, so the real family stands in slot 1 and slot 2 stays blank.
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 2), "  ");
  EXPECT_TRUE(run.Messages().empty());
  using K = ImportReport::Kind;
  EXPECT_EQ(RecordReport(run), (std::vector<ReportLine>{
                                   {K::kVoidPointer, "INDI FAMC", 6},
                                   {K::kVoidPointer, "INDI FAMS", 8},
                                   {K::kVoidPointer, "INDI NOTE", 11},
                                   {K::kVoidPointer, "INDI SNOTE", 12},
                                   {K::kVoidPointer, "INDI SIBL", 14},
                                   {K::kRecordPassedOver, "INDI @VOID@", 21},
                                   {K::kVoidPointer, "FAM WIFE", 27},
                                   {K::kVoidPointer, "FAM CHIL", 28},
                                   {K::kVoidPointer, "FAM HUSB", 31},
                                   {K::kVoidPointer, "FAM WIFE", 32},
                                   {K::kRecordPassedOver, "FAM @VOID@", 34},
                               }));
  // The dialogue shows the forbidden record's line as it shows any record it cannot read.
  EXPECT_NE(run.transcript().find(
                "ERROR IN   0 INDI   LINE - the record is passed over\n0 @VOID@ INDI\n\n<PAUSE 2>"),
            std::string::npos);
}

// The note lines stored for each person, in order.
std::vector<std::vector<std::string>> StoredNotes(const Paf21Run& run) {
  // One list for each stored person, so a person without notes shows up as an empty list and not
  // as a gap.
  std::vector<std::vector<std::string>> notes(run.Names().size());
  for (const std::string& message : run.Messages()) {
    // The owner is stored as text and std::stoul skips blanks in front of it. A message whose
    // owner is no stored person is left out, which keeps the index inside the vector.
    size_t owner = std::stoul(std::string(test::FieldOf(message, MessageRecord::owner)));
    if (owner >= 1 && owner <= notes.size()) {
      notes[owner - 1].emplace_back(TrimRight(test::FieldOf(message, MessageRecord::text)));
    }
  }
  return notes;
}

// A GEDCOM 7 shared note is stored under each person that names it, as a
// note record is; one named by no one, or holding only a pointer, is a
// record passed over; one that names itself ends.
TEST(Import21Identifiers, SharedNotesAreStoredAsNoteRecordsAre) {
  using K = ImportReport::Kind;
  const std::string shared = Import21Fixture("shared_notes.ged");
  const std::vector<std::string> emigrated = {"The family emigrated",
                                              "from Bergen in 1850. Or so they said."};
  // The second person has the shared lines and one more of its own, which shows that the shared
  // text is stored again for each person that names it.
  std::vector<std::string> with_own = emigrated;
  with_own.emplace_back("Refers to itself");
  Paf21Run run;
  ASSERT_FALSE(run.Import(shared));
  EXPECT_EQ(StoredNotes(run), (std::vector<std::vector<std::string>>{emigrated, with_own}));
  EXPECT_EQ(RecordReport(run), (std::vector<ReportLine>{{K::kNamedNoRecord, "SNOTE", 11},
                                                        {K::kRecordPassedOver, "SNOTE", 16},
                                                        {K::kRecordPassedOver, "SNOTE", 17}}));
  // The same file with NOTE records in place of SNOTE stores the same.
  std::string as_notes = shared;
  for (size_t at = as_notes.find("SNOTE"); at != std::string::npos;
       at = as_notes.find("SNOTE", at)) {
    as_notes.erase(at, 1);
  }
  Paf21Run notes;
  ASSERT_FALSE(notes.Import(as_notes));
  EXPECT_EQ(notes.Messages(), run.Messages());
  EXPECT_EQ(RecordReport(notes), (std::vector<ReportLine>{{K::kNamedNoRecord, "NOTE", 11},
                                                          {K::kRecordPassedOver, "NOTE", 16},
                                                          {K::kRecordPassedOver, "NOTE", 17}}));
  // Note records no reference can name; the first of two with one identifier is the one named.
  Paf21Run unnamed;
  ASSERT_FALSE(unnamed.Import(test::Gedcom(
      {"0 HEAD", "0 @VOID@ SNOTE Void", "0 SNOTE Without", "0 @@ NOTE Unreadable",
       "0 @N1@ SNOTE First", "0 @N1@ NOTE Second", "0 @I1@ INDI", "1 NOTE @N1@", "0 TRLR"})));
  EXPECT_EQ(StoredNotes(unnamed), (std::vector<std::vector<std::string>>{{"First"}}));
  EXPECT_EQ(
      RecordReport(unnamed),
      (std::vector<ReportLine>{{K::kRecordPassedOver, "SNOTE @VOID@", 2},
                               {K::kRecordPassedOver, "SNOTE without an identifier", 3},
                               {K::kRecordPassedOver, "NOTE without a usable identifier", 4},
                               {K::kRecordPassedOver, "NOTE of an identifier used before", 6}}));
}

// --- Line ends and bytes, from the project's own small files ---

std::string LinesFixture(std::string_view name) {
  // Gives the path and not the text, unlike Import21Fixture, because these files are imported
  // where they are.
  return std::string(RW_TEST_DATA "/lines/") + std::string(name);
}

// CR LF, LF and CR alone all end a line: one file in each form gives one database.
TEST(Import21Lines, EveryLineEndGivesTheSameDatabase) {
  Paf21Run crlf;
  ASSERT_FALSE(crlf.ImportFile(LinesFixture("paf21_crlf.ged")));
  ASSERT_EQ(crlf.Names().size(), 1u);
  EXPECT_EQ(crlf.NameField(1, NameRecord::name), Padded("Ada Lovelace", 40));
  EXPECT_EQ(crlf.NameField(1, NameRecord::sex), "F");
  EXPECT_EQ(crlf.Messages(), Records{Record::Message(1, 1, "Wrote the first program.")});
  // The CR LF run above was checked against written values, so it can serve as the measure for the
  // other two forms.
  for (const char* file : {"paf21_lf.ged", "paf21_cr.ged"}) {
    SCOPED_TRACE(file);
    Paf21Run run;
    ASSERT_FALSE(run.ImportFile(LinesFixture(file)));
    EXPECT_EQ(run.Names(), crlf.Names());
    EXPECT_EQ(run.Marriages(), crlf.Marriages());
    EXPECT_EQ(run.Messages(), crlf.Messages());
  }
}

// Bytes past 127 are kept as they are, whatever the file says its character
// set is, and a byte-order mark before "0 HEAD" does no harm.
// Text reaches the database in its DOS code page (437), whatever set the file
// says it is in, and a note line too long for one message record is wrapped
// at its blanks, none of them lost.
TEST(Import21Lines, TextIsTurnedIntoTheCodePageAndLongNotesAreWrapped) {
  struct Case {
    const char* file;
    std::string name;
    std::vector<std::string> notes;
  };
  // Builds "word01 word02 ... word42": six characters a word and a blank between them, 293 in all.
  std::string words;
  for (int i = 1; i <= 42; ++i) {
    words += (i > 1 ? " word" : "word") + std::string(i < 10 ? "0" : "") + std::to_string(i);
  }
  // Eleven words take 76 characters and a twelfth would make 83, too many for 78, so the line
  // breaks there. The blank goes to the front of the next piece, which makes the middle pieces 77
  // long and leaves 63 for the last nine words. The literals are split before "ez" because a hex
  // escape goes on through every hex digit that follows, and "e" is one.
  const Case cases[] = {
      {"bom_utf8.ged",
       "Jos\x82 N\xA3\xA4"
       "ez",
       {"Born in M\xA0laga."}},
      {"ansel.ged", "Ren\x82 M\x81ller", {"Lived in K\x94ln."}},
      {"long_line.ged",
       "Tom Long",
       {words.substr(0, 76), words.substr(76, 77), words.substr(153, 77), words.substr(230)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    Paf21Run run;
    ASSERT_FALSE(run.ImportFile(LinesFixture(k.file)));
    ASSERT_EQ(run.Names().size(), 1u);
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded(k.name, 40));
    Records notes;
    for (size_t i = 0; i < k.notes.size(); ++i) {
      notes.push_back(Record::Message(static_cast<int>(i) + 1, 1, k.notes[i]));
    }
    EXPECT_EQ(run.Messages(), notes);
  }
  // The stored pieces, put back together, are the note as written.
  Paf21Run run;
  ASSERT_FALSE(run.ImportFile(LinesFixture("long_line.ged")));
  std::string joined;
  for (const std::string& message : run.Messages()) {
    // Trimming the padding loses no blank of the note, since a break puts the blank at the start
    // of the next piece and not at the end of this one. Plain joining therefore gives the text
    // back.
    joined += TrimRight(test::FieldOf(message, MessageRecord::text));
  }
  EXPECT_EQ(joined, words);
}

// Every real file imports without a fault: each of its individual records
// becomes a person, and every marriage it writes names its people.
// Individual records whose first "1 BIRT" has a "2 DATE" line, counted
// straight from the file.
size_t DatedFirstBirths(const std::string& path) {
  TextReader in;
  std::string error, line;
  EXPECT_TRUE(in.Open(path, error)) << error;
  size_t dated = 0;
  // kPerson is an individual record before its first birth, kFirstBirth the lines of that birth,
  // and kPastBirth the rest of the record. kOther stands for records that are not individuals.
  enum { kOther, kPerson, kFirstBirth, kPastBirth } at = kOther;
  bool counted = false;
  while (in.ReadLine(line)) {
    if (line.starts_with("0 ")) {
      at = line.find("@ INDI") != std::string::npos ? kPerson : kOther;
      counted = false;
    } else if (line.starts_with("1 ") && at != kOther) {
      // Once the first birth is over, the state stays at kPastBirth until the next level 0 line,
      // so a second "1 BIRT" cannot count. A level 1 line other than BIRT before the first birth
      // leaves the state at kPerson.
      at = at == kPerson && line.starts_with("1 BIRT") ? kFirstBirth
           : at == kFirstBirth || at == kPastBirth     ? kPastBirth
                                                       : kPerson;
    } else if (at == kFirstBirth && line.starts_with("2 DATE ") && !counted) {
      // Counted once for a record, even if its first birth has several DATE lines, because the
      // result is compared with a number of persons.
      ++dated;
      counted = true;
    }
  }
  return dated;
}

TEST(Import21Samples, EveryRealFileImportsIntoAnEmptyDatabase) {
  RW_SAMPLES_OR_SKIP(folder);
  struct Sample {
    const char* file;
    size_t persons;  // individual records in the file
  };
  const Sample samples[] = {{"sample.ged", 42},     {"TGC551.ged", 15},   {"TGC551LF.ged", 15},
                            {"TGC55C.ged", 15},     {"TGC55CLF.ged", 15}, {"royal92.ged", 3010},
                            {"pres2020.ged", 2322}, {"Queen.ged", 4683}};
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    Paf21Run run;
    std::optional<ProgramEnd> end = run.ImportFile(folder + "/" + s.file);
    // The message is read only when the assertion fails, which is when end holds a value, so the
    // access to an empty optional does not happen.
    ASSERT_FALSE(end) << end->message;
    Records names = run.Names();
    size_t placeholders = 0;
    // The name starts at byte 5, after the person number of five characters. compare gives 0 for
    // equal text, so the sum counts the persons added by the marriage check.
    for (const std::string& r : names) placeholders += r.compare(5, 8, "*Unknown") == 0;
    EXPECT_EQ(names.size() - placeholders, s.persons);
    // Every person keeps a name, and every first birth with a date its date.
    size_t dated = 0;
    for (const std::string& r : names) {
      EXPECT_FALSE(IsBlankText(test::FieldOf(r, NameRecord::name)));
      dated += !IsBlankText(test::FieldOf(r, NameRecord::birth_date));
    }
    // The two counts come by separate ways, one from the stored birth dates and one from the
    // file's lines, so a date lost during the import shows as a difference.
    EXPECT_EQ(dated, DatedFirstBirths(folder + "/" + s.file)) << s.file;
    Records marriages = run.Marriages();
    EXPECT_GT(marriages.size(), 0u);
    for (size_t m = 0; m < marriages.size(); ++m) {
      // The table is indexed by marriage number from 1 while the records are counted from 0, hence
      // m + 1.
      ASSERT_TRUE(run.tables().marriage_written[m + 1]) << m + 1;
      // A family named but never given keeps its number by a cleared record.
      if (marriages[m] == std::string(Record::Marriage(static_cast<int>(m + 1)))) continue;
      for (Field f : {MarriageRecord::husband, MarriageRecord::wife}) {
        // After the check a marriage that had a family record has both spouses, real or
        // placeholder, so 0 is not accepted here.
        int spouse = test::Num2Of(marriages[m], f);
        EXPECT_TRUE(spouse >= 1 && static_cast<size_t>(spouse) <= names.size()) << m + 1;
      }
    }
  }
}

// The test files published with GEDCOM 7: every individual record with an
// identifier becomes a person, every family record a marriage (none for
// "@VOID@"), and in maximal70.ged the first person's "1 FAMC @VOID@" lines
// leave the parents of its later "1 FAMC @F2@", a family of that one child.
TEST(Import21Samples, EveryGedcom7TestFileKeepsItsPeopleAndFamilies) {
  RW_SAMPLES_OR_SKIP(samples);
  const std::string folder = samples + "/gedcom7";
  if (!std::filesystem::is_directory(folder)) {
    GTEST_SKIP() << "no GEDCOM 7 test files: the folder " << folder << " is missing";
  }
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".ged") files.push_back(entry.path().string());
  }
  // The order in which a directory is listed is unspecified; sorting makes runs and their messages
  // repeatable.
  std::sort(files.begin(), files.end());
  // Without this check a folder that holds no .ged file would let the test succeed without an
  // import.
  ASSERT_FALSE(files.empty());
  bool maximal_seen = false;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // Records counted straight from the file: "0 @X@ INDI" and "0 @X@ FAM", X not VOID.
    size_t individuals = 0, families = 0;
    {
      TextReader in;
      std::string error, line;
      ASSERT_TRUE(in.Open(file, error)) << error;
      while (in.ReadLine(line)) {
        if (!line.starts_with("0 @") || line.starts_with("0 @VOID@")) continue;
        // Position 3 is the first character after "0 @". Finding the closing sign right there
        // means an empty identifier, which the import passes over, so it is not counted either.
        size_t close = line.find('@', 3);
        if (close == std::string::npos || close == 3) continue;
        std::string_view tag = std::string_view(line).substr(close + 1);
        // The tag has to end with the line or at a blank, so a longer tag that begins with the
        // same letters does not count. The comparison adds 1 or 0.
        individuals += tag == " INDI" || tag.starts_with(" INDI ");
        families += tag == " FAM" || tag.starts_with(" FAM ");
      }
    }
    Paf21Run run;
    std::optional<ProgramEnd> end = run.ImportFile(file);
    ASSERT_FALSE(end) << end->message;
    Records names = run.Names();
    size_t placeholders = 0;
    for (const std::string& r : names) placeholders += r.compare(5, 8, "*Unknown") == 0;
    EXPECT_EQ(names.size() - placeholders, individuals);
    // The marriage check adds persons but no marriages, so these two numbers can be compared
    // directly, while the persons need the placeholders taken off.
    EXPECT_EQ(run.Marriages().size(), families);
    if (!file.ends_with("/maximal70.ged")) continue;
    maximal_seen = true;
    ASSERT_FALSE(names.empty());
    int parents = test::Num2Of(names[0], NameRecord::parents_marriage);
    ASSERT_GE(parents, 1);
    EXPECT_EQ(run.MarriageField(parents, MarriageRecord::children, 1), EncodeNum2(1));
    // The second slot is blank, so the family has the one child. Its husband is the added
    // "*Unknown", since the file gives the family no usable one.
    EXPECT_EQ(run.MarriageField(parents, MarriageRecord::children, 2), "  ");
    EXPECT_EQ(StoredName(names, test::Num2Of(run.Marriages()[static_cast<size_t>(parents - 1)],
                                             MarriageRecord::husband)),
              "*Unknown");
  }
  // The checks for maximal70.ged sit inside the loop and would be passed over unnoticed if the
  // file were missing.
  EXPECT_TRUE(maximal_seen) << "maximal70.ged is not in " << folder;
}

// --- The real program ---

// Answers for an import of name in dir: menu A, continue C, database path,
// GEDCOM name, message text path (current directory), PAF 2.1, title
// placement 1, ready Y.
std::string ImportAnswers(const TempDir& dir, const std::string& name) {
  // The "/" between dir and name binds tighter than "+", so it makes the path of the GEDCOM file
  // first. The empty line after the name is the answer for the message text path.
  return "A\nC\n" + dir.path() + "/\n" + dir / name + "\n\n1\n1\nY\n";
}

TEST(Import21Program, APipedImportWritesTheFixtureAndTheAlphaFile) {
  TempDir dir;
  WriteFile(dir / "IN.GED", FixtureText());
  test::RunResult result = test::RunBinary({RW_BINARY}, ImportAnswers(dir, "IN.GED"), dir.path());
  EXPECT_EQ(result.status, 0) << result.output;
  // The program itself writes a carriage return where the scripted console notes <COL 1>, so this
  // is the start of the same person row that the transcript test spells out in full.
  EXPECT_NE(result.output.find("Writing to Rootwell NAME file\n\n\r1 "), std::string::npos);
  EXPECT_NE(result.output.find("\r 2 Adding person number 5 as a wife\n"), std::string::npos);
  FixtureRecords want = FixtureExpected(Start{}, 5);
  want.names.push_back(Placeholder(5, "F", 2));
  EXPECT_EQ(ReadRecords(dir / "FAMLFILE.DT4", NameRecord::kLength), want.names);
  EXPECT_EQ(ReadRecords(dir / "MARRFILE.DT4", MarriageRecord::kLength), want.marriages);
  // The alpha file gets one record for each person, the placeholder wife included, which makes
  // five.
  EXPECT_EQ(ReadFile(dir / "alphfile.DT4").size(), 5u * AlphaRecord::kLength);
}

TEST(Import21Program, ImportThenExportGivesTheExpectedGedcom) {
  TempDir dir;
  WriteFile(dir / "IN.GED", FixtureText());
  ASSERT_EQ(test::RunBinary({RW_BINARY}, ImportAnswers(dir, "IN.GED"), dir.path()).status, 0);
  test::RunResult exported =
      test::RunBinary({RW_BINARY}, "C\nC\n" + dir.path() + "/\nOUT.GED\nY\n", dir.path());
  ASSERT_EQ(exported.status, 0) << exported.output;
  std::string gedcom = ReadFile(dir / "OUT.GED");
  // The first DATE at level 1 is the one the export writes for the current day. It is replaced up
  // to its CR LF, so the rest can be compared with a fixed file.
  size_t date = gedcom.find("1 DATE ");
  ASSERT_NE(date, std::string::npos);
  gedcom.replace(date, gedcom.find("\r\n", date) - date, "1 DATE <today>");
  EXPECT_EQ(gedcom, ReadFile(RW_TEST_DATA "/import21/family_export.ged"));
}

// --- Files of today's programs ---

// A GEDCOM file of one header line, the given lines and the trailer.
std::string Modern(const std::vector<std::string>& lines) {
  std::vector<std::string> all = {"0 HEAD", "1 CHAR UTF-8"};
  all.insert(all.end(), lines.begin(), lines.end());
  all.push_back("0 TRLR");
  return test::Gedcom(all);
}

// Identifiers are compared whole: long ones that share their first eight
// characters are different people.
TEST(Import21Modern, LongIdentifiersStayApart) {
  std::vector<std::string> lines;
  for (int i = 0; i < 50; ++i) {
    std::string id = "@I1022334345" + std::to_string(10 + i) + "@";
    lines.push_back("0 " + id + " INDI");
    lines.push_back("1 NAME Person" + std::to_string(i) + " /Long/");
  }
  // Each person takes two lines, so the first insertion goes after the name of person 1. It moves
  // the rest down by one, which puts the places for persons 2 and 3 at 5 and 8.
  lines.insert(lines.begin() + 2, "1 FAMS @F1234_567810@");
  lines.insert(lines.begin() + 5, "1 FAMS @F1234_567810@");
  lines.insert(lines.begin() + 8, "1 FAMC @F1234_567811@");
  for (const char* l :
       {"0 @F1234_567810@ FAM", "1 HUSB @I102233434510@", "1 WIFE @I102233434511@",
        "0 @F1234_567811@ FAM", "1 HUSB @I102233434511@", "1 CHIL @I102233434512@"}) {
    lines.push_back(l);
  }
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern(lines)));
  // Fifty persons and one placeholder. If identifiers were cut to eight characters, they would all
  // fall together into one person.
  ASSERT_EQ(run.Names().size(), 51u);  // and the placeholder wife of the second family
  EXPECT_EQ(run.NameField(50, NameRecord::name), Padded("Person49 Long", 40));
  ASSERT_EQ(run.Marriages().size(), 2u);
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::husband), EncodeNum2(1));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::wife), EncodeNum2(2));
  EXPECT_EQ(run.MarriageField(2, MarriageRecord::husband), EncodeNum2(2));
  EXPECT_EQ(run.MarriageField(2, MarriageRecord::children), EncodeNum2(3));
  EXPECT_EQ(run.NameField(3, NameRecord::parents_marriage), EncodeNum2(2));
}

// An event's date and place are taken wherever they stand among its lines;
// deeper structures (a source with its own date) are passed over.
TEST(Import21Modern, EventDetailsBeforeTheDateAreNoEnd) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(
      Modern({"0 @I1@ INDI", "1 NAME Ann /Early/", "1 BIRT", "2 TYPE natural", "2 _UID 1234",
              "2 SOUR @S1@", "3 PAGE 12", "3 DATE 1 JAN 2000", "2 DATE 4 MAY 1954", "2 RIN 7",
              "2 PLAC Leeds", "3 MAP", "4 LATI N53.8", "1 DEAT Y", "2 PLAC York", "1 SEX F"})));
  // The date comes from the level 2 line, although a source with a date at level 3 stands before
  // it. The day "4" is stored with a blank in front. The "Y" after DEAT is not taken for a date,
  // so the death date stays blank while its place is kept.
  EXPECT_EQ(run.NameField(1, NameRecord::birth_date), Padded(" 4 MAY 1954", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::death_date), Padded("", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::sex), "F");
  EXPECT_EQ(run.Locations(),
            (Records{Record::Location(1, 1, "Leeds", 1), Record::Location(2, 1, "York", 3)}));
}

// The first of each value is the preferred one; later ones are passed over,
// their places too. A later FAMC still numbers its family.
TEST(Import21Modern, TheFirstValueIsStored) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern({"0 @I1@ INDI",
                                  "1 NAME Mary /Birth/",
                                  "1 NAME Mary /Married/",
                                  "2 TYPE married",
                                  "1 SEX F",
                                  "1 SEX M",
                                  "1 OCCU Weaver",
                                  "1 OCCU Spinner",
                                  "1 REFN 17",
                                  "1 REFN 18",
                                  "1 BIRT",
                                  "2 DATE 1 MAY 1900",
                                  "2 PLAC Leeds",
                                  "1 BIRT",
                                  "2 DATE 2 MAY 1900",
                                  "2 PLAC Hull",
                                  "1 FAMC @F1@",
                                  "1 FAMC @F2@",
                                  "0 @F1@ FAM",
                                  "1 MARR",
                                  "2 DATE 1880",
                                  "1 MARR",
                                  "2 DATE 1881",
                                  "2 PLAC Ripon",
                                  "0 @F2@ FAM",
                                  "1 CHIL @I1@"})));
  EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("Mary Birth", 40));
  EXPECT_EQ(run.NameField(1, NameRecord::sex), "F");
  EXPECT_EQ(run.NameField(1, NameRecord::occupation), Padded("Weaver", 25));
  EXPECT_EQ(run.NameField(1, NameRecord::ref), Padded("17", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::birth_date), Padded(" 1 MAY 1900", 15));
  EXPECT_EQ(run.NameField(1, NameRecord::parents_marriage), EncodeNum2(1));
  // Just the place of the first birth is stored: Hull belongs to a later BIRT and Ripon to a later
  // MARR, and neither uses up a location number.
  EXPECT_EQ(run.Locations(), (Records{Record::Location(1, 1, "Leeds", 1)}));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::marriage_date), Padded("1880", 15));
  // The person keeps F1 as its parents, yet F2 was numbered 2 by the later FAMC line, and its
  // record lists the person as a child.
  EXPECT_EQ(run.MarriageField(2, MarriageRecord::children), EncodeNum2(1));
}

// A name made of its parts, and a person without any name kept all the same.
TEST(Import21Modern, NamesFromTheirPartsOrAStandIn) {
  struct Case {
    std::vector<std::string> lines;
    const char* name;
  };
  // The parts GIVN and SURN are used only when the NAME line has no value. A name made of parts
  // gives way to a later NAME that has one, as "Ann Valued" shows, while a written value is not
  // changed by the parts under it. With neither value nor parts the person is stored as "-----".
  const Case cases[] = {
      {{"1 NAME", "2 GIVN John Paul", "2 SURN Smith"}, "John Paul Smith"},
      {{"1 NAME", "2 SURN Smith"}, "_____ Smith"},
      {{"1 NAME", "2 GIVN Ann", "1 NAME Ann /Valued/"}, "Ann Valued"},
      {{"1 NAME Ann /Valued/", "2 GIVN Other", "2 SURN Parts"}, "Ann Valued"},
      {{"1 SEX M"}, "-----"},
      {{"1 NAME", "1 SEX M"}, "-----"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> lines = {"0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern(lines)));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded(k.name, 40));
  }
}

// Note lines as written: CONC joins without a break, CONT and CONC count only
// under a note, and a shared note record is stored under each person that
// names it.
TEST(Import21Modern, NotesAsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> notes;
  };
  // CONC adds no blank: "emig" and "rated" make one word, and in "1 CONC  text" the second blank
  // is part of the value. N2 is named before its record appears, so note records must be found
  // ahead of the persons that use them. Its own line is empty and is stored as an empty line
  // before "Later". The note that points to itself ends without storing text.
  const Case cases[] = {
      {"CONC joins",
       {"0 @I1@ INDI", "1 NOTE The family emig", "2 CONC rated from Bergen", "2 CONT in 1850."},
       {"The family emigrated from Bergen", "in 1850."}},
      {"CONT under an address is no note",
       {"0 @I1@ INDI", "1 ADDR 12 Main St", "2 CONT Springfield", "1 NOTE One", "1 RESI",
        "2 CONT not a note"},
       {"One"}},
      {"a shared note, before and after",
       {"0 @N1@ NOTE Shared", "1 CONC  text", "1 CONT second line", "1 SOUR @S1@", "0 @I1@ INDI",
        "1 NOTE @N1@", "1 NOTE Own", "0 @I2@ INDI", "1 NOTE @N2@", "0 @N2@ NOTE", "1 CONT Later"},
       {"Shared text", "second line", "Own", "", "Later"}},
      {"a missing or self-naming note record stores nothing",
       {"0 @I1@ INDI", "1 NOTE @N9@", "1 NOTE @N3@", "0 @N3@ NOTE @N3@"},
       {}},
      {"padding is no text: 77 characters and two blanks are one line",
       {"0 @I1@ INDI", "1 NOTE " + std::string(77, 'n') + "  ", "2 CONT m   "},
       {std::string(77, 'n'), "m"}},
      {"CONC joins across a deeper line passed over",
       {"0 @I1@ INDI", "1 NOTE The family emigrated", "2 SOUR @S1@", "3 PAGE 4",
        "2 CONC  from Bergen."},
       {"The family emigrated from Bergen."}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern(k.lines)));
    std::vector<std::string> texts;
    // Collects the lines of all persons in the order stored, so the shared note case lists those
    // of the first person and then those of the second.
    for (const std::string& message : run.Messages()) {
      texts.emplace_back(TrimRight(test::FieldOf(message, MessageRecord::text)));
    }
    EXPECT_EQ(texts, k.notes);
  }
}

// Lines of a message text file hold no padding: an exported note line of 78
// characters read back is the text without its blanks.
TEST(Import21Modern, TextFileLinesKeepNoPadding) {
  std::vector<std::string> lines = {"0 @I1@ INDI"};
  for (int i = 1; i <= 7; ++i) lines.push_back("2 CONT " + Padded("L" + std::to_string(i), 78));
  // The loop wrote L1 as a CONT; a note has to start with a NOTE line, so this one is replaced. L1
  // to L5 become messages, and the file then shows L6 and L7 without the blanks that filled them
  // to 78.
  lines[1] = "1 NOTE " + Padded("L1", 78);
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern(lines)));
  EXPECT_EQ(ReadFile(run.dir() / "F1N1.TXT"), "L6\r\nL7\r\n");
}

// A chain of 100,000 CONC lines goes through in bounded pieces of 78.
TEST(Import21Modern, AVeryLongConcChainIsWrapped) {
  std::vector<std::string> lines = {"0 @I1@ INDI", "1 NOTE start"};
  // Each line adds a blank and an "x", so with "start" the note is one line of 200,005 characters.
  // That is far more than the first text file takes in pieces of 78, so the second one is used
  // too.
  for (int i = 0; i < 100000; ++i) lines.push_back("2 CONC  x");
  Paf21Run run;
  ASSERT_FALSE(run.Import(Modern(lines)));
  EXPECT_EQ(run.Messages().size(), 7u);  // five note lines, then the two "$$" text files
  std::string first = ReadFile(run.dir() / "F1N1.TXT");
  EXPECT_NE(first.find(" x x x"), std::string::npos);
  EXPECT_FALSE(ReadFile(run.dir() / "F2N1.TXT").empty());
}

// The file's character set decides how its bytes are read; the database's
// code page (437 unless RWGEDCOM_CODEPAGE=850) how they are stored.
TEST(Import21Modern, CharacterSetsIntoTheCodePage) {
  struct Case {
    const char* what;
    std::string head;  // the header's CHAR line and a mark in front of the file
    std::string name;  // the NAME value as written
    const char* code_page;
    std::string stored;
  };
  // Characters the code page lacks lose their accents, so the name written with them is stored as
  // "oz stefan". Bytes that are not valid UTF-8 are read as 1252, and a set the import does not
  // know is copied byte for byte. A byte-order mark counts for more than the CHAR line. The same
  // page number 437 or 850 decides the stored byte, as the two UTF-8 cases with "Jos" show.
  const Case cases[] = {
      {"UTF-8", "1 CHAR UTF-8", "Jos\xC3\xA9 /\xC5\x81uk/", "437", "Jos\x82 Luk"},
      {"UTF-8 in 850", "1 CHAR UTF-8", "Jos\xC3\xA9 /\xC3\x98ye/", "850", "Jos\x82 \x9Dye"},
      {"accents the code page lacks", "1 CHAR UTF-8", "\xC5\x91z /\xC8\x99tefan/", "437",
       "oz stefan"},
      {"invalid UTF-8 reads as 1252", "1 CHAR UTF-8", "Ren\xE9 /X/", "437", "Ren\x82 X"},
      {"ANSI", "1 CHAR ANSI", "Ren\xE9 /X/", "437", "Ren\x82 X"},
      {"IBMPC copied", "1 CHAR IBMPC", "Ren\x82 /X/", "437", "Ren\x82 X"},
      {"unknown copied", "1 CHAR KLINGON", "Ren\xE9 /X/", "437", "Ren\xE9 X"},
      {"a mark wins over ANSEL",
       "\xEF\xBB\xBF"
       "1 CHAR ANSEL",
       "Jos\xC3\xA9 /X/", "437", "Jos\x82 X"},
      {"ANSEL", "1 CHAR ANSEL",
       "Ren\xE2"
       "e /M\xE8uller/",
       "437", "Ren\x82 M\x81ller"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::ScopedEnv page("RWGEDCOM_CODEPAGE", k.code_page);
    std::string mark, head = k.head;
    if (head.starts_with("\xEF\xBB\xBF")) {
      // The table keeps the mark together with the CHAR line, but in the file it must stand before
      // "0 HEAD". It is cut off here and put in front of the whole text below.
      mark = head.substr(0, 3);
      head = head.substr(3);
    }
    Paf21Run run;
    // ImportFile passes the code page in its options, so the page is set on the run as well as in
    // the environment.
    run.set_code_page(std::string(k.code_page) == "850" ? CodePage::k850 : CodePage::k437);
    ASSERT_FALSE(run.Import(
        mark + test::Gedcom({"0 HEAD", head, "0 @I1@ INDI", "1 NAME " + k.name, "0 TRLR"})));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded(k.stored, 40));
  }
}

// UTF-16 text as little- or big-endian units, after a byte-order mark.
std::string Utf16(std::u16string_view text, bool big_endian) {
  // Starts with the byte-order mark, FE FF for big-endian and FF FE for little-endian, then writes
  // the units one by one with their bytes in the same order. A surrogate pair would go out as its
  // two units, which is what UTF-16 asks for.
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// A UTF-16 file is read through UTF-8, shared notes and both passes too.
TEST(Import21Modern, Utf16FilesWithTheirMark) {
  const std::u16string text =
      u"0 HEAD\r\n1 CHAR UNICODE\r\n0 @I1@ INDI\r\n1 NAME Jos\u00e9 /\u0141uk/\r\n"
      u"1 FAMS @F1@\r\n1 NOTE @N1@\r\n0 @N1@ NOTE Caf\u00e9\r\n0 @F1@ FAM\r\n"
      u"1 HUSB @I1@\r\n0 TRLR\r\n";
  for (bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    Paf21Run run;
    ASSERT_FALSE(run.Import(Utf16(text, big_endian)));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("Jos\x82 Luk", 40));
    EXPECT_EQ(run.Messages(), Records{Record::Message(1, 1, "Caf\x82")});
    EXPECT_EQ(run.MarriageField(1, MarriageRecord::husband), EncodeNum2(1));
  }
  // Without a mark nothing tells UTF-16: the bytes find no record, and the import ends.
  Paf21Run run;
  // Leaves off the two bytes of the mark and keeps the text.
  ASSERT_FALSE(run.Import(Utf16(text, false).substr(2)));
  EXPECT_TRUE(run.Names().empty());
}

TEST(Import21Modern, DatesOfTodaysProgramsFitTheirField) {
  struct Case {
    const char* written;
    const char* stored;
  };
  // A range is shortened because "BET 1900 AND 1910" has 17 characters and the field 15;
  // "1900-1910" has nine. The calendar mark in front and the phrase in brackets are dropped. "ABT
  // 1900" fits and stays as it is written.
  const Case cases[] = {
      {"BET 1900 AND 1910", "1900-1910"},
      {"FROM 1900 TO 1910", "1900-1910"},
      {"@#DJULIAN@ 10 FEB 1710", "10 FEB 1710"},
      {"INT 1900 (about then)", "1900"},
      {"ABT 1900", "ABT 1900"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.written);
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern({"0 @I1@ INDI", "1 BIRT", std::string("2 DATE ") + k.written})));
    EXPECT_EQ(run.NameField(1, NameRecord::birth_date), Padded(k.stored, 15));
  }
}

// The import's report of what it did not carry: one of each kind, with the
// line of the file it stands on.
TEST(Import21Modern, TheReportTellsWhatWasNotCarried) {
  std::vector<std::string> lines = {
      "0 HEAD",
      "1 CHAR UTF-8",
      "0 @S1@ SOUR",
      "1 TITL Parish book",    // 3: record
      "0 @N1@ NOTE Nobody's",  // 5: note not referred to
      "0 @I1@ INDI",
      "1 NAME " + std::string(45, 'n'),  // 7: name cut
      "1 NAME Other /Name/",             // 8: later NAME
      "1 RESI",
      "2 PLAC Leeds",  // 9: INDI RESI
      "1 BIRT",
      "2 DATE 4 MAY 1900 or thereabouts",  // 12: date cut
      "2 PLAC " + std::string(60, 'p'),    // 13: place cut
      "1 OCCU " + std::string(30, 'o'),    // 14: occupation cut
      "1 REFN " + std::string(20, 'r'),    // 15: reference number cut
      "1 BIRT",
      "2 DATE 1901",  // 16: later BIRT
  };
  for (int i = 1; i <= 9; ++i) lines.push_back("1 FAMS @F" + std::to_string(i) + "@");  // 26: ninth
  lines.push_back("0 @F1@ FAM");
  lines.push_back("1 HUSB @I1@");
  for (int i = 2; i <= 26; ++i) {
    lines.push_back("1 CHIL @I" + std::to_string(i) + "@");  // the 25th child on line 53
  }
  lines.push_back("1 DIV");        // 54: FAM DIV
  lines.push_back("1 MARR");       // 55
  lines.push_back("1 MARR");       // 56: later MARR
  lines.push_back("0 @F99@ FAM");  // 57: no one names it
  lines.push_back("0 TRLR");
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  using K = ImportReport::Kind;
  std::vector<std::tuple<K, std::string, int>> seen;
  for (const ImportReport::Entry& e : run.conversion().report.entries()) {
    seen.emplace_back(e.kind, e.what, e.line);
  }
  std::vector<std::tuple<K, std::string, int>> expected = {
      {K::kRecordPassedOver, "SOUR", 3},
      {K::kFieldCut, "name", 7},
      {K::kLaterValue, "NAME", 8},
      {K::kTagPassedOver, "INDI RESI", 9},
      {K::kFieldCut, "date", 12},
      {K::kFieldCut, "place", 13},
      {K::kFieldCut, "occupation", 14},
      {K::kFieldCut, "reference number", 15},
      {K::kLaterValue, "BIRT", 16},
      {K::kOverLimit, "ninth or later marriage", 26},
      {K::kRecordPassedOver, "NOTE", 5},
      {K::kOverLimit, "25th or later child", 53},
      {K::kTagPassedOver, "FAM DIV", 54},
      {K::kLaterValue, "MARR", 56},
      {K::kRecordPassedOver, "FAM that no individual names", 57},
  };
  // The children and families named without a record, at the line that named each first.
  for (int line = 29; line <= 53; ++line) expected.emplace_back(K::kNamedNoRecord, "INDI", line);
  for (int line = 19; line <= 26; ++line) expected.emplace_back(K::kNamedNoRecord, "FAM", line);
  EXPECT_EQ(seen, expected);
}

// A field is reported cut when it keeps less than the file's whole value
// after tidying, whatever the columns; a value that a later line put in its
// place is reported replaced; a line under a value stored is reported by its
// tag path, once with the lines under it, and not at all under a line
// reported already. Each case is one person, whose "0 @I1@ INDI" is line 3.
TEST(Import21Modern, TheReportCountsWhatIsCutReplacedOrPassedOver) {
  using K = ImportReport::Kind;
  using Entries = std::vector<std::tuple<K, std::string, int>>;
  // Tells which record to look at besides the report, so that a case proves both what was kept and
  // what was said about it.
  struct Stored {
    bool location;  // location record 1, else name record 1
    Field field;
    std::string value;
  };
  struct Case {
    const char* about;
    std::vector<std::string> lines;  // from line 4 on
    int title_placement;
    Stored stored;
    // Listed in the order the report holds them; references without a record come last, as they
    // are found at the end of the import.
    Entries entries;
  };
  const Field place = LocationRecord::place, name = NameRecord::name;
  const Field occupation = NameRecord::occupation;
  // 11 + 1 + 8 + 1 + 17 characters make the 38. A title of five letters then overflows the field
  // of 40: in front it makes 44 and pushes out the last four letters of the name, behind it leaves
  // room for a blank and "Q".
  const std::string long_name = "1 NAME Alexandrina Victoria /Saxe-Coburg-Gotha/";  // 38 stored
  // Only lost text counts as cut. "Ann" with a surname of 35 letters reaches column 48 with its
  // closing slash, but 39 characters are stored and nothing is missing. The five underscores and a
  // blank before a surname of 35 letters make 41, so one letter is lost and reported. After
  // "Leeds" the 50 commas push "York" beyond the columns that are read, so the place counts as cut
  // although "Leeds," is short. Pieces of a name are reported just when its value does not already
  // hold them.
  const Case cases[] = {
      {"a place of 41-50 characters",
       {"1 BIRT", "2 PLAC " + std::string(45, 'p')},
       3,
       {true, place, std::string(40, 'p')},
       {{K::kFieldCut, "place", 5}}},
      {"a place that blanks after commas make 40 characters",
       {"1 BIRT", "2 PLAC Springfield,Sangamon County,Illinois,US"},
       3,
       {true, place, "Springfield, Sangamon County,Illinois,US"},
       {}},
      {"a place past column 57 whose commas shrink away",
       {"1 BIRT", "2 PLAC Leeds" + std::string(50, ',') + "York"},
       3,
       {true, place, Padded("Leeds,", 40)},
       {{K::kFieldCut, "place", 5}}},
      {"a title cut to 15 characters",
       {"1 NAME Victoria /Hanover/", "1 TITL Queen of England"},
       3,
       {false, occupation, Padded("Queen of Englan", 25)},
       {{K::kFieldCut, "title", 5}}},
      {"a title before a name that then outgrows the field",
       {long_name, "1 TITL Queen"},
       1,
       {false, name, "Queen Alexandrina Victoria Saxe-Coburg-G"},
       {{K::kFieldCut, "name", 5}}},
      {"a title after a name, cut by the field",
       {long_name, "1 TITL Queen"},
       2,
       {false, name, "Alexandrina Victoria Saxe-Coburg-Gotha Q"},
       {{K::kFieldCut, "title", 5}}},
      {"a name that its five underscores make longer than the field",
       {"1 NAME /Featherstonehaugh-Smithington-Jones/"},
       3,
       {false, name, "_____ Featherstonehaugh-Smithington-Jone"},
       {{K::kFieldCut, "name", 4}}},
      {"a name whose column 48 is only its closing slash",
       {"1 NAME Ann /" + std::string(35, 's') + "/"},
       3,
       {false, name, Padded("Ann " + std::string(35, 's'), 40)},
       {}},
      {"an occupation in place of a title",
       {"1 TITL Rev.", "1 OCCU Minister"},
       3,
       {false, occupation, Padded("Minister", 25)},
       {{K::kReplaced, "TITL", 4}}},
      {"a title in place of an occupation",
       {"1 OCCU Minister", "1 TITL Rev."},
       3,
       {false, occupation, Padded("Rev.", 25)},
       {{K::kReplaced, "OCCU", 4}}},
      {"a title between two occupations",
       {"1 OCCU Farmer", "1 TITL Rev.", "1 OCCU Minister"},
       3,
       {false, occupation, Padded("Rev.", 25)},
       {{K::kReplaced, "OCCU", 4}, {K::kLaterValue, "OCCU", 6}}},
      {"a name in place of the title before it",
       {"1 TITL Dr.", "1 NAME John /Smith/"},
       1,
       {false, name, Padded("John Smith", 40)},
       {{K::kReplaced, "TITL", 4}}},
      {"the lines of a name",
       {"1 NAME John /Smith/", "2 NPFX Dr", "2 GIVN John", "2 NSFX Jr", "2 NICK Jack",
        "2 SOUR @S1@", "3 PAGE 4"},
       3,
       {false, name, Padded("John Smith", 40)},
       {{K::kTagPassedOver, "INDI NAME NPFX", 5},
        {K::kTagPassedOver, "INDI NAME NSFX", 7},
        {K::kTagPassedOver, "INDI NAME NICK", 8},
        {K::kTagPassedOver, "INDI NAME SOUR", 9}}},
      {"pieces of a name that its value holds",
       {"1 NAME Dr John /Smith/ Jr", "2 NPFX Dr", "2 NSFX Jr", "2 NICK Jack"},
       3,
       {false, name, Padded("Dr John Smith Jr", 40)},
       {{K::kTagPassedOver, "INDI NAME NICK", 7}}},
      {"the lines of events, and under their dates and places",
       {"1 BIRT", "2 DATE 1900", "3 PHRASE about then", "2 AGE 0", "2 SOUR @S1@", "3 PAGE 12",
        "3 DATA", "4 TEXT Baptised", "2 PLAC Leeds", "3 MAP", "4 LATI N53.8", "1 DEAT",
        "2 CAUS fever", "2 NOTE in the night"},
       3,
       {true, place, Padded("Leeds", 40)},
       {{K::kTagPassedOver, "INDI BIRT DATE PHRASE", 6},
        {K::kTagPassedOver, "INDI BIRT AGE", 7},
        {K::kTagPassedOver, "INDI BIRT SOUR", 8},
        {K::kTagPassedOver, "INDI BIRT PLAC MAP", 13},
        {K::kTagPassedOver, "INDI DEAT CAUS", 16},
        {K::kTagPassedOver, "INDI DEAT NOTE", 17}}},
      {"the lines under the person's other values",
       {"1 SEX M", "2 SOUR @S1@", "1 OCCU Farmer", "2 CONC s", "2 DATE 1900", "1 FAMC @F1@",
        "2 PEDI birth", "1 NOTE Text", "2 SOUR @S2@", "1 REFN 12", "2 TYPE user"},
       3,
       {false, occupation, Padded("Farmer", 25)},
       {{K::kTagPassedOver, "INDI SEX SOUR", 5},
        {K::kTagPassedOver, "INDI OCCU CONC", 7},
        {K::kTagPassedOver, "INDI OCCU DATE", 8},
        {K::kTagPassedOver, "INDI FAMC PEDI", 10},
        {K::kTagPassedOver, "INDI NOTE SOUR", 12},
        {K::kTagPassedOver, "INDI REFN TYPE", 14},
        {K::kNamedNoRecord, "FAM", 9}}},
      {"the lines under a line reported whole",
       {"1 NAME A /B/", "1 RESI", "2 PLAC Leeds", "1 BIRT", "2 DATE 1900", "1 BIRT", "2 SOUR @S1@",
        "1 NAME C /D/", "2 NSFX Jr", "1 FAMC @F1@", "1 FAMC @F2@", "2 PEDI adopted"},
       3,
       {false, name, Padded("A B", 40)},
       {{K::kTagPassedOver, "INDI RESI", 5},
        {K::kLaterValue, "BIRT", 9},
        {K::kLaterValue, "NAME", 11},
        {K::kLaterValue, "FAMC", 14},
        {K::kNamedNoRecord, "FAM", 13},
        {K::kNamedNoRecord, "FAM", 14}}},
      {"a tag longer than a path keeps, a level deeper than it keeps",
       {"1 BIRT", "2 " + std::string(100, 'X'), "2 DATE 1900", "150 DEEP", "1 SEX M"},
       3,
       {false, NameRecord::sex, "M"},
       {{K::kTagPassedOver, "INDI BIRT " + std::string(32, 'X'), 5},
        {K::kTagPassedOver, "INDI BIRT DATE DEEP", 7}}},
      {"the lines of a family",
       {"1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I1@", "2 AGE 42", "1 CHIL @I1@", "2 _FREL Natural",
        "1 MARR", "2 PLAC York", "3 MAP", "4 LATI N1", "1 DIV", "2 DATE 1920"},
       3,
       {true, place, Padded("York", 40)},
       {{K::kTagPassedOver, "FAM HUSB AGE", 7},
        {K::kTagPassedOver, "FAM CHIL _FREL", 9},
        {K::kTagPassedOver, "FAM MARR PLAC MAP", 12},
        {K::kTagPassedOver, "FAM DIV", 14}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.about);
    std::vector<std::string> lines = {"0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern(lines), k.title_placement));
    Entries seen;
    for (const ImportReport::Entry& e : run.conversion().report.entries()) {
      seen.emplace_back(e.kind, e.what, e.line);
    }
    // The whole list has to match, so a case with no entries also proves that nothing was
    // reported.
    EXPECT_EQ(seen, k.entries);
    if (k.stored.location) {
      // Guards the access to the first location below; without a stored place the test stops here.
      ASSERT_FALSE(run.Locations().empty());
      EXPECT_EQ(test::FieldOf(run.Locations()[0], k.stored.field), k.stored.value);
    } else {
      EXPECT_EQ(run.NameField(1, k.stored.field), k.stored.value);
    }
  }
}

TEST(ImportReports, CountsByKindInTheOrderFirstSeen) {
  ImportReport report;
  using K = ImportReport::Kind;
  report.Add(K::kTagPassedOver, "INDI RESI", 9);
  report.Add(K::kRecordPassedOver, "SOUR", 3);
  report.Add(K::kTagPassedOver, "INDI RESI", 12);
  report.Add(K::kLaterValue, "INDI RESI", 14);  // another kind, counted apart
  std::vector<std::tuple<K, std::string, int>> counts;
  for (const ImportReport::Count& c : report.Counts()) counts.emplace_back(c.kind, c.what, c.count);
  EXPECT_EQ(counts,
            (std::vector<std::tuple<K, std::string, int>>{{K::kTagPassedOver, "INDI RESI", 2},
                                                          {K::kRecordPassedOver, "SOUR", 1},
                                                          {K::kLaterValue, "INDI RESI", 1}}));
}

}  // namespace
}  // namespace rw
