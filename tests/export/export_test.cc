/*
 * Tests the export with its default options, from the splitting of one stored name to whole GEDCOM
 * files. The name and date tests call their functions directly with tables of cases. The
 * ExportTest cases write records through db_, export them through a second set of handles, and
 * compare the bytes with a fixture file whose date is filled in at run time, or look at the
 * console and at the files left behind. One case runs the built program on the same records, and a
 * benchmark that is disabled by default times a large database.
 */
#include "export/export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "export/gedcom_writer.h"
#include "export/split_name.h"
#include "support/records.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

// In the NAME column every blank is written as "~" so the blanks show.
struct NameCase {
  // At most 40 characters, because the test pads or cuts it to that length; the last row fills the
  // field exactly.
  const char* stored;
  // Given part, "/", surname and "/" joined, after preparation for export.
  const char* name_value;
  const char* title;  // "" for no TITL line
};

// A given part with fewer than two blanks is filled up to two, so "John" becomes "John~~"; with
// more than two, the first ones turn into "_". A prefix such as "de" or "Van" joins the surname
// only when a word stands before it, hence "Van Halen" keeps "Van" as the given part. In "van der
// Berg" only "Berg" is the surname. Suffix spelling matters: "sr" is split off, "iii" is taken as
// a surname. "John Jr" and "A Jr" differ although both have two words.
constexpr NameCase kNameCases[] = {
    {"John Smith", "John~~/Smith/", ""},
    {"John Henry Smith", "John~Henry~/Smith/", ""},
    {"John  Henry Smith", "John~~Henry/Smith/", ""},
    {"Mary Ann Jane Louise Smith", "Mary_Ann~Jane~Louise/Smith/", ""},
    {"Anna Beth Cara Dora Emma Fox", "Anna_Beth_Cara~Dora~Emma/Fox/", ""},
    {"Mary Ann Van Buren", "Mary~Ann~/Van~Buren/", ""},
    {"Jan de Vries", "Jan~~/de~Vries/", ""},
    {"Anna St. John", "Anna~~/St.~John/", ""},
    {"Bob Mc Donald", "Bob~~/Mc~Donald/", ""},
    {"Ludwig van der Berg", "Ludwig~van~der/Berg/", ""},
    {"Van Halen", "Van~~/Halen/", ""},
    {"John Smith Jr", "John~~/Smith/", "Jr"},
    {"John Smith, Jr.", "John~~/Smith/", "Jr."},
    {"Robert E. Lee, Jr.", "Robert~E.~/Lee/", "Jr."},
    {"John Smith M.D.", "John~~/Smith/", "M.D."},
    {"William Henry Harrison Jr III", "William~Henry~/Harrison/", "Jr III"},
    {"Mary Smith II", "Mary~~/Smith/", "II"},
    {"John Smith iii", "John~Smith~/iii/", ""},
    {"John Q. Public", "John~Q.~/Public/", ""},
    {"John Smith,", "John~~/Smith/", ""},
    {"John Smith.", "John~Smith.~//", ""},
    {"John Jr", "John~Jr~//", ""},
    {"A Jr", "A~~/Jr/", ""},
    {"Smith", "Smith~~//", ""},
    // Beyond the table: the other prefixes and suffixes, and a full field.
    {"Karl von Trapp", "Karl~~/von~Trapp/", ""},
    {"Ian Mac Leod sr", "Ian~~/Mac~Leod/", "sr"},
    {"Henry Tudor IV", "Henry~~/Tudor/", "IV"},
    {"Abcdefgh Jklmnopqrs Tuvwxyzab Van Dorens", "Abcdefgh~Jklmnopqrs~Tuvwxyzab/Van~Dorens/", ""},
};

std::string Dotted(std::string text) {
  for (char& ch : text) {
    if (ch == ' ') ch = '~';
  }
  return text;
}

TEST(SplitName, EveryNameOfTheTable) {
  for (const NameCase& t : kNameCases) {
    std::string field = t.stored;
    // A stored name has a fixed width, so the split must cope with the blanks that follow it.
    field.resize(40, ' ');
    GedcomName name = PrepareNameForExport(SplitStoredName(field));
    EXPECT_EQ(Dotted(name.given + "/" + name.surname + "/"), t.name_value) << t.stored;
    EXPECT_EQ(name.title, t.title) << t.stored;
  }
}

// Looks at the split before preparation: "John Smith" takes 10 of the 40 characters and ", Jr."
// takes 5, so 25 blanks remain in the suffix.
TEST(SplitName, SuffixKeepsItsCommaAndBlanksUntilPrepared) {
  std::string field = "John Smith, Jr.";
  field.resize(40, ' ');
  SplitName split = SplitStoredName(field);
  EXPECT_EQ(split.given, "John");
  EXPECT_EQ(split.surname, "Smith");
  EXPECT_EQ(split.suffix, ", Jr." + std::string(25, ' '));
}

// Blanks at the ends are dropped first, then the count is brought to two. "A B C D E F G" has six
// blanks, so the first four become "_"; "A   B" has three, so one does; an empty given part
// becomes two blanks.
TEST(SplitName, GivenPartAlwaysHoldsTwoBlanks) {
  struct Case {
    const char* given;
    const char* part;
  } cases[] = {
      {"", "~~"},
      {"  Anna  ", "Anna~~"},
      {"Anna Beth", "Anna~Beth~"},
      {"Anna  Beth", "Anna~~Beth"},
      {"A B C", "A~B~C"},
      {"A   B", "A_~~B"},
      {"A B C D E F G", "A_B_C_D_E~F~G"},
  };
  for (const Case& t : cases) {
    // Built by hand to reach the preparation alone, without the splitting of a stored field.
    GedcomName name = PrepareNameForExport(SplitName{t.given, "Fox", ""});
    EXPECT_EQ(Dotted(name.given), t.part) << "[" << t.given << "]";
  }
}

// The dates are day, month, year. A month outside 1 to 12, here 0, 13 and -1, gives "___" in place
// of its name, and a day below 10 gets a leading zero.
TEST(ExportHeader, DateText) {
  struct Case {
    Date date;
    const char* text;
  } cases[] = {
      {{4, 5, 1994}, "04 MAY 1994"},   {{31, 12, 1999}, "31 DEC 1999"},
      {{9, 1, 2001}, "09 JAN 2001"},   {{15, 0, 2020}, "15 ___ 2020"},
      {{15, 13, 2020}, "15 ___ 2020"}, {{1, -1, 2020}, "01 ___ 2020"},
  };
  for (const Case& t : cases) EXPECT_EQ(HeaderDateText(t.date), t.text);
}

using N = NameRecord;
using M = MarriageRecord;
using test::Record;
using Fill = std::function<void(Record&)>;

// A database in a temporary directory, filled record by record, and an
// export of it into OUT.GED there.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override { db_ = test::OpenDatabase(unused_, dir_.path()); }

  void Person(int n, std::string_view name, const Fill& fill = {}) {
    Record r = Record::Name(n);
    r.Text(N::name, name);
    // Runs after the name is set and before the record is stored, so it can overwrite what was
    // written above.
    if (fill) fill(r);
    Store(db_->db.names, n, r);
  }
  void Marriage(int m, int husband, int wife, const std::vector<int>& children = {},
                const Fill& fill = {}) {
    Record r = Record::Marriage(m);
    r.Num2(M::husband, husband).Num2(M::wife, wife);
    for (size_t i = 0; i < children.size(); ++i) {
      r.Num2(M::children, children[i], static_cast<int>(i) + 1);
    }
    if (fill) fill(r);
    Store(db_->db.marriages, m, r);
  }
  void Place(int k, std::string_view place) {
    Store(db_->db.locations, k, Record::Location(k, 1, place, 1));
  }
  void Message(int k, std::string_view text) {
    Store(db_->db.messages, k, Record::Message(k, 1, text));
  }
  template <class Layout>
  static void Store(RecordFileOf<Layout>& file, int n, const Record& record) {
    // Record alone means the test's record builder here; the rw:: prefix picks the template of the
    // same name.
    file.Write(n, rw::Record<Layout>(record.bytes()));
  }

  // Marriages in use and not, with the persons that refer to them.
  void BuildFamilies() {
    Place(1, "Eden");
    Place(2, "Nod");
    Person(1, "Adam Fox", [](Record& r) {
      r.Text(N::sex, "M");
      // Marriages 3 and 4 do not name Adam as husband, so these two references have no match on
      // the family's side.
      int slots[] = {1, 3, 40, 6, 4};  // 40: past the end of the marriage file
      for (int i = 0; i < 5; ++i) r.Num2(N::marriages, slots[i], i + 1);
    });
    Person(2, "Eve Fox", [](Record& r) {
      r.Text(N::sex, "F");
      // Marriages 1, 3 and 4 go into slots 1, 2 and 3.
      for (int m : {1, 3, 4}) r.Num2(N::marriages, m, m == 1 ? 1 : m - 1);
    });
    for (int n : {3, 4}) {
      Person(n, n == 3 ? "Cain Fox" : "Abel Fox", [](Record& r) {
        r.Text(N::sex, "M");
        r.Num2(N::parents_marriage, 1);
      });
    }
    Person(5, "Carl Roe", [](Record& r) {
      r.Text(N::sex, "M");
      // Past the last marriage, which is number 7.
      r.Num2(N::parents_marriage, 40);
    });
    Person(6, "Dan Roe", [](Record& r) {
      r.Text(N::sex, "M");
      // Marriage 3 lists Dan as its child too, so this link holds from both sides.
      r.Num2(N::parents_marriage, 3);
    });
    Person(7, "*Unknown", [](Record& r) { r.Num2(N::marriages, 5, 1); });
    Person(8, "Not used");
    Person(9, "Ruth Fox", [](Record& r) {
      r.Text(N::sex, "F");
      r.Num2(N::marriages, 5, 1);
      // Points to the wholly blank marriage 7.
      r.Num2(N::parents_marriage, 7);
    });
    Person(10, "*UNKNOWN");

    // The 0 leaves an empty child slot between Cain and Abel.
    Marriage(1, 1, 2, {3, 0, 4}, [](Record& r) {
      r.Text(M::marriage_date, "1 JAN 1900");
      r.Num2(M::marriage_place, 1);
    });
    // No husband at all: in use.
    Marriage(2, 0, 0, {}, [](Record& r) { r.Text(M::marriage_date, "3 MAR 1920"); });
    Marriage(3, 5, 2, {6});  // Carl does not list it
    // fill runs after the husband was set to 0, so the raw bytes replace it.
    Marriage(4, 0, 2, {}, [](Record& r) { r.Text(M::husband, "\xff\xff"); });
    // Child 8 is the record named "Not used", and child 50 is past the last of the ten persons.
    Marriage(5, 7, 9, {8, 50}, [](Record& r) { r.Num2(M::marriage_place, 2); });
    Marriage(6, 1, 10, {}, [](Record& r) { r.Text(M::marriage_date, "2 FEB 1910"); });
    Marriage(7, 0, 0);  // wholly blank: a number kept for a family that never came
    // Marriage 4 counts on these bytes decoding to a number below 1, which cannot be the number of
    // a person.
    ASSERT_LT(DecodeNum2("\xff\xff"), 1);
  }

  // Exports the database as it now stands; returns the GEDCOM file's bytes.
  std::string Export(const std::string& typed_name = "family.ged") {
    db_->db.Flush();  // the database as written so far, for the export's own handles
    std::unique_ptr<Conversion> c = test::OpenDatabase(console_, dir_.path());
    // The typed name is set apart from the file itself, which is OUT.GED whatever is typed; a name
    // with blanks and a drive letter can thus be tried.
    c->gedcom_name = typed_name;
    std::string error;
    // An EXPECT, because the ASSERT macros return without a value and cannot stand in a function
    // that returns a string.
    EXPECT_TRUE(c->gedcom_out.Create(dir_ / "OUT.GED", error)) << error;
    // The header carries the date of the export; the days before and after it cover a run that
    // crosses midnight.
    day_before_ = Today();
    ExportGedcom(*c, ExportOptions{});
    day_after_ = Today();
    return test::ReadFile(dir_ / "OUT.GED");
  }

  // The expected file with today's date in its DATE line.
  void ExpectGedcom(const std::string& actual, const std::string& fixture) {
    std::string expected = test::ReadFile(std::string(RW_TEST_DATA) + "/export/" + fixture);
    ASSERT_FALSE(expected.empty()) << fixture;
    auto dated = [&](const Date& d) {
      std::string text = expected;
      // Works on a copy, since the expected text may be dated twice. The fixture must hold the
      // 7-character mark "@TODAY@": replace throws when find returns npos.
      text.replace(text.find("@TODAY@"), 7, HeaderDateText(d));
      return text;
    };
    // The day after is tried only when the day before does not match, so a real difference is
    // reported once.
    if (actual != dated(day_before_)) {
      EXPECT_EQ(actual, dated(day_after_)) << fixture;
    }
  }

  // Declared first and so destroyed last, after the handles in db_ that have files open in it.
  test::TempDir dir_;
  // Serves the opening of db_ only, so that console_ records nothing but the exports.
  ScriptedConsole unused_;
  ScriptedConsole console_;
  std::unique_ptr<Conversion> db_;
  Date day_before_;
  Date day_after_;
};

TEST_F(ExportTest, EmptyDatabaseGivesHeaderAndTrailer) { ExpectGedcom(Export(), "empty.ged"); }

TEST_F(ExportTest, PersonsWithEveryField) {
  Place(1, "Boston, Suffolk, Massachusetts");
  Place(2, "Old North Church, Boston");
  Place(3, "Salem");
  Place(4, "Salem Cemetery");
  Place(5, "Never exported");
  Person(1, "John Henry Smith, Jr.", [](Record& r) {
    r.Text(N::sex, "M");
    r.Text(N::occupation, "Blacksmith");
    const char* dates[] = {"4 MAY 1920", "9 MAY 1920", "1 JAN 1990", "5 JAN 1990", "2 FEB 1950"};
    // Pairs each date with the place one number higher, so the fifth date gets place 5, the one
    // named "Never exported".
    for (int slot = 0; slot < 5; ++slot) {
      r.Text(N::dates[slot], dates[slot]);
      r.Num2(N::places[slot], slot + 1);
    }
    r.Text(N::ref, "R-1001");
    r.Num2(N::marriages, 1, 1);
    // Slot 2 stays empty between two marriages in use.
    r.Num2(N::marriages, 2, 3);
    // Marriage 3 has this person as a child but neither husband nor wife.
    r.Num2(N::parents_marriage, 3);
  });
  // Its own number field, not its position, names the individual record;
  // a place past the end of the location file is no place.
  Person(2, "Mary Ann Jones", [](Record& r) {
    r.Num5(N::number, 12);
    r.Text(N::sex, "F");
    r.Text(N::birth_date, "1 FEB 1921");
    r.Text(N::after_birth_date, "3 FEB 1921");
    r.Num2(N::after_birth_place, 999);
    r.Num2(N::death_place, 3);
    r.Num2(N::after_death_place, 999);
  });
  Person(3, "Not used");
  Person(4, "*unknown");
  Person(5, "");
  Person(6, "Smith", [](Record& r) { r.Num2(N::marriages, 1, 1); });
  Marriage(1, 1, 6, {}, [](Record& r) {
    r.Text(M::marriage_date, "12 JUN 1945");
    r.Num2(M::marriage_place, 3);
  });
  Marriage(2, 1, 0);
  Marriage(3, 0, 0, {1});
  ExpectGedcom(Export(" b:smith.ged "), "persons.ged");
}

TEST_F(ExportTest, NotesFromMessageLinesAndTextFiles) {
  std::string notes = dir_ / "NOTES";
  std::filesystem::create_directories(notes + "/LONGER/DIRECTORY");
  // Covers blanks at the end of a line, a line of blanks only and a file in nested directories;
  // the next file has a lower-case name and a bare LF.
  test::WriteFile(notes + "/LONGER/DIRECTORY/F1N1.TXT", "X   \r\nX2\r\n   \r\nY\r\n");
  test::WriteFile(dir_ / "f2n3.txt", "W\n");
  std::string dos_dir = dir_.path();
  // The messages name their files in DOS form, so the slashes of the temporary path are turned
  // round.
  for (char& ch : dos_dir) {
    if (ch == '/') ch = '\\';
  }
  // Lets "X:" stand for the temporary directory, which keeps a reference to the nested file short.
  test::ScopedEnv drive("RWGEDCOM_DRIVE_X", dir_.path());
  const std::string long_ref = "X:\\NOTES\\LONGER\\DIRECTORY\\F1N1.TXT";
  const std::string missing = dos_dir + "\\NOTES\\MISSING.TXT";
  // With its "$$" the reference takes at most 78 characters; a temporary directory with too long a
  // path stops the test here.
  ASSERT_LE(missing.size(), 76u);

  Message(1, "P: first line of the first note");
  Message(2, "Q: its second line");
  Message(3, "");
  Message(4, "R: a new note after a blank line");
  Message(5, "$$" + long_ref);
  Message(6, "Z");
  Person(1, "Ann Lee", [](Record& r) {
    r.Text(N::sex, "F");
    // Messages 1 to 4 go into slots 1 to 4, and messages 5 and 6 into slots 6 and 7, which leaves
    // slot 5 empty.
    for (int slot : {1, 2, 3, 4, 6, 7}) r.Num2(N::messages, slot < 5 ? slot : slot - 1, slot);
  });
  // Neither a missing file, a directory nor a device breaks the note around it.
  Message(7, "P2");
  Message(8, "$$" + missing);
  Message(9, "$$X:\\NOTES");
  Message(10, "$$\\dev\\zero");
  Message(11, "Q2");
  Person(2, "Bob Lee", [](Record& r) {
    r.Text(N::sex, "M");
    // Slots 1 to 5 take messages 7 to 11, with the three that cannot be copied between "P2" and
    // "Q2".
    for (int slot = 1; slot <= 5; ++slot) r.Num2(N::messages, 6 + slot, slot);
  });
  // A new person starts a new note; the file is found whatever its case.
  Message(12, "S");
  Message(13, "$$" + dos_dir + "\\F2N3.TXT");
  Message(14, "T");
  Person(3, "Cy Lee", [](Record& r) {
    r.Text(N::sex, "M");
    for (int slot = 1; slot <= 3; ++slot) r.Num2(N::messages, 11 + slot, slot);
  });

  ExpectGedcom(Export(), "notes.ged");
  const std::string& screen = console_.transcript();
  // The screen repeats the name as the message has it, in DOS form, while the notes checked below
  // give the path it led to and the reason.
  EXPECT_NE(screen.find("<BEL>\nError trying to open textfile called: " + missing + "\n<PAUSE 3>"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("<BEL>\nError trying to open textfile called: X:\\NOTES\n<PAUSE 3>"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("<BEL>\nError trying to open textfile called: "
                        "\\dev\\zero\n<PAUSE 3>"),
            std::string::npos)
      << screen;
  // This file was found and copied, so no error may name it.
  EXPECT_EQ(screen.find("F1N1.TXT"), std::string::npos);
  // Beside the screen, each file that was not copied and why.
  EXPECT_EQ(console_.notes(), dir_ / "NOTES/MISSING.TXT" + ": No such file or directory\n" +
                                  dir_ / "NOTES" + ": not a message text file (*.TXT)\n" +
                                  "/dev/zero: not a message text file (*.TXT)\n");
}

// A "$$" name may be another name of a file it must not copy: a database
// file, or the GEDCOM file being replaced, linked under a *.TXT name.
TEST_F(ExportTest, ATextFileThatIsADatabaseFileOrTheOutputIsNotCopied) {
  test::WriteFile(dir_ / "OUT.GED", "0 HEAD\r\n0 TRLR\r\n");  // an earlier export, replaced
  Message(1, "first");
  Person(1, "Ann Lee", [](Record& r) {
    for (int slot = 1; slot <= 4; ++slot) r.Num2(N::messages, slot, slot);
  });
  // Puts the person's record on disk before NAMES.TXT is linked to the file that holds it.
  db_->db.Flush();
  // A hard link is the same file under a second name, so comparing names would not reveal it.
  // OLD.TXT is linked while OUT.GED is still the earlier export.
  std::filesystem::create_hard_link(dir_ / "OUT.GED", dir_ / "OLD.TXT");
  std::filesystem::create_hard_link(dir_ / "FAMLFILE.DT4", dir_ / "NAMES.TXT");
  test::WriteFile(dir_ / "KEPT.TXT", "kept\r\n");
  std::string dos_dir = dir_.path();
  for (char& ch : dos_dir) {
    if (ch == '/') ch = '\\';
  }
  Message(2, "$$" + dos_dir + "\\OLD.TXT");
  Message(3, "$$" + dos_dir + "\\NAMES.TXT");
  // An ordinary text file after the two refused ones shows that copying goes on.
  Message(4, "$$" + dos_dir + "\\KEPT.TXT");
  const std::string gedcom = Export();
  EXPECT_EQ(console_.notes(), dir_ / "OLD.TXT" + ": the GEDCOM file being written\n" +
                                  dir_ / "NAMES.TXT" + ": a database file\n");
  EXPECT_NE(gedcom.find("kept"), std::string::npos);
  // The two blanks matter: they follow the name in its padded record, whereas the export writes
  // the surname between slashes.
  EXPECT_EQ(gedcom.find("Ann Lee  "), std::string::npos) << "the name record was copied";
}

TEST_F(ExportTest, OnlyMarriagesInUseGetFamiliesAndLinks) {
  BuildFamilies();
  ExpectGedcom(Export(), "families.ged");
}

TEST_F(ExportTest, RealProgramWritesTheSameFile) {
  BuildFamilies();
  db_->db.Flush();  // the program reads the files itself
  day_before_ = Today();
  // The program gets its answers as typed lines and must produce the same fixture as the direct
  // call in the test before. It writes family.ged in place of OUT.GED, and the two days are taken
  // here because Export is not used.
  test::RunResult run =
      test::RunBinary({RW_BINARY}, "C\nC\n" + dir_.path() + "\nfamily.ged\nY\n", dir_.path());
  day_after_ = Today();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Marriages"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("FINISHED"), std::string::npos) << run.output;
  ExpectGedcom(test::ReadFile(dir_ / "family.ged"), "families.ged");
}

TEST_F(ExportTest, ScreenShowsEveryRecordAndTheEnd) {
  Person(1, "Ann Lee");
  Person(2, "Not used");
  Marriage(1, 1, 0);  // Ann does not list it
  Marriage(2, 0, 0);
  Export();
  // A name is shown at its full width of 40: "Ann Lee" has 7 characters and needs 33 blanks, "Not
  // used" has 8 and needs 32.
  std::string pad(33, ' ');
  // Compares the whole transcript, so the unused person and the blank marriage must be shown as
  // well, and in this order.
  EXPECT_EQ(console_.transcript(),
            "\n\nTransfering names\n\n"
            "<COL 1> 1 Ann Lee" +
                pad + "<COL 1> 2 Not used" + std::string(32, ' ') +
                "\n\nMarriages\n\n"
                "<COL 1> 1 <COL 1> 2 "
                "\n\nFINISHED\n<PAUSE 1>");
}

TEST_F(ExportTest, WriteFailureEndsTheProgramAndKeepsTheEarlierFile) {
  // A file size limit makes every write past 64 bytes fail: small output
  // fails when the file is completed, large output on the way.
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // By default this signal ends the process; when it is ignored, the write fails with EFBIG and
  // the export can report it.
  auto old_handler = signal(SIGXFSZ, SIG_IGN);
  const std::string earlier = "0 HEAD\r\n1 NOTE the earlier export\r\n0 TRLR\r\n";
  for (int persons : {0, 1000}) {
    for (int n = 1; n <= persons; ++n) Person(n, "Ann Lee");
    test::WriteFile(dir_ / "full.ged", earlier);
    std::unique_ptr<Conversion> c = test::OpenDatabase(console_, dir_.path());
    c->gedcom_name = "full.ged";
    std::string error;
    ASSERT_TRUE(c->gedcom_out.Create(dir_ / "full.ged", error)) << error;
    // Only the soft limit is lowered. The hard limit keeps its value, because a process without
    // privileges could not raise it again.
    struct rlimit small = old_limit;
    small.rlim_cur = 64;
    // Set after the database is open and the output created, so that only the export itself meets
    // the limit.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
      ExportGedcom(*c, ExportOptions{});
      // Does not return from the test, as FAIL would, so the limit is still restored below.
      ADD_FAILURE() << persons << " persons: the export did not fail";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, ExitStatus::kFailed);
      EXPECT_TRUE(end.message.starts_with("Error writing full.ged: ")) << end.message;
      EXPECT_TRUE(end.message.ends_with(std::strerror(EFBIG))) << end.message;
    }
    // Lifted before anything else is written, since the limit holds for every file of the process
    // and the second pass writes its records and full.ged anew.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
    EXPECT_EQ(console_.transcript().find("FINISHED"), std::string::npos);
    // After closing, the earlier file must be unchanged and no temporary file may be left in the
    // directory.
    c->CloseFiles();
    EXPECT_EQ(test::ReadFile(dir_ / "full.ged"), earlier) << persons;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      EXPECT_FALSE(entry.path().string().ends_with(".TMP")) << entry.path();
    }
  }
  signal(SIGXFSZ, old_handler);
}

// A console that shows nothing, so that the benchmark measures the export.
class SilentConsole : public Console {
 public:
  void ClearScreen() override {}
  void MoveTo(int, int) override {}
  void MoveToColumn(int) override {}
  void Write(std::string_view) override {}
  void Bell() override {}
  // There is no input to give, so a caller that asks for a line is told there is none.
  bool ReadLine(std::string&) override { return false; }
  void Pause(int) override {}
};

// Moves on by one character after each find, so overlapping matches count: "aa" is found twice in
// "aaa".
size_t CountOf(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Run by hand: --gtest_also_run_disabled_tests
// --gtest_filter='ExportBenchmark*'
TEST(ExportBenchmark, DISABLED_LargestDatabase) {
  constexpr int kRecords = 32766;
  test::TempDir dir;
  std::string name_bytes, marriage_bytes, message_bytes, location_bytes;
  for (int n = 1; n <= kRecords; ++n) {
    // Wraps round to stay within 1 to kRecords: for the last person other(7) is 7, for the first
    // it is 8.
    auto other = [&](int step) { return (n + step - 1) % kRecords + 1; };
    // The files are built in memory and written whole, one record after another, so that each
    // record's position agrees with its number.
    name_bytes += Record::Name(n)
                      .Text(N::name, "Given" + std::to_string(n) + " Middle Surname")
                      .Text(N::sex, n % 2 ? "M" : "F")
                      .Text(N::birth_date, "4 MAY 1920")
                      .Num2(N::birth_place, n)
                      .Num2(N::messages, n)
                      .Num2(N::marriages, n)
                      .Num2(N::parents_marriage, other(7))
                      .bytes();
    marriage_bytes += Record::Marriage(n)
                          .Num2(M::husband, n)
                          .Num2(M::wife, other(1))
                          .Num2(M::children, other(2), 1)
                          .Num2(M::children, other(3), 2)
                          .Text(M::marriage_date, "1 JAN 1945")
                          .bytes();
    message_bytes += Record(MessageRecord::kLength)
                         .Num5(MessageRecord::number, n)
                         .Text(MessageRecord::text, "A note line of person " + std::to_string(n))
                         .bytes();
    location_bytes += Record(LocationRecord::kLength)
                          .Num5(LocationRecord::number, n)
                          .Text(LocationRecord::place, "Boston, Suffolk, Massachusetts")
                          .bytes();
  }
  test::WriteFile(dir / "FAMLFILE.DT4", name_bytes);
  test::WriteFile(dir / "MARRFILE.DT4", marriage_bytes);
  test::WriteFile(dir / "MESSFILE.DT4", message_bytes);
  test::WriteFile(dir / "LOCATEFL.DT4", location_bytes);

  SilentConsole console;
  std::unique_ptr<Conversion> c = test::OpenDatabase(console, dir.path());
  c->gedcom_name = "big.ged";
  std::string error;
  ASSERT_TRUE(c->gedcom_out.Create(dir / "BIG.GED", error)) << error;
  // Only the export is timed, not the building, opening or reading back of files.
  auto start = std::chrono::steady_clock::now();
  ExportGedcom(*c, ExportOptions{});
  auto stop = std::chrono::steady_clock::now();
  std::string out = test::ReadFile(dir / "BIG.GED");
  std::cout << "export of " << kRecords << " persons and " << kRecords
            << " marriages: " << std::chrono::duration<double, std::milli>(stop - start).count()
            << " ms, " << out.size() << " bytes\n";
  // Each search text takes in the end of the record line, so pointers to a record are not counted.
  // With two children in each marriage, 65532 CHIL lines are expected.
  EXPECT_EQ(CountOf(out, "@ INDI\r\n"), size_t{kRecords});
  EXPECT_EQ(CountOf(out, "@ FAM\r\n"), size_t{kRecords});
  EXPECT_EQ(CountOf(out, "1 CHIL @I"), size_t{2 * kRecords});
}

}  // namespace
}  // namespace rw
