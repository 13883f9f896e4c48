// The command line through the real binary: the same conversions as the
// dialogue, byte for byte; what an import reports; usage errors and bad
// input, each with its status and a message that names what was wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "db/text.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::ReadFile;
using test::RunBinary;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// Every file of a directory, by name, with its bytes.
std::map<std::string, std::string> FilesOf(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename()] = ReadFile(entry.path());
  }
  return files;
}

void CopyDatabase(const std::string& to) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(RW_EXAMPLES "/database")) {
    fs::copy_file(entry.path(), to + "/" + entry.path().filename().string());
  }
}

// For each choice, the dialogue's import and the command line's leave the
// database and the message text files the same, byte for byte.
TEST(CommandLine, ImportLeavesTheSameFilesAsTheDialogue) {
  struct Case {
    const char* gedcom;
    bool into_examples;
    const char* dialect;  // as typed in the dialogue
    const char* date_format;
    const char* title;  // the dialogue's 1-3
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"hartley-paf21.ged", false, "1", "", "3", {}},
      {"hartley-paf21.ged", true, "1", "", "1", {"--title", "before", "--dialect", "2.1"}},
      {"hartley-paf20.ged", false, "0", "2", "3", {}},
      {"hartley-paf20.ged", true, "0", "5", "2", {"--date-format", "5", "--title", "after"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.gedcom) + (k.into_examples ? " into the examples" : " into none"));
    TempDir dialogue, command;
    for (const TempDir* dir : {&dialogue, &command}) {
      fs::create_directories(*dir / "notes");
      if (k.into_examples) {
        CopyDatabase(*dir / "db");
      } else {
        fs::create_directories(*dir / "db");
      }
    }
    {
      test::ScopedEnv drive("RWGEDCOM_DRIVE_C", dialogue / "notes");
      std::string answers =
          "A\nC\n" + dialogue / "db" + "/\n" RW_EXAMPLES "/" + k.gedcom + "\nC:\\\n" + k.dialect +
          "\n" + (std::string(k.date_format).empty() ? "" : k.date_format + std::string("\n")) +
          k.title + "\nY\n";
      ASSERT_EQ(RunBinary({RW_BINARY}, answers, dialogue.path()).status, 0);
    }
    {
      test::ScopedEnv drive("RWGEDCOM_DRIVE_C", command / "notes");
      std::vector<std::string> args = {RW_BINARY,      "import",  "--db",
                                       command / "db", "--notes", "C:\\"};
      args.insert(args.end(), k.options.begin(), k.options.end());
      args.push_back(RW_EXAMPLES "/" + std::string(k.gedcom));
      test::RunResult run = RunBinary(args, "", command.path());
      ASSERT_EQ(run.status, 0) << run.output;
    }
    EXPECT_EQ(FilesOf(dialogue / "db"), FilesOf(command / "db"));
    EXPECT_EQ(FilesOf(dialogue / "notes"), FilesOf(command / "notes"));
    EXPECT_FALSE(FilesOf(command / "db").empty());
  }
}

// A generated file of plain PAF 2.1, bigger than the examples:
// people with dated events and places, long notes into text files, and
// families of many children.
std::string GeneratedGedcom(int people) {
  std::vector<std::string> lines = {"0 HEAD", "1 SOUR PAF"};
  for (int i = 1; i <= people; ++i) {
    std::string n = std::to_string(i);
    lines.push_back("0 @I" + n + "@ INDI");
    lines.push_back("1 NAME Given" + n + " Second /Family" + std::to_string(i % 17) + "/");
    lines.push_back(std::string("1 SEX ") + (i % 2 == 0 ? "F" : "M"));
    lines.push_back("1 BIRT");
    lines.push_back("2 DATE " + std::to_string(1 + i % 28) + " MAR " +
                    std::to_string(1800 + i % 150));
    lines.push_back("2 PLAC Town" + std::to_string(i % 31) + ",, County, Land");
    if (i % 7 == 0) {
      for (int k = 0; k < 30; ++k) lines.push_back((k == 0 ? "1 NOTE line " : "2 CONT line ") + n);
    }
    lines.push_back("1 FAMS @F" + std::to_string((i + 1) / 2) + "@");
    if (i > 2) lines.push_back("1 FAMC @F" + std::to_string(i / 4 + 1) + "@");
  }
  for (int f = 1; f <= people / 2; ++f) {
    lines.push_back("0 @F" + std::to_string(f) + "@ FAM");
    lines.push_back("1 HUSB @I" + std::to_string(2 * f - 1) + "@");
    lines.push_back("1 WIFE @I" + std::to_string(2 * f) + "@");
    lines.push_back("1 MARR");
    lines.push_back("2 DATE ABT 1850");
    for (int child = 4 * (f - 1); child < 4 * f; ++child) {
      if (child > 2 && child <= people) lines.push_back("1 CHIL @I" + std::to_string(child) + "@");
    }
  }
  lines.push_back("0 TRLR");
  return test::Gedcom(lines);
}

TEST(CommandLine, AGeneratedImportLeavesTheSameFilesAsTheDialogue) {
  TempDir dialogue, command;
  WriteFile(dialogue / "IN.GED", GeneratedGedcom(600));
  for (const TempDir* dir : {&dialogue, &command}) {
    fs::create_directories(*dir / "db");
    fs::create_directories(*dir / "notes");
  }
  {
    test::ScopedEnv drive("RWGEDCOM_DRIVE_C", dialogue / "notes");
    ASSERT_EQ(
        RunBinary({RW_BINARY},
                  "A\nC\n" + dialogue / "db" + "/\n" + dialogue / "IN.GED" + "\nC:\\\n1\n3\nY\n",
                  dialogue.path())
            .status,
        0);
  }
  {
    test::ScopedEnv drive("RWGEDCOM_DRIVE_C", command / "notes");
    test::RunResult run = RunBinary(
        {RW_BINARY, "import", "--db", command / "db", "--notes", "C:\\", dialogue / "IN.GED"}, "",
        command.path());
    ASSERT_EQ(run.status, 0) << run.output;
  }
  EXPECT_EQ(FilesOf(dialogue / "db"), FilesOf(command / "db"));
  EXPECT_EQ(FilesOf(dialogue / "notes"), FilesOf(command / "notes"));
  EXPECT_GT(FilesOf(command / "notes").size(), 100u);
}

// "export --format paf21" writes the dialogue's file byte for byte.
TEST(CommandLine, Paf21ExportIsTheDialoguesFile) {
  TempDir dialogue, command;
  CopyDatabase(dialogue / "db");
  CopyDatabase(command / "db");
  ASSERT_EQ(RunBinary({RW_BINARY}, "C\nC\n\nOUT.GED\nY\n", dialogue / "db").status, 0);
  test::RunResult run =
      RunBinary({RW_BINARY, "export", "--format", "paf21", "OUT.GED"}, "", command / "db");
  ASSERT_EQ(run.status, 0) << run.output;
  std::string expected = ReadFile(dialogue / "db/OUT.GED");
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(ReadFile(command / "db/OUT.GED"), expected);
  // To standard output, the same bytes.
  run = RunBinary({RW_BINARY, "export", "--format=paf21", "--db", command / "db", "-"}, "",
                  command / "db", /*with_stderr=*/false);
  ASSERT_EQ(run.status, 0);
  std::string named = expected;
  named.replace(named.find("1 FILE OUT.GED"), 14, "1 FILE -");
  EXPECT_EQ(run.output, named);
}

// A relative "$$" reference is found in the database directory when the
// program starts elsewhere, in both modes.
TEST(CommandLine, NotesAreFoundBesideTheDatabase) {
  TempDir dir;
  CopyDatabase(dir / "db");
  const std::string note = ReadFile(RW_EXAMPLES "/database/F1N1.TXT");
  ASSERT_FALSE(note.empty());
  std::string first_line = note.substr(0, note.find('\r'));
  test::RunResult run =
      RunBinary({RW_BINARY, "export", "--format", "paf21", "--db", dir / "db", dir / "A.GED"}, "",
                dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  run = RunBinary({RW_BINARY}, "C\nC\n" + dir / "db" + "/\n" + dir / "B.GED" + "\nY\n", dir.path());
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.output.find("Error trying to open textfile"), std::string::npos) << run.output;
  for (const char* name : {"A.GED", "B.GED"}) {
    EXPECT_NE(ReadFile(dir / name).find(TrimRight(first_line)), std::string::npos) << name;
  }
}

// The summary counts what was added and what was not carried; the report
// file names each line.
TEST(CommandLine, ImportTellsWhatItDidNotCarry) {
  TempDir dir;
  fs::create_directories(dir / "db");
  WriteFile(dir / "IN.GED", test::Gedcom({"0 HEAD", "0 @S1@ SOUR", "0 @I1@ INDI",
                                          "1 NAME Ann /Early/", "1 RESI", "1 RESI", "0 TRLR"}));
  test::RunResult run = RunBinary(
      {RW_BINARY, "import", "--db", dir / "db", "--report", dir / "report.txt", dir / "IN.GED"}, "",
      dir.path(), /*with_stderr=*/false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("people               1 added (record 1)"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("     1  record passed over: SOUR"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("     2  tag passed over: INDI RESI"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(dir / "report.txt"),
            "line 2: record passed over: SOUR\n"
            "line 5: tag passed over: INDI RESI\n"
            "line 6: tag passed over: INDI RESI\n");
}

// Every record and line the import cannot read is in the report, the lines
// the dialogue shows as "ERROR IN ..." too; "@2@" is an identifier.
TEST(CommandLine, ImportReportsWhatItCannotRead) {
  TempDir dir;
  fs::create_directories(dir / "db");
  WriteFile(dir / "IN.GED",
            test::Gedcom({"0 HEAD", "0 @2@ INDI", "1 NAME Ann /Early/", "1 FAMS @@",
                          "1 FAMC @VOID@", "0 @@ INDI", "1 NAME Not /Read/", "0 TRLR"}));
  test::RunResult run = RunBinary(
      {RW_BINARY, "import", "--db", dir / "db", "--report", dir / "report.txt", dir / "IN.GED"}, "",
      dir.path(), /*with_stderr=*/false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("people               1 added (record 1)"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("     1  line passed over, its identifier cannot be read: INDI FAMS"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFile(dir / "report.txt"),
            "line 4: line passed over, its identifier cannot be read: INDI FAMS\n"
            "line 5: pointer to nothing (@VOID@) passed over: INDI FAMC\n"
            "line 6: record passed over: INDI without a usable identifier\n");
}

// A PAF 2.0 file tells what it did not carry as well, by its own lines.
TEST(CommandLine, APaf20ImportReportsTooIntoTheReportFile) {
  TempDir dir;
  fs::create_directories(dir / "db");
  WriteFile(dir / "IN.GED",
            test::Gedcom({"0 HEAD", "0 @1@INDI", "1 NAME Ann /Early/", "1 OCCU Weaver", "0 @5@SOUR",
                          "1 TITL Book", "0 @1@FAMI", "1 HUSB", "2 @1@", "1 DIV", "0 EOF"}));
  test::RunResult run = RunBinary(
      {RW_BINARY, "import", "--db", dir / "db", "--report", dir / "report.txt", dir / "IN.GED"}, "",
      dir.path(), /*with_stderr=*/false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(dir / "report.txt"),
            "line 4: tag passed over: INDI OCCU\n"
            "line 5: record passed over: SOUR\n"
            "line 10: tag passed over: FAM DIV\n");
}

// A run killed in the middle leaves its journal; the next command undoes it
// first and says so.
TEST(CommandLine, AnUnfinishedImportIsUndoneFirst) {
  TempDir dir;
  CopyDatabase(dir / "db");
  const auto before = FilesOf(dir / "db");
  {
    test::ScopedEnv crash("RWGEDCOM_TEST_CRASH_AT_WRITE", "3");
    test::RunResult run =
        RunBinary({RW_BINARY, "import", "--db", dir / "db", RW_EXAMPLES "/hartley-paf21.ged"}, "",
                  dir.path());
    ASSERT_NE(run.status, 0);
  }
  ASSERT_TRUE(fs::exists(dir / "db/RWGEDCOM.JNL"));
  test::RunResult run = RunBinary({RW_BINARY, "check", "--db", dir / "db"}, "", dir.path());
  EXPECT_EQ(run.status, 1);  // the check only tells of it
  run = RunBinary({RW_BINARY, "export", "--db", dir / "db", dir / "OUT.GED"}, "", dir.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("An unfinished import was undone"), std::string::npos) << run.output;
  EXPECT_EQ(FilesOf(dir / "db"), before);
}

TEST(CommandLine, UsageErrorsAndBadInput) {
  TempDir dir;
  CopyDatabase(dir / "db");
  WriteFile(dir / "file", "x");
  WriteFile(dir / "OLD.GED", "an earlier export");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string named;  // what the message must name
  };
  const Case cases[] = {
      {{"frobnicate"}, 2, "'frobnicate'"},
      {{"export", "--bogus", "x.ged"}, 2, "--bogus"},
      {{"import", "--date-format", "9", "x.ged"}, 2, "9"},
      {{"import", "--db"}, 2, "--db"},
      {{"export", "a.ged", "b.ged"}, 2, "b.ged"},
      {{"import", "--db", dir / "db", dir / "missing.ged"}, 1, "missing.ged does not exist"},
      {{"import", "--db", dir / "db", dir.path()}, 1, "is a directory"},
      {{"export", "--db", dir / "file", dir / "out.ged"}, 1, "is not a directory"},
      {{"export", "--db", dir / "db", dir / "OLD.GED"}, 1, "--force"},
      {{"export", "--db", dir / "db", "--force", dir / "db/famlfile.dt4"}, 1, "database file"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> args = {RW_BINARY};
    args.insert(args.end(), k.args.begin(), k.args.end());
    SCOPED_TRACE(k.args[0] + " " + (k.args.size() > 1 ? k.args[1] : ""));
    test::RunResult run = RunBinary(args, "", dir.path());
    EXPECT_EQ(run.status, k.status) << run.output;
    EXPECT_NE(run.output.find(k.named), std::string::npos) << run.output;
  }
  EXPECT_EQ(ReadFile(dir / "OLD.GED"), "an earlier export");
  // A database reached through a symlink is a database all the same.
  fs::create_directory_symlink(dir / "db", dir / "link");
  test::RunResult linked =
      RunBinary({RW_BINARY, "export", "--db", dir / "link", dir / "linked.ged"}, "", dir.path());
  EXPECT_EQ(linked.status, 0) << linked.output;
}

// Standard output closed early (a pipe into head): a failure, not a success.
TEST(CommandLine, StandardOutputClosedEarlyIsAFailure) {
  TempDir dir;
  fs::create_directories(dir / "db");
  std::vector<std::string> lines = {"0 HEAD"};
  for (int i = 1; i <= 3000; ++i) {  // an export far larger than a pipe holds
    lines.push_back("0 @I" + std::to_string(i) + "@ INDI");
    lines.push_back("1 NAME Person" + std::to_string(i) + " /Many/");
  }
  lines.push_back("0 TRLR");
  WriteFile(dir / "IN.GED", test::Gedcom(lines));
  ASSERT_EQ(
      RunBinary({RW_BINARY, "import", "--db", dir / "db", dir / "IN.GED"}, "", dir.path()).status,
      0);
  test::RunResult piped =
      RunBinary({"/bin/bash", "-c",
                 "\"$0\" export --db \"$1\" - | head -c 10 >/dev/null; echo \"${PIPESTATUS[0]}\"",
                 RW_BINARY, dir / "db"},
                "", dir.path(), /*with_stderr=*/false);
  EXPECT_EQ(piped.output, "1\n");
}

}  // namespace
}  // namespace rw
