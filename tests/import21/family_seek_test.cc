// The family pass seeks past the records the first pass found no family
// record among. What it sees must be what reading every line gives: the same
// lines, line numbers, tag paths and accounting, whatever the character set,
// the line ends, the order of the records and where "0 TRLR" stands.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "import/gedcom_lines.h"
#include "import21/paf21_import.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

// What a pass sees of one line.
struct Seen {
  int number;
  std::string line, written, path;
  int level;
  bool accounted, ended;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << s.number << " [" << s.line << "] [" << s.written << "] [" << s.path << "] "
             << s.level << (s.accounted ? " accounted" : "") << (s.ended ? " ended" : "");
}

Seen SeenOf(const GedcomLines& in) {
  return {in.line_number(),
          std::string(in.line()),
          std::string(in.written_line()),
          in.TagPath(),
          in.Level(),
          in.AccountedFor(),
          in.ended()};
}

enum class FirstReading { kEveryLine, kLevelZeroLines };

struct Reading {
  GedcomCharset charset = GedcomCharset::kCopied;
  bool gedcom7 = false;
  FirstReading first = FirstReading::kEveryLine;
  int64_t seek_distance = 0;  // -1: the reader's own
};

// The first reading, to the first "0 TRLR" as the individual pass reads,
// then the family pass's walk: its search for family records, and the
// lines of each, as ReadFamilies and ReadFamilyLines go through them (a
// level-2 line is accounted for, as a reference line may be). seek false
// walks by NextLevelZero alone, the way every line is read.
std::vector<Seen> Walk(Conversion& c, const std::string& path, const Reading& r, bool seek,
                       const std::string& rewrite_to = "") {
  std::string error;
  EXPECT_TRUE(c.gedcom_in.OpenAt(path, error)) << error;
  GedcomLines in(c, "0 TRLR");
  in.set_charset(r.charset, CodePage::k437);
  in.set_gedcom7(r.gedcom7);
  in.set_wanted(paf21::StopsFamilyPass);
  if (r.seek_distance >= 0) in.set_seek_distance(r.seek_distance);
  while (!in.Is("0 TRLR")) {
    if (r.first == FirstReading::kEveryLine) {
      in.Next();
    } else {
      in.NextLevelZero();
    }
  }
  // The file changed behind the reader: what is read again shows the change.
  if (!rewrite_to.empty()) test::WriteFile(path, rewrite_to);
  in.Restart();
  std::vector<Seen> seen;
  for (int records = 0; !in.Is("0 TRLR") && records < 1000; ++records) {
    if (seek) {
      in.NextWantedLevelZero();
    } else {
      do {
        in.NextLevelZero();
      } while (!in.ended() && !paf21::StopsFamilyPass(in.line()));
    }
    seen.push_back(SeenOf(in));
    while (!in.Is("0 TRLR") && paf21::StopsFamilyPass(in.line())) {
      for (in.Next(); !in.Is("1 CHEC") && !in.IsLevelZero(); in.Next()) {
        if (in.Level() == 2) in.MarkAccountedFor();
        seen.push_back(SeenOf(in));
      }
      seen.push_back(SeenOf(in));
      if (in.Is("1 CHEC")) break;
    }
  }
  c.gedcom_in.Close();
  return seen;
}

std::string Lines(const std::vector<std::string>& lines, std::string_view end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(end);
  return text;
}

// Individual records numbered from..to, each of nine lines.
std::vector<std::string> Individuals(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i <= to; ++i) {
    const std::string n = std::to_string(i);
    for (const std::string& line : std::vector<std::string>{
             "0 @I" + n + "@ INDI", "1 NAME Given" + n + " /Surname/", "1 SEX M", "1 BIRT",
             "2 DATE 1 JAN 1900", "2 PLAC Leeds,Yorkshire,England", "1 FAMS @F" + n + "@",
             "1 NOTE A note", "2 CONT that goes on"}) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> Family(int n) {
  const std::string f = std::to_string(n);
  return {"0 @F" + f + "@ FAM", "1 HUSB @I" + f + "@", "1 MARR",
          "2 DATE 2 FEB 1920",  "2 PLAC York",         "1 CHIL @I" + std::to_string(n + 1) + "@"};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kHead = {"0 HEAD", "1 SOUR PAF", "1 CHAR ASCII"};

struct Case {
  const char* name;
  std::string text;
  GedcomCharset charset = GedcomCharset::kCopied;
  bool gedcom7 = false;
};

std::vector<Case> Cases() {
  return {
      {"families after the individuals", Lines(kHead + Individuals(1, 4) + Family(1) + Family(2) +
                                               std::vector<std::string>{"0 TRLR"})},
      {"families among the individuals and other records",
       Lines(kHead + Family(1) + Individuals(1, 2) +
             std::vector<std::string>{"0 @S1@ SOUR", "1 TITL A book", "0 @N1@ NOTE text",
                                      "1 CONT more"} +
             Family(2) + Family(3) + Individuals(3, 3) +
             std::vector<std::string>{"1 CHEC", "0 @F4@ FAM", "1 WIFE @I3@", "1 CHEC",
                                      "1 HUSB @I4@", "0 @F5@ FAM", "0 TRLR"})},
      {"a family record as the first line",
       Lines(std::vector<std::string>{"0 @F1@ FAM", "1 HUSB @I1@"} + Individuals(1, 2) + Family(2) +
             std::vector<std::string>{"0 TRLR"})},
      {"no trailer", Lines(kHead + Individuals(1, 3) + Family(1) + Individuals(4, 4))},
      {"no trailer, no family", Lines(kHead + Individuals(1, 3))},
      {"records after the trailer",
       Lines(kHead + Individuals(1, 2) + Family(1) +
             std::vector<std::string>{"0 TRLR", "0 @F2@ FAM", "1 HUSB @I2@", "0 TRLR"})},
      {"trailer look-alikes",
       Lines(kHead + Individuals(1, 2) +
             std::vector<std::string>{"1 TRLR", " 0 TRLR", "0  TRLR", "00 TRLR", "0 @T1@ TRLR"} +
             Family(1) + Individuals(3, 3) + std::vector<std::string>{"0 TRLRX", "0 @F2@ FAM"})},
      {"family lines of odd levels",
       Lines(kHead + Individuals(1, 2) +
             std::vector<std::string>{"01 @F1@ FAM", "1 HUSB @I1@", "0X", "2 DATE 1900",
                                      "012 @F2@ FAM", "3 WIFE @I2@", "0000 @F3@ FAM", "1 CHIL @I1@",
                                      "0 @F4@ FAM extra", "0 @F5@FAM", "0 @F6@  FAM"} +
             Individuals(3, 3) + Family(7) + std::vector<std::string>{"0 TRLR"})},
      {"a family completed by 1 CHEC, then one of a deep level",
       Lines(kHead + Family(1) + std::vector<std::string>{"1 CHEC"} + Individuals(1, 2) +
             std::vector<std::string>{"012 @F2@ FAM", "13 NOTE x", "0 TRLR"})},
      {"lines ended by CR alone", Lines(kHead + Individuals(1, 3) + Family(1) + Individuals(4, 4) +
                                            Family(2) + std::vector<std::string>{"0 TRLR"},
                                        "\r")},
      {"lines ended by LF alone, blank lines, lines without a level",
       Lines(kHead + std::vector<std::string>{"", "text without a level"} + Individuals(1, 2) +
                 std::vector<std::string>{"", "0", "0 @F1@ FAM", "", "1 HUSB @I1@"} +
                 Individuals(3, 3) + Family(2) + std::vector<std::string>{"0 TRLR"},
             "\n")},
      {"escaped at signs in a family record",
       Lines(kHead + Individuals(1, 2) +
             std::vector<std::string>{"0 @F1@ FAM @@ text", "1 HUSB @@I1@", "2 NOTE a@@b",
                                      "1 WIFE @I2@"} +
             Individuals(3, 3) + std::vector<std::string>{"0 @F2@ FAM", "0 TRLR"})},
      {"GEDCOM 7 escapes",
       Lines(std::vector<std::string>{"0 HEAD", "1 GEDC", "2 VERS 7.0"} + Individuals(1, 2) +
             std::vector<std::string>{"0 @F1@ FAM", "1 HUSB @@I1@", "1 NOTE @@x@@"} +
             Individuals(3, 3) + Family(2) + std::vector<std::string>{"0 TRLR"}),
       GedcomCharset::kCopied, true},
      {"UTF-8 with a byte-order mark and marks that hide a level",
       Lines(std::vector<std::string>{"\xEF\xBB\xBF"
                                      "0 HEAD",
                                      "1 CHAR UTF-8"} +
             Individuals(1, 2) +
             std::vector<std::string>{"\xEF\xBB\xBF"
                                      "0 @F1@ FAM",
                                      "1 HUSB @I1@",
                                      "\xC3\xA9"
                                      "0 @F2@ FAM",
                                      "0 @F3@ FAM caf\xC3\xA9", "2 PLAC Z\xC3\xBCrich",
                                      "\xE2\x80\x8B"
                                      "0 @F4@ FAM"} +
             Individuals(3, 3) + Family(5) + std::vector<std::string>{"0 TRLR"}),
       GedcomCharset::kUtf8},
      {"a byte-order mark before a family record",
       Lines(std::vector<std::string>{"\xEF\xBB\xBF"
                                      "0 @F1@ FAM",
                                      "1 HUSB @I1@"} +
             Individuals(1, 2) + Family(2) + std::vector<std::string>{"0 TRLR"}),
       GedcomCharset::kUtf8},
      {"ANSEL marks before a level and in the text",
       Lines(std::vector<std::string>{"0 HEAD", "1 CHAR ANSEL"} + Individuals(1, 2) +
             std::vector<std::string>{"\xE2"
                                      "0 @F1@ FAM",
                                      "1 HUSB @I1@",
                                      "\xE2"
                                      "0 @I9@ INDI",
                                      "0 @F2@ FAM",
                                      "2 PLAC Z\xE8u"
                                      "rich",
                                      "\xB0"
                                      "0 @F3@ FAM",
                                      "\x80"
                                      "0 TRLR"} +
             Individuals(3, 3) + Family(4) + std::vector<std::string>{"0 TRLR"}),
       GedcomCharset::kAnsel},
      {"Windows-1252 text",
       Lines(kHead + Individuals(1, 2) +
             std::vector<std::string>{"\xA0"
                                      "0 @F1@ FAM",
                                      "0 @F2@ FAM", "2 PLAC Z\xFCrich"} +
             Individuals(3, 3) + Family(3) + std::vector<std::string>{"0 TRLR"}),
       GedcomCharset::kWindows1252},
      {"many individuals before the families, then more",
       Lines(kHead + Individuals(1, 900) + Family(1) + Family(2) + Individuals(901, 1800) +
             Family(3) + std::vector<std::string>{"0 TRLR"})},
  };
}

// Every fixture, read first line by line or by level-0 lines, walked with a
// seek wherever one can go and at the reader's own distance: each time the
// family pass sees what reading every line shows it.
TEST(FamilySeek, SeesWhatReadingEveryLineSees) {
  test::TempDir dir;
  ScriptedConsole console;
  auto c = test::OpenDatabase(console, dir.path());
  const std::string path = dir / "IN.GED";
  for (const Case& k : Cases()) {
    test::WriteFile(path, k.text);
    const Reading every{k.charset, k.gedcom7, FirstReading::kEveryLine, 0};
    const std::vector<Seen> expected = Walk(*c, path, every, false);
    ASSERT_FALSE(expected.empty()) << k.name;
    for (FirstReading first : {FirstReading::kEveryLine, FirstReading::kLevelZeroLines}) {
      for (int64_t distance : {int64_t{0}, int64_t{-1}}) {
        const Reading r{k.charset, k.gedcom7, first, distance};
        EXPECT_EQ(Walk(*c, path, r, true), expected)
            << k.name << ", first reading " << static_cast<int>(first) << ", distance " << distance;
      }
    }
  }
}

// A family record put into the file in place of an individual's line after
// the first reading: the walk that seeks does not see it, for it passes over
// those lines unread; reading every line does.
TEST(FamilySeek, PassesOverTheLinesBetweenFamilyRecordsUnread) {
  test::TempDir dir;
  ScriptedConsole console;
  auto c = test::OpenDatabase(console, dir.path());
  const std::string path = dir / "IN.GED";
  struct Stretch {
    int individuals;
    int64_t distance;
  };
  for (Stretch s : {Stretch{3, 0}, Stretch{900, -1}}) {
    const std::string text = Lines(kHead + Individuals(1, s.individuals) + Family(1) +
                                   std::vector<std::string>{"0 TRLR"});
    // "1 NAME Given2 /Surname/" of the same length, now a family record.
    std::string changed = text;
    const size_t at = changed.find("1 NAME Given2 /Surname/");
    ASSERT_NE(at, std::string::npos);
    changed.replace(at, 23, "0 @F9@ FAM xxxxxxxxxxxx");
    ASSERT_EQ(changed.size(), text.size());
    const Reading r{GedcomCharset::kCopied, false, FirstReading::kEveryLine, s.distance};
    test::WriteFile(path, text);
    const std::vector<Seen> unchanged = Walk(*c, path, r, false);
    test::WriteFile(path, text);
    EXPECT_EQ(Walk(*c, path, r, true, changed), unchanged) << s.individuals;
    test::WriteFile(path, text);
    const std::vector<Seen> read_again = Walk(*c, path, r, false, changed);
    ASSERT_FALSE(read_again.empty());
    EXPECT_EQ(read_again.front().line, "0 @F9@ FAM xxxxxxxxxxxx") << s.individuals;
  }
}

// Far enough past the reader's own distance the walk seeks; short of it
// every line is read, and a change there is seen.
TEST(FamilySeek, ReadsAShortStretchRatherThanSeek) {
  test::TempDir dir;
  ScriptedConsole console;
  auto c = test::OpenDatabase(console, dir.path());
  const std::string path = dir / "IN.GED";
  const std::string text =
      Lines(kHead + Individuals(1, 3) + Family(1) + std::vector<std::string>{"0 TRLR"});
  std::string changed = text;
  const size_t at = changed.find("1 NAME Given2 /Surname/");
  ASSERT_NE(at, std::string::npos);
  changed.replace(at, 23, "0 @F9@ FAM xxxxxxxxxxxx");
  test::WriteFile(path, text);
  const Reading r{GedcomCharset::kCopied, false, FirstReading::kEveryLine, -1};
  const std::vector<Seen> seen = Walk(*c, path, r, true, changed);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().line, "0 @F9@ FAM xxxxxxxxxxxx");
}

}  // namespace
}  // namespace rw
