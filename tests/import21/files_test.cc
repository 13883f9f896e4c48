// The PAF 2.1 import of whole files: line ends and code pages, the real
// sample files, and the program run through a pipe.

#include <gtest/gtest.h>

#include "import21/import21_support.h"

namespace rw {
namespace {

// CR LF, LF and CR alone all end a line: one file in each form gives one database.
TEST(Import21Lines, EveryLineEndGivesTheSameDatabase) {
  Paf21Run crlf;
  ASSERT_FALSE(crlf.ImportFile(LinesFixture("paf21_crlf.ged")));
  ASSERT_EQ(crlf.Names().size(), 1u);
  EXPECT_EQ(crlf.NameField(1, NameRecord::name), Padded("Ada Lovelace", 40));
  EXPECT_EQ(crlf.NameField(1, NameRecord::sex), "F");
  EXPECT_EQ(crlf.Messages(), Records{Record::Message(1, 1, "Wrote the first program.")});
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
  std::string words;
  for (int i = 1; i <= 42; ++i) {
    words += (i > 1 ? " word" : "word") + std::string(i < 10 ? "0" : "") + std::to_string(i);
  }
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
    joined += TrimRight(test::FieldOf(message, MessageRecord::text));
  }
  EXPECT_EQ(joined, words);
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
    ASSERT_FALSE(end) << end->message;
    Records names = run.Names();
    size_t placeholders = 0;
    for (const std::string& r : names) placeholders += r.compare(5, 8, "*Unknown") == 0;
    EXPECT_EQ(names.size() - placeholders, s.persons);
    // Every person keeps a name, and every first birth with a date its date.
    size_t dated = 0;
    for (const std::string& r : names) {
      EXPECT_FALSE(IsBlankText(test::FieldOf(r, NameRecord::name)));
      dated += !IsBlankText(test::FieldOf(r, NameRecord::birth_date));
    }
    EXPECT_EQ(dated, DatedFirstBirths(folder + "/" + s.file)) << s.file;
    Records marriages = run.Marriages();
    EXPECT_GT(marriages.size(), 0u);
    for (size_t m = 0; m < marriages.size(); ++m) {
      ASSERT_TRUE(run.tables().marriage_written[m + 1]) << m + 1;
      // A family named but never given keeps its number by a cleared record.
      if (marriages[m] == std::string(Record::Marriage(static_cast<int>(m + 1)))) continue;
      for (Field f : {MarriageRecord::husband, MarriageRecord::wife}) {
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
  std::sort(files.begin(), files.end());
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
        size_t close = line.find('@', 3);
        if (close == std::string::npos || close == 3) continue;
        std::string_view tag = std::string_view(line).substr(close + 1);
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
    EXPECT_EQ(run.Marriages().size(), families);
    if (!file.ends_with("/maximal70.ged")) continue;
    maximal_seen = true;
    ASSERT_FALSE(names.empty());
    int parents = test::Num2Of(names[0], NameRecord::parents_marriage);
    ASSERT_GE(parents, 1);
    EXPECT_EQ(run.MarriageField(parents, MarriageRecord::children, 1), EncodeNum2(1));
    EXPECT_EQ(run.MarriageField(parents, MarriageRecord::children, 2), "  ");
    EXPECT_EQ(StoredName(names, test::Num2Of(run.Marriages()[static_cast<size_t>(parents - 1)],
                                             MarriageRecord::husband)),
              "*Unknown");
  }
  EXPECT_TRUE(maximal_seen) << "maximal70.ged is not in " << folder;
}

TEST(Import21Program, APipedImportWritesTheFixtureAndTheAlphaFile) {
  TempDir dir;
  WriteFile(dir / "IN.GED", FixtureText());
  test::RunResult result = test::RunBinary({RW_BINARY}, ImportAnswers(dir, "IN.GED"), dir.path());
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Writing to Rootwell NAME file\n\n\r1 "), std::string::npos);
  EXPECT_NE(result.output.find("\r 2 Adding person number 5 as a wife\n"), std::string::npos);
  FixtureRecords want = FixtureExpected(Start{}, 5);
  want.names.push_back(Placeholder(5, "F", 2));
  EXPECT_EQ(ReadRecords(dir / "FAMLFILE.DT4", NameRecord::kLength), want.names);
  EXPECT_EQ(ReadRecords(dir / "MARRFILE.DT4", MarriageRecord::kLength), want.marriages);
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
  size_t date = gedcom.find("1 DATE ");
  ASSERT_NE(date, std::string::npos);
  gedcom.replace(date, gedcom.find("\r\n", date) - date, "1 DATE <today>");
  EXPECT_EQ(gedcom, ReadFile(RW_TEST_DATA "/import21/family_export.ged"));
}

}  // namespace
}  // namespace rw
