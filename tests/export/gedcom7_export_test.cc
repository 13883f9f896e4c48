// The GEDCOM 7 export: the examples and a database of code-page text line by
// line, the header with and without a submitter, and the export of every
// database the tests import checked by the GEDCOM 7 validator and against
// the GEDCOM 5.5.1 export of the same database.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"
#include "export/export_fixture.h"
#include "export/format_lines.h"
#include "support/samples.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using N = NameRecord;
using M = MarriageRecord;
using test::Joined;
using test::LinesOf;
using test::Record;

class Gedcom7Export : public test::ExportFixture {
 protected:
  // The file against its golden copy, whose header holds @VERSION@, @TODAY@
  // and @TIME@: the clock's time is checked for its form, then masked.
  void ExpectGolden(const std::string& file, const std::string& golden) {
    size_t time = file.find("\r\n2 TIME ");
    ASSERT_NE(time, std::string::npos);
    std::string clock = file.substr(time + 9, 8);
    EXPECT_TRUE(
        clock.size() == 8 && clock[2] == ':' && clock[5] == ':' &&
        std::all_of(clock.begin(), clock.end(), [](char ch) { return ch == ':' || IsDigit(ch); }))
        << clock;
    std::string masked = file;
    masked.replace(time + 9, 8, "@TIME@");
    std::string expected = test::ReadFile(std::string(RW_TEST_DATA) + "/export/" + golden);
    ASSERT_FALSE(expected.empty()) << golden;
    expected.replace(expected.find("@VERSION@"), 9, RWGEDCOM_VERSION);
    size_t today = expected.find("@TODAY@");
    std::string on_day_after = expected;
    on_day_after.replace(today, 7, GedcomDateText(day_after_));
    if (masked != on_day_after) {
      expected.replace(today, 7, GedcomDateText(day_before_));
      EXPECT_EQ(Joined(LinesOf(masked)), Joined(LinesOf(expected)));
    }
    EXPECT_EQ(Joined(test::Gedcom7Faults(file)), "");
    EXPECT_EQ(Joined(test::OneWayLinks(file)), "");
  }
};

TEST_F(Gedcom7Export, ExamplesLineByLine) {
  std::string examples = dir_ / "examples";
  fs::copy(std::string(RW_EXAMPLES) + "/database", examples, fs::copy_options::recursive);
  // The note files are named as the import wrote them: relative to its directory.
  fs::path old_dir = fs::current_path();
  fs::current_path(examples);
  std::string file = Export(ExportFormat::kGedcom7, CodePage::k437, examples);
  fs::current_path(old_dir);
  ExpectGolden(file, "gedcom7_examples.ged");
  EXPECT_EQ(screen_.find("Error trying to open"), std::string::npos) << screen_;
}

// Code-page text as UTF-8, a named submitter, the sex X, a date that is no
// date as a phrase, "@" doubled only where it opens a value, and a note line
// far longer than a GEDCOM 5.5.1 line kept whole.
TEST_F(Gedcom7Export, CodePageTextLineByLine) {
  std::string accents;
  for (int i = 0; i < 40; ++i) accents += "\x82\x8a\x81\x94 ";  // "éèüö "
  test::WriteFile(dir_ / "LONG.TXT", "a@b " + accents + "\r\n");
  Store(db_->db.locations, 1, Record::Location(1, 1, "Z\x81rich, Schweiz", 1));
  Store(db_->db.locations, 2, Record::Location(2, 1, "K\x94ln", 1));
  Store(db_->db.messages, 1,
        Record::Message(1, 1,
                        "@home: Gr\x81\xe1"
                        "e aus K\x94ln \x9b"));
  Store(db_->db.messages, 2, Record::Message(2, 1, "$$LONG.TXT"));
  Person(1, "Zo\x89 M\x81ller", [](Record& r) {
    r.Text(N::sex, "X")
        .Text(N::occupation,
              "B\x84"
              "ckerin")
        .Text(N::ref, "@REF1");
    r.Text(N::birth_date, "Fr\x81hling 1900").Num2(N::birth_place, 1);
    r.Num2(N::messages, 1, 1).Num2(N::messages, 2, 2).Num2(N::marriages, 1);
  });
  Person(2, "Pat @home Lee", [](Record& r) {
    r.Text(N::sex, "m").Text(N::death_date, "ABT 00 ___ 1950").Num2(N::marriages, 1);
  });
  Marriage(1, 2, 1, {},
           [](Record& r) { r.Text(M::marriage_date, "03/12/1950").Num2(M::marriage_place, 2); });
  std::string file = Export(ExportFormat::kGedcom7, CodePage::k437, "", "Zo\xc3\xab @Home");
  ExpectGolden(file, "gedcom7_code_page.ged");
  // The same bytes are other letters under code page 850.
  std::string in_850 = Export(ExportFormat::kGedcom7, CodePage::k850, "", "Zo\xc3\xab @Home");
  EXPECT_NE(in_850.find("1 NOTE @@home: Grüße aus Köln ø\r\n"), std::string::npos);
}

// A submitter record only for a named submitter; GEDCOM 5.5.1 always has one.
TEST_F(Gedcom7Export, SubmitterOnlyWhenNamed) {
  Person(1, "Ann Lee");
  std::vector<std::string> header;
  for (const std::string& line : LinesOf(Export(ExportFormat::kGedcom7))) {
    if (line.starts_with("0 @I")) break;
    if (!line.starts_with("1 DATE ") && !line.starts_with("2 TIME ")) header.push_back(line);
  }
  EXPECT_EQ(Joined(header), Joined({"0 HEAD", "1 GEDC", "2 VERS 7.0", "1 SOUR RWGEDCOM",
                                    std::string("2 VERS ") + RWGEDCOM_VERSION, "2 NAME rwgedcom"}));
  std::string named = Export(ExportFormat::kGedcom7, CodePage::k437, "", "Ann");
  EXPECT_NE(named.find("\r\n1 SUBM @U1@\r\n0 @U1@ SUBM\r\n1 NAME Ann\r\n0 @I1@ INDI"),
            std::string::npos);
  EXPECT_NE(Export(ExportFormat::kModern).find("\r\n0 @U1@ SUBM\r\n1 NAME Unknown\r\n"),
            std::string::npos);
}

// The text a value stands for: GEDCOM 5.5.1 doubles every "@", GEDCOM 7
// only one that opens the value (a pointer has no "@@" either way).
std::string Unescaped(std::string_view value, bool gedcom7) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    out += value[i];
    if (value[i] == '@' && (!gedcom7 || i == 0) && i + 1 < value.size() && value[i + 1] == '@') {
      ++i;
    }
  }
  return out;
}

// The records of a modern file as both formats must agree on them: a GEDCOM
// 5.5.1 value with its CONC lines joined, each value as the text it stands
// for, and the DATE and SEX lines without their values (GEDCOM 7 writes a
// date that is no date as a PHRASE, and knows the sex X).
std::vector<std::string> Comparable(const std::string& file, bool gedcom7) {
  std::vector<std::string> lines;
  bool in_records = false;
  for (const std::string& line : LinesOf(file)) {
    in_records = in_records || line.starts_with("0 @I") || line.starts_with("0 @F");
    if (!in_records || line.starts_with("3 PHRASE")) continue;
    if (!gedcom7 && (line.starts_with("2 CONC ") || line.starts_with("3 CONC "))) {
      lines.back() += line.substr(7);
    } else {
      lines.push_back(line);
    }
  }
  for (std::string& line : lines) {
    size_t tag = line.find(' ') + 1;
    size_t value = line.find(' ', tag);
    if (value == std::string::npos || line[tag] == '@') continue;
    if (line.compare(tag, 5, "DATE ") == 0 || line.compare(tag, 4, "SEX ") == 0) {
      line.resize(value);
    } else {
      line = line.substr(0, value + 1) + Unescaped(line.substr(value + 1), gedcom7);
    }
  }
  return lines;
}

// Every database the tests import (the examples, the sample files beside
// the project and the tests' own files), imported and exported as GEDCOM 7: the validator takes
// each file with no problem, and each holds what its GEDCOM 5.5.1 export holds.
TEST(Gedcom7ExportSamples, EveryImportedDatabaseIsValid) {
  RW_SAMPLES_OR_SKIP(samples);
  std::string why_not;
  const std::string validate7 = test::Validate7(why_not);
  if (validate7.empty()) GTEST_SKIP() << why_not;
  std::vector<std::string> sources;
  for (const std::string& folder : {std::string(RW_EXAMPLES), samples, samples + "/gedcom7"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".ged") sources.push_back(entry.path().string());
    }
  }
  std::sort(sources.begin(), sources.end());
  ASSERT_FALSE(sources.empty());
  // The tests' own GEDCOM files too; one the import refuses makes no database.
  const size_t must_import = sources.size();
  for (const auto& entry : fs::recursive_directory_iterator(RW_TEST_DATA)) {
    if (entry.path().extension() == ".ged") sources.push_back(entry.path().string());
  }
  std::sort(sources.begin() + static_cast<std::ptrdiff_t>(must_import), sources.end());
  test::TempDir dir;
  std::vector<std::string> exports = {validate7};
  for (size_t i = 0; i < sources.size(); ++i) {
    SCOPED_TRACE(sources[i]);
    const std::string db = dir / ("db" + std::to_string(i));
    fs::create_directory(db);
    test::RunResult run = test::RunBinary({RW_BINARY, "import", "--db", db, sources[i]}, "", db);
    if (i >= must_import && run.status != 0) continue;
    ASSERT_EQ(run.status, 0) << run.output;
    // Named after the file imported, so that the validator's report says which.
    const std::string name = std::to_string(i) + "-" + fs::path(sources[i]).stem().string();
    const std::string out = dir / (name + ".ged");
    const std::string out551 = dir / (name + "-551.ged");
    for (const auto& [format, path] : {std::pair{"gedcom7", out}, std::pair{"modern", out551}}) {
      run = test::RunBinary({RW_BINARY, "export", "--db", db, "--format", format, path}, "", db);
      ASSERT_EQ(run.status, 0) << run.output;
    }
    const std::string file = test::ReadFile(out);
    EXPECT_EQ(Joined(test::Gedcom7Faults(file)), "");
    EXPECT_EQ(Joined(test::OneWayLinks(file)), "");
    EXPECT_EQ(Joined(Comparable(file, true)), Joined(Comparable(test::ReadFile(out551), false)));
    exports.push_back(out);
  }
  test::RunResult checked = test::RunBinary(exports, "");
  EXPECT_EQ(checked.status, 0) << checked.output;
  // One line for each file: "FILE: N records, 0 problems".
  for (size_t i = 1; i < exports.size(); ++i) {
    size_t at = checked.output.find(exports[i] + ": ");
    ASSERT_NE(at, std::string::npos) << exports[i] << "\n" << checked.output;
    std::string verdict = checked.output.substr(at, checked.output.find('\n', at) - at);
    EXPECT_TRUE(verdict.ends_with(" records, 0 problems")) << verdict;
  }
}

// A note of 100,000 lines, which the import stores across text files of
// megabytes, comes back whole in both modern exports as one note, and the
// GEDCOM 7 file has no CONC or other fault.
TEST(Gedcom7ExportLongNote, EveryLineOfAHundredThousandComesBack) {
  constexpr int kLines = 100000;
  test::TempDir dir;
  std::string gedcom =
      "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n"
      "1 NAME Ann /Long/\n1 NOTE line 0 of a long note\n";
  for (int i = 1; i < kLines; ++i) {
    gedcom += "2 CONT line " + std::to_string(i) + " of a long note\n";
  }
  gedcom += "0 TRLR\n";
  test::WriteFile(dir / "long.ged", gedcom);
  const std::string db = dir / "db";
  fs::create_directory(db);
  test::RunResult run =
      test::RunBinary({RW_BINARY, "import", "--db", db, dir / "long.ged"}, "", db);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* format : {"gedcom7", "modern"}) {
    SCOPED_TRACE(format);
    const std::string out = dir / (std::string(format) + ".ged");
    run = test::RunBinary({RW_BINARY, "export", "--db", db, "--format", format, out}, "", db);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = LinesOf(test::ReadFile(out));
    int notes = 0;
    int next = 0;  // the number of the note line expected next
    for (const std::string& line : lines) {
      notes += line.starts_with("1 NOTE");
      if (line.find(" of a long note") == std::string::npos) continue;
      EXPECT_EQ(line, (next == 0 ? "1 NOTE line 0" : "2 CONT line " + std::to_string(next)) +
                          " of a long note");
      ++next;
    }
    EXPECT_EQ(next, kLines);
    EXPECT_EQ(notes, 1);
  }
  // The validator takes minutes over a note this long; the file's own checks do.
  EXPECT_EQ(Joined(test::Gedcom7Faults(test::ReadFile(dir / "gedcom7.ged"))), "");
}

// The GEDCOM 7 checks of the tests themselves find what they are there to find.
TEST(Gedcom7Faults, FindsEachFault) {
  const std::string good =
      test::Gedcom({"0 HEAD", "1 GEDC", "2 VERS 7.0", "0 @I1@ INDI", "1 SEX X", "0 TRLR"});
  EXPECT_EQ(Joined(test::Gedcom7Faults(good)), "");
  struct Case {
    const char* from;
    const char* to;
    const char* fault;
  } cases[] = {
      {"2 VERS 7.0", "2 VERS 5.5.1", "does not begin"},
      {"1 SEX X", "1 SEX Q", "SEX Q"},
      {"1 SEX X", "1 SEX M\r\n1 SEX F", "a second SEX"},
      {"1 SEX X", "1 NOTE a\r\n2 CONC b", "CONC line"},
      {"2 VERS 7.0", "2 VERS 7.0\r\n1 CHAR UTF-8", "CHAR line"},
  };
  for (const Case& t : cases) {
    std::string bad = good;
    bad.replace(bad.find(t.from), std::string_view(t.from).size(), t.to);
    EXPECT_NE(Joined(test::Gedcom7Faults(bad)).find(t.fault), std::string::npos) << t.to;
  }
}

}  // namespace
}  // namespace rw
