/*
 * Checks the readers of references, names and places on single lines, then imports small GEDCOM
 * texts into a temporary directory and compares the record files, counters, console transcript and
 * end status with hand-built records. Record files that a test puts into the directory before
 * Import() act as the database that is already there, so a test that imports several times empties
 * the directory in between. Import() stores the text, opens the database over that directory, runs
 * ImportPaf20 and flushes, and only then do the helpers read records from disk. Imported people
 * are numbered in file order after those already stored, so expected records hold these new
 * numbers while the GEDCOM texts use their own. The last test sends one family file through the
 * real program and compares its files with an import run in-process.
 */
#include "import20/import20.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "db/database.h"
#include "db/num_codes.h"
#include "import/store_place.h"
#include "import20/paf20.h"
#include "import20/refnum.h"
#include "support/records.h"
#include "support/samples.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::Gedcom;
using test::ReadFile;
using test::Record;
using test::RecordOf;
using test::WriteFile;

// With the default empty sex the field stays blank, which is what is expected of a person whose
// record gave no "1 SEX". Callers chain further fields onto the result.
Record Person(int n, std::string_view name, std::string_view sex = "") {
  return std::move(Record::Name(n).Text(NameRecord::name, name).Text(NameRecord::sex, sex));
}

// A spouse of 0 means none. Marriage(m, 0, 0) is therefore the cleared record that is expected for
// a family that was named somewhere but has no record of its own.
Record Marriage(int m, int husband, int wife) {
  return std::move(
      Record::Marriage(m).Num2(MarriageRecord::husband, husband).Num2(MarriageRecord::wife, wife));
}

// ---------------------------------------------------------------------------

TEST(Refnum, ReadsTheNumberAfterTheFirstAtSign) {
  // The line is given whole, level number included, because the reader starts at the position
  // FirstAtSign() finds. In "0 @12@INDI" the leading 0 must not become part of the number. The row
  // with the long fraction has more than two hundred digits and must still come out as plain 0.
  struct Case {
    const char* line;
    int64_t number;
  } cases[] = {
      {"0 @12@INDI", 12},
      {"2 @7@", 7},
      {"@ 1 2 @", 12},  // blanks anywhere are skipped
      {"0 @12", 12},    // no closing "@": to the end of the line
      {"@12.5@", 12},   // rounded half to even
      {"@13.5@", 14},
      {"@12.51@", 13},
      {"@-3@", -3},
      {"@+4@", 4},
      {"@I12@", 0},  // does not begin with a number
      {"@@", 0},
      {"@", 0},
      {"@.5@", 0},
      {"@7X3@", 7},  // stops at the first other character
      {"@99999999999999999999@", paf20::kRefnumSaturation},
      {"@-99999999999999999999@", -paf20::kRefnumSaturation},
      {"@0.00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000001@",
       0},
  };
  for (const Case& k : cases) {
    std::string_view line = k.line;
    EXPECT_EQ(paf20::ReferenceNumber(line, FirstAtSign(line)), k.number) << line;
  }
  // A reference line without "@" is read from its first column.
  EXPECT_EQ(FirstAtSign("12 abc"), 0u);
  // FirstAtSign() gives 0 both for an "@" in the first column and for none at all, so a line
  // without "@" is read from its level number: "2 OTHE" gives 2. A caller that needs a real
  // reference has to look for the "@" itself.
  EXPECT_EQ(paf20::ReferenceNumber("12 abc", 0), 12);
  EXPECT_EQ(paf20::ReferenceNumber("2 OTHE", 0), 2);
}

// Slashes and runs of blanks come down to single blanks, but blanks made from underscores stay as
// many as they were: "_____ /Smith/" gives five, then one more before "Smith". A name that opens
// with a slash keeps one blank in front.
TEST(Import20Name, ConvertsThePaf20NameForm) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {"1 NAME John /Smith/", "John Smith"},
      {"1 NAME John /Smith/ ", "John Smith"},
      {"1 NAME /Smith/", " Smith"},
      {"1 NAME /Smith/ John", " Smith John"},
      {"1 NAME John //", "John"},
      {"1 NAME Mary Ann  /Smith/", "Mary Ann Smith"},
      {"1 NAME Van_Buren /Martin/", "Van Buren Martin"},
      {"1 NAME A__B /C/", "A  B C"},
      {"1 NAME _____ /Smith/", "      Smith"},
      {"1 NAME", ""},
      {"1 NAME Bartholomew Maximilian Alexander /Featherstonehaugh-Smythe/",
       "Bartholomew Maximilian Alexander Feathe"},
  };
  // PadTo() makes the blanks at the end part of the check, as a name fills 40 columns. In the
  // longest row the first 40 characters of the value, slash counted, end in "/Feathe". Without the
  // slash that is 39 characters, so one blank of padding is expected.
  for (const Case& k : cases) {
    EXPECT_EQ(paf20::ConvertName(k.line), PadTo(k.name, 40)) << k.line;
  }
}

// One blank separates the tag from its value, and further ones belong to the place: three blanks
// after PLAC leave two. Runs of commas become one, and a leading one stays. In the row from "a" to
// "p" the first eight commas are followed by a blank and the later ones are not, which makes 8 * 3
// + 8 * 2 = 40 characters.
TEST(Import20Place, KeepsALeadingBlankAndALeadingComma) {
  struct Case {
    const char* line;
    const char* place;
  } cases[] = {
      {"2 PLAC  Provo,Utah", " Provo, Utah"},
      {"2 PLAC ,Provo,,Utah", ", Provo, Utah"},
      {"2 PLAC Provo,Utah   ", "Provo, Utah"},
      {"2 PLAC ,,,", ","},
      {"2 PLAC ,,,a,,,,,,,,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p",
       ", a, b, c, d, e, f, g, h,i,j,k,l,m,n,o,p"},
      {"2 PLAC   ,,Provo,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,Utah", "  , Provo, Utah"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CleanPlace(k.line, PlaceForm::kPaf20), k.place) << k.line;
  }
}

// ---------------------------------------------------------------------------
// Imports through a Conversion over a temporary database.

class Import20 : public ::testing::Test {
 protected:
  // Runs the import of a GEDCOM text; the status of its end (0 when it returned).
  int Import(std::string_view gedcom, int date_format = 0, int title_placement = 1) {
    // The text goes into the same directory as the record files, so whatever FAMLFILE.DT4 and the
    // others hold at this point is the database the import adds to. A test that wants a filled
    // database has to write those files before it calls Import().
    WriteFile(dir_ / "IN.GED", gedcom);
    c_ = test::OpenDatabase(console_, dir_.path());
    c_->gedcom_name = dir_ / "IN.GED";
    ImportOptions options;
    options.dialect = Dialect::kPaf20;
    options.message_text_path = dir_.path() + "/";
    // Tests pass plain numbers for the two options, so that the date format can be a test
    // parameter. The casts do no range check.
    options.date_format = static_cast<DateFormat>(date_format);
    options.title_placement = static_cast<TitlePlacement>(title_placement);
    // The tables are new for each import, so no reference is carried over from an earlier one.
    // They are a member of the fixture, which lets a test look at sibling_refs after the import
    // has ended.
    tables_ = std::make_unique<paf20::Paf20Tables>();
    std::string error;
    EXPECT_TRUE(c_->gedcom_in.Open(c_->gedcom_name, error)) << error;
    // Set back before the run, because an import that simply returns does not touch end_. Without
    // this a second import in one test would report the end of the first.
    end_ = ProgramEnd{ExitStatus::kDone, ""};
    try {
      // A failure ends the import by throwing ProgramEnd, which is kept so that tests can check
      // its message as well as its status. An exception of another type is not caught here and
      // fails the test.
      ImportPaf20(*c_, options, *tables_);
    } catch (const ProgramEnd& end) {
      end_ = end;
    }
    c_->db.Flush();  // as the program does at its end, so the files can be read
    return ExitCode(end_.status);
  }

  std::string File(const char* name) const { return ReadFile(dir_ / name); }
  // Records are numbered from 1. A number past the end of the file gives an empty string, which
  // tests use to show that a record was not written.
  std::string NameRecordAt(int n) const {
    return RecordOf(File("FAMLFILE.DT4"), NameRecord::kLength, n);
  }
  std::string MarriageRecordAt(int n) const {
    return RecordOf(File("MARRFILE.DT4"), MarriageRecord::kLength, n);
  }
  // Counts by file size, so blank records and the "*Unknown" placeholders are included.
  int NameRecords() const {
    return static_cast<int>(File("FAMLFILE.DT4").size() / NameRecord::kLength);
  }
  // The children slots of marriage m as person numbers.
  std::vector<int> Children(int m) const {
    // Zeros at the end are dropped, but a 0 before a used slot stays: {0, 1} means that slot 1 is
    // empty and slot 2 holds person 1. A marriage without children gives an empty list.
    std::string record = MarriageRecordAt(m);
    std::vector<int> children;
    for (int slot = 1; slot <= 24; ++slot) {
      const Field f = MarriageRecord::children;
      children.push_back(test::Num2Of(record, f, slot));
    }
    while (!children.empty() && children.back() == 0) children.pop_back();
    return children;
  }

  // Members are destroyed in reverse order, so the Conversion in c_ goes before the console and
  // the directory it was opened with. Keep these two declared ahead of c_.
  test::TempDir dir_;
  ScriptedConsole console_;
  std::unique_ptr<Conversion> c_;
  std::unique_ptr<paf20::Paf20Tables> tables_;
  ProgramEnd end_{ExitStatus::kDone, ""};
};

// Individuals 1..n as "0 @g@INDI" records with an optional "1 SIBL".
std::vector<std::string> Individual(int g, int sibling = 0, const char* extra = nullptr) {
  std::vector<std::string> lines = {"0 @" + std::to_string(g) + "@INDI",
                                    "1 NAME Person" + std::to_string(g) + " /Test/"};
  // A sibling of 0 leaves the link out altogether, which is how a chain ends. The reference goes
  // on a line of its own after "1 SIBL", the layout this dialect uses.
  if (sibling != 0) {
    lines.push_back("1 SIBL");
    lines.push_back("2 @" + std::to_string(sibling) + "@");
  }
  if (extra != nullptr) lines.push_back(extra);
  return lines;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// The hand-made family file, imported into an empty and a filled database in
// two date formats; every record written is compared byte for byte.
struct FixtureCase {
  // The three dates are the stored text expected for the same GEDCOM dates in the given format.
  // Format 0 writes the month first, so "05041954" and the "04 MAY 1954" of format 2 are the same
  // day.
  int date_format;
  bool filled;
  const char* birth;
  const char* christening;
  const char* marriage;
};

std::string FixtureCaseText(const FixtureCase& k) {
  return "date format " + std::to_string(k.date_format) +
         (k.filled ? " into a filled database" : " into an empty database");
}
// GoogleTest finds PrintTo() by the type of its argument, so it has to stay in the namespace of
// FixtureCase. Without it a failed case would be shown as raw bytes.
void PrintTo(const FixtureCase& k, std::ostream* out) { *out << FixtureCaseText(k); }
// GoogleTest needs a different name for each parameter of a suite. Date format and database state
// together tell the four cases apart, and a new case that repeats both would clash.
std::string FixtureCaseName(const ::testing::TestParamInfo<FixtureCase>& param) {
  return test::CaseName(FixtureCaseText(param.param));
}

class Import20Fixture : public Import20, public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(Import20Fixture, WritesEveryRecordOfTheFamilyFile) {
  const FixtureCase& k = GetParam();
  std::string old_names, old_marriages, old_messages, old_locations;
  // The old records are kept as strings as well as written, since the expected files further down
  // begin with them. Only marriage 1 is expected to change, when it gets its missing wife.
  if (k.filled) {
    old_names = std::string(Person(1, "Old One", "M").Num2(NameRecord::marriages, 1)) +
                std::string(Person(2, "Old Two", "F"));
    old_marriages = Marriage(1, 1, 0);  // no wife: the check adds one
    old_messages = Record::Message(1, 1, "An old note");
    old_locations = Record::Location(1, 1, "Old Town", 1);
    WriteFile(dir_ / "FAMLFILE.DT4", old_names);
    WriteFile(dir_ / "MARRFILE.DT4", old_marriages);
    WriteFile(dir_ / "MESSFILE.DT4", old_messages);
    WriteFile(dir_ / "LOCATEFL.DT4", old_locations);
  }
  ASSERT_EQ(Import(ReadFile(RW_TEST_DATA "/import20/family.ged"), k.date_format), 0)
      << end_.message;

  // The filled database has two people but one marriage, one message and one location, so new
  // people start at 3 and the other numbers at 2. The expectations below are written relative to
  // these four values and hold for both databases.
  const int p = k.filled ? 3 : 1;  // first new person, marriage, message and location numbers
  const int m = k.filled ? 2 : 1;
  const int s = k.filled ? 2 : 1;
  const int l = k.filled ? 2 : 1;
  // Marriage numbers follow the order in which families are first named. Her parents' family 3 is
  // named in her own record and gets m + 1, while family 2 comes up only later, through "2 OTHE",
  // and gets m + 2.
  std::vector<std::string> names = {
      Person(p, "Dr. John Smith", "M")
          .Text(NameRecord::birth_date, k.birth)
          .Num2(NameRecord::birth_place, l)
          .Text(NameRecord::after_birth_date, k.christening)
          .Num2(NameRecord::death_place, l + 1)
          .Text(NameRecord::ref, "1234-56")
          .Num2(NameRecord::marriages, m)
          .Num2(NameRecord::messages, s, 1)
          .Num2(NameRecord::messages, s + 1, 2),
      // Family 3 of her "1 PARE" has no record; "2 OTHE" added family 2.
      Person(p + 1, "Mary Ann Jones", "F")
          .Num2(NameRecord::parents_marriage, m + 1)
          .Num2(NameRecord::marriages, m, 1)
          .Num2(NameRecord::marriages, m + 2, 2),
      Person(p + 2, "Ann Smith", "F").Num2(NameRecord::parents_marriage, m),
      Person(p + 3, "Bob Lee Smith").Num2(NameRecord::parents_marriage, m),
  };
  // The check adds the missing spouses in marriage order.
  int next = p + 4;
  // The spouse for the old marriage 1 is added before the one for m + 2. In the filled database
  // the four imported people are 3 to 6, the added wife is 7 and the added husband 8. In the empty
  // one there is no old marriage, and the husband is 5.
  if (k.filled) names.push_back(Person(next++, "*Unknown", "F").Num2(NameRecord::marriages, 1));
  const int unknown_husband = next;
  names.push_back(Person(next++, "*Unknown", "M").Num2(NameRecord::marriages, m + 2));

  std::string expected_names = old_names;
  for (const std::string& r : names) expected_names += r;
  // Stops here when the count is wrong, because the loop below would then compare shifted or
  // absent records. Going record by record names the one that differs, where a comparison of the
  // whole file would print it all.
  ASSERT_EQ(NameRecords(), next - 1);
  for (int n = 1; n < next; ++n) {
    EXPECT_EQ(NameRecordAt(n), RecordOf(expected_names, NameRecord::kLength, n))
        << "name record " << n;
  }

  std::string expected_marriages;
  if (k.filled) expected_marriages = Marriage(1, 1, p + 4);
  // Bob Lee stands in slot 1 although his record comes after Ann's: children are placed in the
  // reverse order of their sibling links. The export test at the end relies on the same order.
  expected_marriages += Marriage(m, p, p + 1)
                            .Text(MarriageRecord::marriage_date, k.marriage)
                            .Num2(MarriageRecord::marriage_place, l + 2)
                            .Num2(MarriageRecord::children, p + 3, 1)
                            .Num2(MarriageRecord::children, p + 2, 2);
  expected_marriages += Marriage(m + 1, 0, 0);  // family 3: named, never given; number kept
  expected_marriages += Marriage(m + 2, unknown_husband, p + 1);
  EXPECT_EQ(File("MARRFILE.DT4"), expected_marriages);

  EXPECT_EQ(File("MESSFILE.DT4"),
            old_messages + std::string(Record::Message(s, p, "Born in the old house.")) +
                std::string(Record::Message(s + 1, p, "He farmed all his life.")));
  // The owner is person p for the birth and death places but marriage m for the marriage place.
  // The location numbers run on through both, and the person and marriage records above refer to
  // them.
  EXPECT_EQ(File("LOCATEFL.DT4"),
            old_locations + std::string(Record::Location(l, p, "Provo, Utah", 1)) +
                std::string(Record::Location(l + 1, p, ", Salt Lake, Utah", 3)) +
                std::string(Record::Location(l + 2, m, ", Provo", 6)));
  // Both counters end one past the last record in use. For people that includes the added spouses,
  // and for marriages the cleared record of family 3.
  EXPECT_EQ(c_->next_person_number, next);
  EXPECT_EQ(c_->next_marriage_number, m + 3);

  // The scripted console writes cursor moves, bells and pauses into the transcript as marks such
  // as <COL 1>, <BEL> and <PAUSE 2>. The checks therefore cover where and when a text is shown as
  // well as its words.
  const std::string& shown = console_.transcript();
  EXPECT_NE(shown.find("\n\nWRITING TO NAME FILE\n\n"), std::string::npos);
  EXPECT_NE(shown.find("<COL 1> 1 " + std::string(62, ' ') + "<COL 8>new num is " + NumberText(p)),
            std::string::npos);
  EXPECT_NE(shown.find("<PAUSE 2>\n\nREADING MARRIAGE INFO\n\n"), std::string::npos);
  EXPECT_NE(shown.find("<PAUSE 2>\n\nWRITING NEW MARRIAGE FILE\n\n"), std::string::npos);
  EXPECT_NE(
      shown.find("<COL 1> 1 " + std::string(30, ' ') + "<COL 10>new number is " + NumberText(m)),
      std::string::npos);
  EXPECT_NE(shown.find("Adding person number" + NumberText(unknown_husband) + "as a husband\n"),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Import20Fixture,
    ::testing::Values(FixtureCase{0, false, "05041954", "ABT 06011954", "06141975"},
                      FixtureCase{0, true, "05041954", "ABT 06011954", "06141975"},
                      FixtureCase{2, false, "04 MAY 1954", "ABT 01 JUN 1954", "14 JUN 1975"},
                      FixtureCase{2, true, "04 MAY 1954", "ABT 01 JUN 1954", "14 JUN 1975"}),
    FixtureCaseName);

// ---------------------------------------------------------------------------
// Children reached through sibling links. Individuals get new numbers 1, 2,
// ... in file order; the family names its children by "1 CHIL".

struct ChainCase {
  // Also serves as the name of the test, so it has to differ from case to case.
  const char* what;
  std::vector<std::pair<int, int>> individuals;  // GEDCOM number, sibling number (0 none)
  std::vector<int> chil;                         // GEDCOM numbers after "1 CHIL"
  std::vector<int> children;                     // expected slots as person numbers
};

void PrintTo(const ChainCase& k, std::ostream* out) { *out << k.what; }
std::string ChainCaseName(const ::testing::TestParamInfo<ChainCase>& param) {
  return test::CaseName(param.param.what);
}

class Import20Siblings : public Import20, public ::testing::WithParamInterface<ChainCase> {};

// Only the children of marriage 1 are compared. The husband and wife are both given as individual
// 1, who has no record in several of the cases, and whatever spouse is added for that does not
// touch the children slots.
TEST_P(Import20Siblings, OrdersTheChildren) {
  const ChainCase& k = GetParam();
  SCOPED_TRACE(k.what);
  std::vector<std::string> lines = {"0 HEAD"};
  for (auto [g, sibling] : k.individuals) Append(lines, Individual(g, sibling));
  Append(lines, {"0 @1@FAMI", "1 HUSB", "2 @1@", "1 WIFE", "2 @1@"});
  for (int g : k.chil) Append(lines, {"1 CHIL", "2 @" + std::to_string(g) + "@"});
  Append(lines, {"1 CHEC", "0 EOF"});
  ASSERT_EQ(Import(Gedcom(lines)), 0) << end_.message;
  EXPECT_EQ(Children(1), k.children);
}

// Chain(1, 3) gives {1, 2}, {2, 3}, {3, 0}; the last one has no sibling.
std::vector<std::pair<int, int>> Chain(int from, int to) {  // from -> from+1 -> ... -> to
  std::vector<std::pair<int, int>> chain;
  for (int g = from; g <= to; ++g) chain.push_back({g, g < to ? g + 1 : 0});
  return chain;
}

std::vector<int> Descending(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n >= to; --n) numbers.push_back(n);
  return numbers;
}

// 2 -> 3 -> 2 -> ...: 24 moves after the child, so 25 reached, 24 kept.
std::vector<int> Alternating(int first, int second) {
  // The start is reached again after an even number of moves, so move 24 puts `first` into slot 1.
  // The first move, to `second`, ends up in slot 24, and the child itself is the one pushed out.
  std::vector<int> numbers;
  for (int i = 0; i < 24; ++i) numbers.push_back(i % 2 == 0 ? first : second);
  return numbers;
}

// Each person reached is put in front of those before. In the first case 5, 6 and 7 are people 1,
// 2 and 3, so the links from 5 give 3, 2, 1. With a second CHIL, the first leaves {2, 1}, the next
// child 3 takes the place of 2, and its sibling 4 goes in front: {4, 3, 1}. A sibling without a
// record still takes a slot, as 0.
INSTANTIATE_TEST_SUITE_P(
    Chains, Import20Siblings,
    ::testing::Values(
        ChainCase{"reverse order of the chain", {{5, 6}, {6, 7}, {7, 0}}, {5}, {3, 2, 1}},
        ChainCase{"no sibling link", {{5, 0}}, {5}, {1}},
        ChainCase{"a long chain keeps its last 24", Chain(1, 30), {1}, Descending(30, 7)},
        ChainCase{"a link to an individual without a record", {{5, 9}, {6, 0}}, {5}, {0, 1}},
        ChainCase{"a child without a record", {{5, 0}}, {8}, {}},
        ChainCase{
            "a second CHIL replaces slot 1", {{1, 2}, {2, 0}, {3, 4}, {4, 0}}, {1, 3}, {4, 3, 1}},
        ChainCase{"a loop of two", {{1, 0}, {2, 3}, {3, 2}}, {2}, Alternating(2, 3)},
        ChainCase{"a person who names itself", {{1, 1}}, {1}, std::vector<int>(24, 1)},
        ChainCase{"a loop after a tail", {{1, 2}, {2, 3}, {3, 2}}, {1}, {3, 2, 3, 2, 3, 2, 3, 2,
                                                                         3, 2, 3, 2, 3, 2, 3, 2,
                                                                         3, 2, 3, 2, 3, 2, 3, 2}},
        ChainCase{"a long chain that loops back keeps going only to its loop",
                  [] {
                    // The loop is closed only at the far end, where more than 24 people have
                    // already been reached. The shorter loops above are followed until the slots
                    // are full, while this one has to stop as soon as it comes back to 29. Going
                    // on would push further people out at the end.
                    auto chain = Chain(1, 30);
                    chain.back().second = 29;  // 30 -> 29 -> 30
                    return chain;
                  }(),
                  {1},
                  [] {
                    // 29 moves to reach 30, one more back to 29 finds the loop.
                    auto kept = Descending(30, 8);
                    kept.insert(kept.begin(), 29);
                    return kept;
                  }()}),
    ChainCaseName);

// Several families enter the same chain or loop at different points, and the last one repeats the
// fifth. What was worked out for one family must not change the result of a later one.
TEST_F(Import20, FamiliesNamingChildrenOfOneChainShareItsEnd) {
  std::vector<std::string> lines = {"0 HEAD"};
  for (auto [g, sibling] : Chain(1, 30)) Append(lines, Individual(g, sibling));
  Append(lines, Individual(31, 32));
  Append(lines, Individual(32, 31));
  // Individuals 1 to 32 stand in file order, so their GEDCOM numbers are also their person
  // numbers. No individual names a family, so the families get marriages 1 to 7 in the order of
  // this list.
  int f = 0;
  for (int child : {5, 1, 28, 30, 31, 32, 31}) {
    Append(lines,
           {"0 @" + std::to_string(++f) + "@FAMI", "1 CHIL", "2 @" + std::to_string(child) + "@"});
  }
  lines.push_back("0 EOF");
  ASSERT_EQ(Import(Gedcom(lines)), 0) << end_.message;
  EXPECT_EQ(Children(1), Descending(30, 7));  // 25 moved in front of 5: 5 and 6 dropped
  EXPECT_EQ(Children(2), Descending(30, 7));
  EXPECT_EQ(Children(3), Descending(30, 28));
  EXPECT_EQ(Children(4), std::vector<int>{30});
  EXPECT_EQ(Children(5), Alternating(31, 32));
  EXPECT_EQ(Children(6), Alternating(32, 31));
  EXPECT_EQ(Children(7), Alternating(31, 32));
}

// ---------------------------------------------------------------------------
// "2 OTHE": a further family of a spouse, added to the spouse's own record.

TEST_F(Import20, OtheFillsTheSpousesFirstFreeSlot) {
  // "2 OTHE" belongs to the spouse read just before it, here Ann. That is why it stands between
  // her reference and "1 HUSB".
  std::vector<std::string> lines = {"0 HEAD", "0 @1@INDI", "1 NAME Ann /Wife/"};
  for (int f : {1, 2, 3}) Append(lines, {"1 FAMI", "2 @" + std::to_string(f) + "@"});
  // Family 9 has no record of its own: only "2 OTHE" names it.
  Append(lines, {"0 @1@FAMI", "1 WIFE", "2 @1@", "2 OTHE @9@", "1 HUSB", "2 @7@", "0 EOF"});
  ASSERT_EQ(Import(Gedcom(lines)), 0) << end_.message;
  // Slots of two characters hold the marriages, and an unused slot is blank. The eight blanks at
  // the end are therefore the four slots still free.
  std::string ann = NameRecordAt(1);
  // Families 1-3 are marriages 1-3; phase 1 numbers nothing new; 9 becomes 4.
  EXPECT_EQ(ann.substr(NameRecord::marriages.offset, 8 * 2),
            EncodeNum2(1) + EncodeNum2(2) + EncodeNum2(3) + EncodeNum2(4) + std::string(8, ' '));
  EXPECT_EQ(c_->next_marriage_number, 5);
  // Marriage 1 got a husband placeholder (individual 7 has no record); the
  // families without records (2, 3, 4) keep their numbers by cleared
  // records and get no placeholder.
  EXPECT_EQ(MarriageRecordAt(1), std::string(Marriage(1, 2, 1)));
  EXPECT_EQ(NameRecords(), 2);
  EXPECT_EQ(File("MARRFILE.DT4"), std::string(Marriage(1, 2, 1)) + std::string(Marriage(2, 0, 0)) +
                                      std::string(Marriage(3, 0, 0)) +
                                      std::string(Marriage(4, 0, 0)));
}

// Read as a number, "2 OTHE" would give 2, its own level, and so add a family 2. That the next
// marriage number stays at 2 shows that only family 1 was numbered.
TEST_F(Import20, OtheWithoutAReferenceAddsNothing) {
  std::string gedcom = Gedcom({"0 @1@INDI", "1 NAME A /B/", "1 FAMI", "2 @1@", "0 @1@FAMI",
                               "1 WIFE", "2 @1@", "2 OTHE", "1 HUSB", "2 @1@", "0 EOF"});
  ASSERT_EQ(Import(gedcom), 0) << end_.message;
  EXPECT_EQ(NameRecordAt(1), std::string(Person(1, "A B").Num2(NameRecord::marriages, 1)));
  EXPECT_EQ(c_->next_marriage_number, 2);
}

TEST_F(Import20, OtheWithAllEightSlotsUsedShowsTheLimit) {
  std::vector<std::string> lines = {"0 HEAD"};
  Append(lines, Individual(1));
  Append(lines, Individual(2));
  // These lines follow directly after individual 2, so the eight families fill the slots of person
  // 2 and leave person 1 with none.
  for (int f = 1; f <= 8; ++f) Append(lines, {"1 FAMI", "2 @" + std::to_string(f) + "@"});
  Append(lines, {"0 @1@FAMI", "1 HUSB", "2 @1@", "2 OTHE @20@", "1 WIFE", "2 @2@", "2 OTHE @21@",
                 "0 EOF"});
  ASSERT_EQ(Import(Gedcom(lines)), 0) << end_.message;
  // Only the wife's extra family is turned away. Family 20 of the husband is the ninth to be
  // named, so it becomes marriage 9 and goes into his empty first slot.
  const std::string& shown = console_.transcript();
  EXPECT_NE(shown.find("PERSON NUMBER 2 HAS OVER THE RW LIMIT OF 8 HUSBANDS\n<PAUSE 4>"),
            std::string::npos);
  // The husband had a free slot 1.
  EXPECT_EQ(DecodeNum2(std::string_view(NameRecordAt(1)).substr(NameRecord::marriages.offset, 2)),
            9);
  EXPECT_EQ(MarriageRecordAt(1), std::string(Marriage(1, 1, 2)));
}

// Individual 5 has no record, so there is no person to whom family 2 could be added. The import
// ends with status 1: the person already written stays, and the marriage is not written.
TEST_F(Import20, OtheAfterASpouseWithoutARecordStops) {
  std::string gedcom =
      Gedcom({"0 @1@INDI", "1 NAME A /B/", "0 @1@FAMI", "1 HUSB", "2 @5@", "2 OTHE @2@", "0 EOF"});
  EXPECT_EQ(Import(gedcom), 1);
  EXPECT_NE(end_.message.find("2 OTHE"), std::string::npos) << end_.message;
  EXPECT_EQ(NameRecords(), 1);
  EXPECT_EQ(MarriageRecordAt(1), "");
}

// ---------------------------------------------------------------------------
// Failures that end the import.

TEST_F(Import20, APaf21FileIsRefused) {
  // A 2.1 file writes "@I1@ INDI" with a letter and a blank, where this dialect has "@1@INDI". The
  // refusal has to come before the first name record is written, so that the database stays as it
  // was.
  std::string gedcom = Gedcom({"0 HEAD", "0 @I1@ INDI", "1 NAME A /B/", "0 TRLR"});
  EXPECT_EQ(Import(gedcom), 1);
  EXPECT_NE(console_.transcript().find(
                "<BEL>\nERROR - Please restart this program and specify that the \n"
                "GEDCOM file is a 2.1 format file.\n<BEL><PAUSE 12>"),
            std::string::npos)
      << console_.transcript();
  EXPECT_EQ(File("FAMLFILE.DT4"), "");
}

// The "2 7" line does hold a readable number, but without an "@" it must not be taken as a
// reference. The directory is emptied for each tag, as otherwise the person written in the first
// round would be counted again in the next.
TEST_F(Import20, AReferenceWithoutAtSignStopsAtOnce) {
  for (const char* tag : {"FAMI", "PARE", "SIBL"}) {
    SCOPED_TRACE(tag);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    std::string gedcom =
        Gedcom({"0 @1@INDI", "1 NAME First /One/", "0 @2@INDI", "1 NAME Second /Two/",
                std::string("1 ") + tag, "2 7", "1 SEX F", "0 EOF"});
    EXPECT_EQ(Import(gedcom), 1);
    EXPECT_EQ(end_.message, std::string("ERROR ") + tag);
    // The first person stays; the current one is not written.
    EXPECT_EQ(NameRecords(), 1);
    EXPECT_EQ(NameRecordAt(1).substr(5, 9), "First One");
  }
}

TEST_F(Import20, NumbersOutsideTheArraysStopTheImport) {
  // GEDCOM numbers and new person numbers serve as array indexes, and each has a limit of its own.
  // In the case that starts at 15500, individual 1 still fits as person 15500, and the import
  // stops only when the sibling link leads to person 15501.
  struct Case {
    std::vector<std::string> lines;
    int first_person;  // next_person_number at the start
    const char* says;
  } cases[] = {
      {{"0 @17001@INDI"}, 1, "Individual number 17001"},
      {{"0 @-1@INDI"}, 1, "Individual number -1"},
      {{"0 @1@INDI", "1 FAMI", "2 @15501@"}, 1, "Family number 15501"},
      {{"0 @1@INDI", "1 PARE", "2 @-2@"}, 1, "Family number -2"},
      {{"0 @1@INDI", "1 SIBL", "2 @17001@"}, 1, "Individual number 17001"},
      {{"0 @1@INDI", "1 SIBL", "2 @2@"}, 15501, "Person number 15501"},
      {{"0 @99999@FAMI"}, 1, "Family number 99999"},
      {{"0 @1@FAMI", "1 HUSB", "2 @20000@"}, 1, "Individual number 20000"},
      {{"0 @1@FAMI", "1 CHIL", "2 @-5@"}, 1, "Individual number -5"},
      {{"0 @1@INDI", "0 @1@FAMI", "1 CHIL", "2 @1@"}, 15501, "Person number 15501"},
      {{"0 @1@INDI", "1 SIBL", "2 @2@", "0 @2@INDI", "0 @1@FAMI", "1 CHIL", "2 @1@"},
       15500,
       "Person number 15501"},
      {{"0 @1@INDI", "0 @1@FAMI", "1 WIFE", "2 @1@", "2 OTHE @15501@"}, 1, "Family number 15501"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> lines = k.lines;
    lines.push_back("0 EOF");
    // Names the case by its last line before "0 EOF", which in most of them is the reference that
    // is refused.
    SCOPED_TRACE(lines[lines.size() - 2]);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    // A name file of blank records puts the first new person where the case needs it.
    WriteFile(dir_ / "FAMLFILE.DT4",
              std::string(static_cast<size_t>(k.first_person - 1) * NameRecord::kLength, ' '));
    EXPECT_EQ(Import(Gedcom(lines)), 1);
    EXPECT_NE(end_.message.find(k.says), std::string::npos) << end_.message;
    // The message has to stay on one line, whichever limit was hit.
    EXPECT_EQ(end_.message.find('\n'), std::string::npos);
  }
}

// ---------------------------------------------------------------------------

TEST_F(Import20, AFileWithoutEofEndsEachPassAtItsEnd) {
  // The marriage is still being collected when the text runs out, with no later line to complete
  // it. The end of the file has to write it just as "0 EOF" would, with its place and both
  // spouses.
  std::string gedcom = Gedcom({"0 @1@INDI", "1 NAME A /Man/", "1 FAMI", "2 @1@", "0 @2@INDI",
                               "1 NAME B /Woman/", "1 FAMI", "2 @1@", "0 @1@FAMI", "1 HUSB",
                               "2 @1@", "1 WIFE", "2 @2@", "1 MARR", "2 PLAC Provo"});
  ASSERT_EQ(Import(gedcom), 0) << end_.message;
  EXPECT_EQ(NameRecords(), 2);
  EXPECT_EQ(MarriageRecordAt(1),
            std::string(Marriage(1, 1, 2).Num2(MarriageRecord::marriage_place, 1)));
  // The one place used one location number, although the file is read in more than one pass.
  EXPECT_EQ(c_->next_location_number, 2);
}

// The person keeps marriages 1 to 8 and has no slot for the ninth. Marriage 9 still names that
// person as husband, so the link exists on the marriage's side only.
TEST_F(Import20, ANinthFamilyIsNotLinkedButStillImported) {
  std::vector<std::string> lines = {"0 HEAD", "0 @1@INDI", "1 NAME Much /Married/", "1 SEX M"};
  for (int f = 1; f <= 9; ++f) Append(lines, {"1 FAMI", "2 @" + std::to_string(f) + "@"});
  Append(lines, {"0 @9@FAMI", "1 HUSB", "2 @1@", "0 EOF"});
  ASSERT_EQ(Import(Gedcom(lines)), 0) << end_.message;
  EXPECT_NE(
      console_.transcript().find("<BEL>This person has over the RW limit of 8 spouses\n<PAUSE 7>"),
      std::string::npos);
  std::string person = NameRecordAt(1);
  std::string slots;
  for (int m = 1; m <= 8; ++m) slots += EncodeNum2(m);
  EXPECT_EQ(person.substr(NameRecord::marriages.offset, 16), slots);
  // Marriage 9 is written, and gets a wife placeholder (person 2).
  EXPECT_EQ(MarriageRecordAt(9), std::string(Marriage(9, 1, 2)));
}

TEST_F(Import20, TheLineAfterSiblIsTheReferenceAndStillDispatched) {
  // A "1 SIBL" whose next line is "1 CHEC" with an "@" in it: the sibling is
  // taken from it, and it still completes the record.
  std::string gedcom = Gedcom({"0 @1@INDI", "1 NAME A /B/", "1 SIBL", "1 CHEC @2@", "1 SEX F",
                               "0 @2@INDI", "1 NAME C /D/", "0 EOF"});
  ASSERT_EQ(Import(gedcom), 0) << end_.message;
  EXPECT_EQ(tables_->sibling_refs[1], 2);
  EXPECT_EQ(NameRecordAt(1), std::string(Person(1, "A B")));  // "1 SEX F" came after the record
  EXPECT_EQ(NameRecords(), 2);
}

// The steps both dialects share report in this one as well: a place or
// title cut, a title replaced, and lines passed over under a value stored
// (the reference lines after "1 FAMI", "1 HUSB" and "1 SIBL" are taken).
TEST_F(Import20, TheReportCountsWhatIsCutReplacedOrPassedOver) {
  // The numbers in the margin are the file lines that the expected entries refer to, so a line
  // added or removed here shifts them.
  std::string gedcom = Gedcom({"0 HEAD",                          // 1
                               "0 @1@INDI",                       // 2
                               "1 TITL Dr.",                      // 3
                               "1 NAME Ann /Early/",              // 4
                               "1 TITL Queen of England",         // 5
                               "1 BIRT",                          // 6
                               "2 DATE 19000101",                 // 7
                               "2 PLAC " + std::string(45, 'p'),  // 8
                               "2 SOUR @5@",                      // 9
                               "3 PAGE 2",                        // 10
                               "1 FAMI",                          // 11
                               "2 @1@",                           // 12
                               "1 SIBL",                          // 13
                               "2 @2@",                           // 14
                               "0 @2@INDI",                       // 15
                               "0 @1@FAMI",                       // 16
                               "1 HUSB",                          // 17
                               "2 @1@",                           // 18
                               "1 MARR",                          // 19
                               "2 PLAC York",                     // 20
                               "2 NOTE in the chapel",            // 21
                               "0 EOF"});
  // With title placement 3 the title goes to the occupation field, as the check of that field
  // below shows.
  ASSERT_EQ(Import(gedcom, 0, 3), 0) << end_.message;
  using K = ImportReport::Kind;
  std::vector<std::tuple<K, std::string, int>> seen;
  for (const ImportReport::Entry& e : c_->report.entries())
    seen.emplace_back(e.kind, e.what, e.line);
  // A replaced title is reported at the line of the one that was lost, 3 and not 5. "Queen of
  // England" has 16 characters and is cut to 15, and the place of 45 is cut to 40. "3 PAGE 2" has
  // no entry of its own because it lies below the SOUR line already reported.
  EXPECT_EQ(seen, (std::vector<std::tuple<K, std::string, int>>{
                      {K::kReplaced, "TITL", 3},
                      {K::kFieldCut, "title", 5},
                      {K::kFieldCut, "place", 8},
                      {K::kTagPassedOver, "INDI BIRT SOUR", 9},
                      {K::kTagPassedOver, "FAM MARR NOTE", 21}}));
  const std::string person = NameRecordAt(1);
  EXPECT_EQ(test::FieldOf(person, NameRecord::occupation), PadTo("Queen of Englan", 25));
  EXPECT_EQ(test::FieldOf(RecordOf(File("LOCATEFL.DT4"), LocationRecord::kLength, 1),
                          LocationRecord::place),
            std::string(40, 'p'));
  // The reference line after "1 SIBL" was used for the link, and for that reason it is not among
  // the lines passed over.
  EXPECT_EQ(tables_->sibling_refs[1], 2);
}

// CR LF, LF and CR alone all end a line: one file in each form gives one database.
TEST_F(Import20, EveryLineEndGivesTheSameDatabase) {
  const std::string lines = RW_TEST_DATA "/lines/";
  ASSERT_EQ(Import(ReadFile(lines + "paf20_crlf.ged")), 0) << end_.message;
  ASSERT_EQ(NameRecords(), 1);
  EXPECT_EQ(NameRecordAt(1),
            std::string(Person(1, "Ada Lovelace", "F").Num2(NameRecord::messages, 1)));
  EXPECT_EQ(File("MESSFILE.DT4"), std::string(Record::Message(1, 1, "Wrote the first program.")));
  // Kept in memory because the loop removes the directory. The CR LF result was checked against
  // fixed records above, so the other two forms need only match it.
  const std::string names = File("FAMLFILE.DT4");
  const std::string messages = File("MESSFILE.DT4");
  for (const char* file : {"paf20_lf.ged", "paf20_cr.ged"}) {
    SCOPED_TRACE(file);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    // Import() opens the new Conversion before its assignment destroys the old one. Letting go of
    // the old one first keeps two of them from being open over the same paths.
    c_.reset();
    ASSERT_EQ(Import(ReadFile(lines + file)), 0) << end_.message;
    EXPECT_EQ(File("FAMLFILE.DT4"), names);
    EXPECT_EQ(File("MESSFILE.DT4"), messages);
  }
}

// The sample files may be of any kind, so nothing is said about the records they give. The test
// asks only that the import returns or ends through ProgramEnd with status 0 or 1; without samples
// it is skipped.
TEST_F(Import20, EveryRealGedcomFileEndsInOrder) {
  RW_SAMPLES_OR_SKIP(samples);
  for (const auto& entry : std::filesystem::directory_iterator(samples)) {
    if (entry.path().extension() != ".ged") continue;
    SCOPED_TRACE(entry.path().string());
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    c_.reset();
    int status = Import(ReadFile(entry.path().string()));
    EXPECT_TRUE(status == 0 || status == 1) << status;
  }
}

// ---------------------------------------------------------------------------
// The real program, piped: the dialogue hands its answers to the import, and
// an export reads back what the import wrote.

TEST_F(Import20, TheProgramImportsAndExportsTheFamilyFile) {
  // The program works in a directory of its own, apart from dir_, so that the two databases can be
  // compared file by file.
  test::TempDir run;
  const std::string gedcom = ReadFile(RW_TEST_DATA "/import20/family.ged");
  WriteFile(run / "IN.GED", gedcom);
  // One answer per line, in the order of the program's questions. The 2 and the 1 near the end are
  // the date format and title placement, and must match the arguments of the Import() call below,
  // or the files will differ.
  std::string answers =
      "A\nC\n" + run.path() + "/\n" + run / "IN.GED" + "\n" + run.path() + "/\n0\n2\n1\nY\n";
  test::RunResult imported = test::RunBinary({RW_BINARY}, answers, run.path());
  ASSERT_EQ(imported.status, 0) << imported.output;

  // The same import in-process, with the options answered above.
  ASSERT_EQ(Import(gedcom, 2, 1), 0) << end_.message;
  for (const char* file : {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4"}) {
    EXPECT_EQ(ReadFile(run / file), File(file)) << file;
  }

  // The export runs over the database the program has just written, so this part covers reading
  // the records back as well.
  std::string export_answers = "C\nC\n" + run.path() + "/\n" + run / "OUT.GED" + "\nY\n";
  test::RunResult exported = test::RunBinary({RW_BINARY}, export_answers, run.path());
  ASSERT_EQ(exported.status, 0) << exported.output;
  std::string out = ReadFile(run / "OUT.GED");
  // Only parts of the output are compared. They show the 2.1 form of references, I4 before I3 as
  // in the children slots, and the second family of person 2 as F3, since F2 is the number kept
  // for the family without a record.
  for (const char* block :
       {"0 @I1@ INDI\r\n1 NAME Dr. John /Smith/\r\n1 SEX M\r\n1 BIRT\r\n"
        "2 DATE 04 MAY 1954\r\n",
        "0 @F1@ FAM\r\n1 HUSB @I1@\r\n1 WIFE @I2@\r\n1 CHIL @I4@\r\n1 CHIL @I3@\r\n"
        "1 MARR\r\n2 DATE 14 JUN 1975\r\n",
        "1 FAMS @F1@\r\n1 FAMS @F3@\r\n"}) {
    EXPECT_NE(out.find(block), std::string::npos) << block << "\nin\n" << out;
  }
}

}  // namespace
}  // namespace rw
