// The modern export (GEDCOM 5.5.1 in UTF-8): the examples line by line,
// code-page text, every stored date layout, long notes, and a structural
// check of whole files against the PAF 2.1 export of the same database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "base/utf8.h"
#include "charset/code_page.h"
#include "dates/dates.h"
#include "export/export.h"
#include "export/export_fixture.h"
#include "export/format_lines.h"
#include "support/records.h"
#include "support/samples.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

using N = NameRecord;
using M = MarriageRecord;
using test::Joined;
using test::LinesOf;
using test::Record;

bool IsValidUtf8(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    size_t length = Utf8Length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool IsPointer(std::string_view value) {
  return value.size() > 2 && value.front() == '@' && value.back() == '@' &&
         value.substr(1, value.size() - 2).find('@') == std::string_view::npos;
}

// Every fault of a GEDCOM 5.5.1 file that a validator would report about
// its structure, one text each ("line 12: ..."); none for a good file.
std::vector<std::string> StructuralFaults(const std::string& file) {
  std::vector<std::string> faults;
  std::set<std::string> records;
  std::vector<std::pair<size_t, std::string>> pointers;
  int previous_level = -1;
  std::vector<std::string> lines = LinesOf(file);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    auto fault = [&](const std::string& what) {
      faults.push_back("line " + std::to_string(i + 1) + ": " + what + " [" + line + "]");
    };
    if (line.size() > 255) fault("longer than 255 bytes");
    if (!IsValidUtf8(line)) fault("not UTF-8");
    for (char ch : line) {
      if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
        fault("control character");
        break;
      }
    }
    if (!line.empty() && line.back() == ' ') fault("trailing blank");
    size_t at = 0;
    while (at < line.size() && IsDigit(line[at])) ++at;
    if (at == 0 || at > 2 || (at == 2 && line[0] == '0') || at == line.size() || line[at] != ' ') {
      fault("no level");
      continue;
    }
    int level = std::stoi(line.substr(0, at));
    if (level > previous_level + 1) fault("level steps by more than one");
    previous_level = level;
    std::string_view rest = std::string_view(line).substr(at + 1);
    if (!rest.empty() && rest.front() == '@') {
      size_t close = rest.find('@', 1);
      if (level != 0 || close == std::string_view::npos || close + 1 >= rest.size() ||
          rest[close + 1] != ' ') {
        fault("bad cross-reference");
        continue;
      }
      if (!records.insert(std::string(rest.substr(0, close + 1))).second) fault("xref twice");
      rest.remove_prefix(close + 2);
    }
    size_t tag_end = rest.find(' ');
    std::string_view tag = rest.substr(0, tag_end);
    if (tag.empty() ||
        tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789") != std::string_view::npos) {
      fault("bad tag");
    }
    if (tag_end == std::string_view::npos) continue;
    std::string_view value = rest.substr(tag_end + 1);
    // A note's own leading blanks are text; elsewhere a blank there is an extra delimiter.
    if (value.empty() || (value.front() == ' ' && tag != "NOTE" && tag != "CONT")) {
      fault("empty value or two delimiters");
    }
    if (IsPointer(value)) {
      pointers.emplace_back(i + 1, std::string(value));
      continue;
    }
    for (size_t a = 0; a < value.size();) {
      size_t run = 0;
      while (a + run < value.size() && value[a + run] == '@') ++run;
      if (run % 2 == 1) fault("a single @ in a value");
      a += run > 0 ? run : 1;
    }
  }
  for (const auto& [line, pointer] : pointers) {
    if (!records.count(pointer)) {
      faults.push_back("line " + std::to_string(line) + ": no record " + pointer);
    }
  }
  if (lines.empty() || lines.front() != "0 HEAD") faults.push_back("does not start with 0 HEAD");
  if (lines.empty() || lines.back() != "0 TRLR") faults.push_back("does not end with 0 TRLR");
  return faults;
}

// What both formats must have alike, in order: the record lines and
// links whole, the level and tag of events and the other values, and each
// line of note text (a modern note runs on where the PAF 2.1 file starts
// another, so a NOTE and a CONT line count alike).
std::vector<std::string> RecordsAndLinks(const std::string& file) {
  std::vector<std::string> out;
  for (const std::string& line : LinesOf(file)) {
    if (line.starts_with("0 @I") || line.starts_with("0 @F") || line == "0 TRLR" ||
        (line.starts_with("1 ") && line.back() == '@' && !line.starts_with("1 SUBM"))) {
      out.push_back(line);
      continue;
    }
    if (line.starts_with("1 NOTE") || line.starts_with("2 CONT")) out.push_back("note line");
    for (const char* tag : {"1 BIRT", "1 CHR", "1 DEAT", "1 BURI", "1 MARR", "1 OCCU", "1 REFN",
                            "2 DATE", "2 PLAC"}) {
      if (line.starts_with(tag)) out.push_back(tag);
    }
  }
  return out;
}

// A database in a temporary directory and its export in both formats,
// whose body is read from the NAME of @I1@ on.
class ModernExportTest : public test::ExportFixture {
 protected:
  std::vector<std::string> Body(const std::string& file) {
    std::vector<std::string> lines = LinesOf(file);
    auto first = std::find(lines.begin(), lines.end(), "0 @I1@ INDI");
    return std::vector<std::string>(first == lines.end() ? lines.end() : first + 1, lines.end());
  }
};

// The examples' database, checked against a file whose every line was read
// by hand: header, trimmed places and notes, names, each date layout there.
TEST_F(ModernExportTest, ExamplesLineByLine) {
  std::string examples = dir_ / "examples";
  std::filesystem::copy(std::string(RW_TEST_DATA) + "/../../examples/database", examples,
                        std::filesystem::copy_options::recursive);
  // The note files are named as the import wrote them: relative to its directory.
  std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::current_path(examples);
  std::string paf = Export(ExportFormat::kPaf21, CodePage::k437, examples);
  std::string modern = Export(ExportFormat::kModern, CodePage::k437, examples);
  std::filesystem::current_path(old_dir);

  // The header's time of day is the clock's: checked for its form, then masked.
  size_t time = modern.find("\n2 TIME ");
  ASSERT_NE(time, std::string::npos);
  std::string clock = modern.substr(time + 8, 8);
  EXPECT_TRUE(
      clock.size() == 8 && clock[2] == ':' && clock[5] == ':' &&
      std::all_of(clock.begin(), clock.end(), [](char ch) { return ch == ':' || IsDigit(ch); }))
      << clock;
  std::string masked = modern;
  masked.replace(time + 8, 8, "@TIME@");
  std::string expected = test::ReadFile(std::string(RW_TEST_DATA) + "/export/modern_examples.ged");
  ASSERT_FALSE(expected.empty());
  expected.replace(expected.find("@VERSION@"), 9, RWGEDCOM_VERSION);
  size_t today = expected.find("@TODAY@");
  std::string on_day_after = expected;
  on_day_after.replace(today, 7, GedcomDateText(day_after_));
  if (masked != on_day_after) {
    expected.replace(today, 7, GedcomDateText(day_before_));
    EXPECT_EQ(Joined(LinesOf(masked)), Joined(LinesOf(expected)));
  }
  EXPECT_EQ(Joined(StructuralFaults(modern)), "");
  EXPECT_EQ(Joined(RecordsAndLinks(modern)), Joined(RecordsAndLinks(paf)));
  EXPECT_NE(paf.find("1 NAME William  /Hartley/\r\n1 TITL Rev.\r\n"), std::string::npos);
  EXPECT_EQ(screen_.find("Error trying to open"), std::string::npos) << screen_;
}

TEST(GedcomDate, HeaderDateHasNoLeadingZero) {
  EXPECT_EQ(GedcomDateText({4, 5, 1994}), "4 MAY 1994");
  EXPECT_EQ(GedcomTimeText({4, 5, 1994, 9, 5, 3}), "09:05:03");
  EXPECT_EQ(GedcomDateText({31, 12, 2026}), "31 DEC 2026");
}

// Text stored in the DOS code page comes out as UTF-8; the same byte is a
// different letter under 850.
TEST_F(ModernExportTest, CodePageTextAsUtf8) {
  Store(db_->db.locations, 1, Record::Location(1, 1, "Z\x81rich, Schweiz", 1));
  Store(db_->db.messages, 1,
        Record::Message(1, 1,
                        "Gr\x81\xe1"
                        "e aus K\x94ln \x9b"));
  Person(1, "Ell\x82n B\x84rker", [](Record& r) {
    r.Text(N::sex, "F");
    r.Text(N::occupation, "N\x84herin");
    r.Text(N::birth_date, "Fr\x81hling 1900");
    r.Num2(N::birth_place, 1);
    r.Num2(N::messages, 1);
  });
  Person(2, "J\x9brgen M\x81ller", [](Record& r) { r.Text(N::sex, "M"); });

  struct Case {
    CodePage page;
    std::vector<std::string> lines;
  } cases[] = {
      {CodePage::k437,
       {"1 NAME Ellén /Bärker/", "1 SEX F", "1 OCCU Näherin", "1 BIRT", "2 DATE (Frühling 1900)",
        "2 PLAC Zürich, Schweiz", "1 NOTE Grüße aus Köln ¢", "0 @I2@ INDI",
        "1 NAME J¢rgen /Müller/", "1 SEX M", "0 TRLR"}},
      {CodePage::k850,
       {"1 NAME Ellén /Bärker/", "1 SEX F", "1 OCCU Näherin", "1 BIRT", "2 DATE (Frühling 1900)",
        "2 PLAC Zürich, Schweiz", "1 NOTE Grüße aus Köln ø", "0 @I2@ INDI",
        "1 NAME Jørgen /Müller/", "1 SEX M", "0 TRLR"}},
  };
  for (const Case& t : cases) {
    std::string modern = Export(ExportFormat::kModern, t.page);
    EXPECT_EQ(Joined(Body(modern)), Joined(t.lines));
    EXPECT_EQ(Joined(StructuralFaults(modern)), "");
  }
  // The PAF 2.1 file keeps the bytes as stored.
  std::string paf = Export(ExportFormat::kPaf21, CodePage::k850);
  EXPECT_NE(paf.find("1 NAME Ell\x82n  /B\x84rker/\r\n"), std::string::npos);
}

// Names without the PAF 2.1 padding and joins; every sex stored.
TEST_F(ModernExportTest, NamesAndSex) {
  struct Case {
    const char* stored;
    const char* sex;
    std::vector<std::string> lines;
  } cases[] = {
      {"Mary Ann Jane Louise Smith", "F", {"1 NAME Mary Ann Jane Louise /Smith/", "1 SEX F"}},
      {"John  Henry Smith, Jr.", "m", {"1 NAME John Henry /Smith/ Jr.", "2 NSFX Jr.", "1 SEX M"}},
      {"_____ Smith", "?", {"1 NAME /Smith/", "1 SEX U"}},
      {"Anna _____", " ", {"1 NAME Anna //", "1 SEX U"}},
      {"Ludwig van der Berg", "X", {"1 NAME Ludwig van der /Berg/", "1 SEX U"}},
      {"Pat @home Lee", "f", {"1 NAME Pat @@home /Lee/", "1 SEX F"}},
  };
  for (const Case& t : cases) {
    Person(1, t.stored, [&](Record& r) { r.Text(N::sex, t.sex); });
    std::vector<std::string> expected = t.lines;
    expected.push_back("0 TRLR");
    std::string modern = Export(ExportFormat::kModern);
    EXPECT_EQ(Joined(Body(modern)), Joined(expected)) << t.stored;
    EXPECT_EQ(Joined(StructuralFaults(modern)), "") << t.stored;
  }
}

// Every layout the imports store, with and without a qualifier or an era,
// and the import's short ranges, in every event slot and the marriage,
// become GEDCOM dates; anything else a phrase.
TEST_F(ModernExportTest, EveryStoredDateLayout) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {"03/12/1950", "12 MAR 1950"},    {"12 MAR 1950", "12 MAR 1950"},
      {"MAR 12 1950", "12 MAR 1950"},   {"00 ___ 1950", "1950"},
      {"00 MAR 1950", "MAR 1950"},      {"ABT 00 ___ 1950", "ABT 1950"},
      {"05041954", "4 MAY 1954"},       {"BEF 04 MAY 1954", "BEF 4 MAY 1954"},
      {" 4 JAN 1941", "4 JAN 1941"},    {"Spring 1950", "(Spring 1950)"},
      {"(in the war)", "(in the war)"}, {"31 FEB 1950", "(31 FEB 1950)"},
  };
  // Eras, years under 100 and the import's short ranges; there is no year 0.
  cases.insert(cases.end(), {{"ABT 1091 BC", "ABT 1091 B.C."},
                             {"1794-1796", "BET 1794 AND 1796"},
                             {"40", "40"},
                             {"0 BC", "(0 BC)"}});
  // What the PAF 2.0 import stores in each of its seven formats.
  for (int n = 0; n <= 6; ++n) {
    const auto format = static_cast<DateFormat>(n);
    cases.push_back({ConvertDate20("2 DATE 19540504", format), "4 MAY 1954"});
    cases.push_back({ConvertDate20("2 DATE 19540504A", format), "ABT 4 MAY 1954"});
    cases.push_back({ConvertDate20("2 DATE 19500000B", format), "BEF 1950"});
    cases.push_back({ConvertDate20("2 DATE 19501200F", format), "AFT DEC 1950"});
  }
  std::vector<std::string> expected;
  int n = 0;
  for (size_t i = 0; i < cases.size(); i += 4) {
    ++n;
    Person(n, "Ann Lee", [&](Record& r) {
      r.Text(N::sex, "F");
      for (size_t slot = 0; slot < 4 && i + slot < cases.size(); ++slot) {
        r.Text(N::dates[slot], cases[i + slot].first);
        expected.push_back(cases[i + slot].second);
      }
    });
  }
  Record marriage = Record::Marriage(1);
  marriage.Num2(M::husband, 0).Text(M::marriage_date, "ABT 00 ___ 1950");
  Store(db_->db.marriages, 1, marriage);
  expected.push_back("ABT 1950");

  std::string modern = Export(ExportFormat::kModern);
  std::vector<std::string> dates;
  for (const std::string& line : LinesOf(modern)) {
    if (line.starts_with("2 DATE ")) dates.push_back(line.substr(7));
  }
  EXPECT_EQ(Joined(dates), Joined(expected));
  EXPECT_EQ(Joined(StructuralFaults(modern)), "");
}

// A note line longer than a GEDCOM line once in UTF-8 goes on in CONC lines
// of at most 255 bytes that join back into the text; "@" is doubled and a
// pair is never cut; padding goes, the note's own leading blanks stay.
TEST_F(ModernExportTest, LongNotesGiveConcLines) {
  std::string long_line;
  while (long_line.size() < 255) long_line += "\xc4\xc4\x82@ ";  // "──é@ "
  std::string expected_text = CodePageToUtf8(TrimRight(long_line), CodePage::k437);
  for (size_t at = 0; (at = expected_text.find('@', at)) != std::string::npos; at += 2) {
    expected_text.insert(at, "@");
  }
  test::WriteFile(dir_ / "LONG.TXT", long_line + "   \r\n   indented\r\n");
  std::string dos_dir = dir_.path();
  for (char& ch : dos_dir) {
    if (ch == '/') ch = '\\';
  }
  Store(db_->db.messages, 1, Record::Message(1, 1, "  First line, indented"));
  Store(db_->db.messages, 2, Record::Message(2, 1, "$$" + dos_dir + "\\LONG.TXT"));
  Person(1, "Ann Lee", [](Record& r) {
    r.Num2(N::messages, 1, 1);
    r.Num2(N::messages, 2, 2);
  });

  std::string modern = Export(ExportFormat::kModern);
  EXPECT_EQ(Joined(StructuralFaults(modern)), "");
  std::vector<std::string> body = Body(modern);
  ASSERT_GE(body.size(), 7u) << Joined(body);
  EXPECT_EQ(body[2], "1 NOTE   First line, indented");
  // The note runs on into the text file.
  ASSERT_TRUE(body[3].starts_with("2 CONT ")) << body[3];
  std::string joined = body[3].substr(7);
  size_t next = 4;
  for (; next < body.size() && body[next].starts_with("2 CONC "); ++next) {
    EXPECT_LE(body[next].size(), 255u);
    EXPECT_NE(body[next][7], ' ') << "a blank at a cut is lost by readers that trim";
    EXPECT_NE(body[next - 1].back(), ' ');
    joined += body[next].substr(7);
  }
  EXPECT_GE(next, 6u) << "a 255-character line of accents needs two CONC lines";
  EXPECT_EQ(joined, expected_text);
  EXPECT_EQ(body[next], "2 CONT    indented");
}

// A modern export holds the same records, links and notes as the PAF 2.1
// export of the same database, and passes the structural check: the
// database made by importing a real file.
TEST(ModernExportSamples, ImportedQueenGivesAValidFile) {
  RW_SAMPLES_OR_SKIP(samples);
  const std::string queen = samples + "/Queen.ged";
  if (!test::FileExists(queen)) GTEST_SKIP() << queen << " is missing";
  test::TempDir dir;
  test::RunResult run =
      test::RunBinary({RW_BINARY, "import", "--db", dir.path(), queen}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  std::string files[2];
  for (ExportFormat format : {ExportFormat::kPaf21, ExportFormat::kModern}) {
    ScriptedConsole console;
    std::unique_ptr<Conversion> c = test::OpenDatabase(console, dir.path());
    c->gedcom_name = "queen.ged";
    ExportOptions options;
    options.format = format;
    std::string error;
    ASSERT_TRUE(c->gedcom_out.Create(dir / "OUT.GED", error)) << error;
    ExportGedcom(*c, options);
    files[format == ExportFormat::kModern] = test::ReadFile(dir / "OUT.GED");
  }
  const std::string& modern = files[1];
  EXPECT_EQ(Joined(StructuralFaults(modern)), "");
  EXPECT_EQ(Joined(RecordsAndLinks(modern)), Joined(RecordsAndLinks(files[0])));
  size_t persons = 0;
  for (const std::string& line : LinesOf(modern)) persons += line.starts_with("0 @I");
  EXPECT_GT(persons, 4000u);
}

// The structural check itself finds what it is there to find.
TEST(StructuralCheck, FindsEachFault) {
  const std::string good =
      "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 FAMS @F1@\r\n"
      "0 @F1@ FAM\r\n1 NOTE a@@b\r\n0 TRLR\r\n";
  EXPECT_EQ(Joined(StructuralFaults(good)), "");
  struct Case {
    const char* from;
    const char* to;
    const char* fault;
  } cases[] = {
      {"1 FAMS @F1@", "1 FAMS @F2@", "no record @F2@"},
      {"1 FAMS @F1@", "3 FAMS @F1@", "level steps"},
      {"1 NOTE a@@b", "1 NOTE a@b", "single @"},
      {"1 NOTE a@@b", "1 NOTE a@@b ", "trailing blank"},
      {"1 NOTE a@@b", "1 NOTE ", "empty value"},
      {"1 NOTE a@@b", "1 NOTE \x82", "not UTF-8"},
      {"1 NOTE a@@b", "1 NOTE a\tb", "control"},
      {"0 @F1@ FAM", "0 @I1@ FAM", "xref twice"},
      {"1 CHAR UTF-8", "1 char UTF-8", "bad tag"},
      {"1 NOTE a@@b", "01 NOTE a@@b", "no level"},
  };
  for (const Case& t : cases) {
    std::string bad = good;
    bad.replace(bad.find(t.from), std::string_view(t.from).size(), t.to);
    EXPECT_NE(Joined(StructuralFaults(bad)).find(t.fault), std::string::npos) << t.to;
  }
  std::string long_line = good;
  long_line.replace(long_line.find("a@@b"), 4, std::string(249, 'x'));
  EXPECT_NE(Joined(StructuralFaults(long_line)).find("longer than 255"), std::string::npos);
}

}  // namespace
}  // namespace rw
