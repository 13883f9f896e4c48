// The command line through the real binary: the same conversions as the
// dialogue, byte for byte; what an import reports; usage errors and bad
// input, each with its status and a message that names what was wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "db/records.h"
#include "host/write_hook.h"
#include "support/crash_support.h"
#include "support/records.h"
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

// What a field cuts, what a later line replaces and the lines passed over
// under a value stored are in the summary and the report file as well.
TEST(CommandLine, TheReportCountsWhatIsCutAndLost) {
  TempDir dir;
  fs::create_directories(dir / "db");
  WriteFile(dir / "IN.GED", test::Gedcom({"0 HEAD", "0 @I1@ INDI", "1 NAME Ann /Early/",
                                          "2 NSFX Jr", "1 TITL Rev.", "1 OCCU Minister", "1 BIRT",
                                          "2 PLAC " + std::string(45, 'p'), "0 TRLR"}));
  test::RunResult run = RunBinary(
      {RW_BINARY, "import", "--db", dir / "db", "--report", dir / "report.txt", dir / "IN.GED"}, "",
      dir.path(), /*with_stderr=*/false);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Not carried (count, kind, what):\n"
                            "       1  tag passed over: INDI NAME NSFX\n"
                            "       1  replaced by a later line: TITL\n"
                            "       1  cut to its field's width: place\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadFile(dir / "report.txt"),
            "line 4: tag passed over: INDI NAME NSFX\n"
            "line 5: replaced by a later line: TITL\n"
            "line 8: cut to its field's width: place\n");
}

// A file that is no GEDCOM file is refused before the database is touched:
// no database file, no report.
TEST(CommandLine, AFileThatIsNoGedcomFileIsRefused) {
  TempDir dir;
  fs::create_directories(dir / "db");
  WriteFile(dir / "README.md", "# rwgedcom\n\nMoves family history between files.\n");
  test::RunResult run = RunBinary(
      {RW_BINARY, "import", "--db", dir / "db", "--report", dir / "report.txt", dir / "README.md"},
      "", dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "rwgedcom: " + (dir / "README.md") +
                            " is not a GEDCOM file (it does not begin with 0 HEAD)\n");
  EXPECT_TRUE(fs::is_empty(dir / "db"));
  EXPECT_FALSE(fs::exists(dir / "report.txt"));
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
        RunBinary({RW_TEST_BINARY, "import", "--db", dir / "db", RW_EXAMPLES "/hartley-paf21.ged"},
                  "", dir.path());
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
  // In every format, with the reason on standard error.
  for (const char* format : {"modern", "gedcom7", "paf21"}) {
    const std::string errors = dir / "errors.txt";
    piped = RunBinary({"/bin/bash", "-c",
                       "\"$0\" export --db \"$1\" --format \"$2\" - 2>\"$3\" | head -c 10 "
                       ">/dev/null; echo \"${PIPESTATUS[0]}\"",
                       RW_BINARY, dir / "db", format, errors},
                      "", dir.path(), /*with_stderr=*/false);
    EXPECT_EQ(piped.output, "1\n") << format;
    EXPECT_EQ(ReadFile(errors), "rwgedcom: standard output could not be written (closed early?)\n")
        << format;
  }
}

// What the program (or another binary, such as its test build) writes on
// standard error alone, run in dir with its standard output sent to stdout_to.
test::RunResult ErrorsOf(const std::vector<std::string>& args, const std::string& dir,
                         const std::string& stdout_to = "/dev/null",
                         const std::string& binary = RW_BINARY) {
  std::vector<std::string> line = {"/bin/bash", "-c", "\"$0\" \"$@\" 2>&1 >" + stdout_to, binary};
  line.insert(line.end(), args.begin(), args.end());
  return RunBinary(line, "", dir, /*with_stderr=*/false);
}

// The text of message record n of a message file.
std::string MessageText(const std::string& messages, int n) {
  const size_t at =
      static_cast<size_t>((n - 1) * MessageRecord::kLength + MessageRecord::text.offset);
  const size_t width = static_cast<size_t>(MessageRecord::text.width);
  return messages.size() < at + width ? std::string()
                                      : std::string(TrimRight(messages.substr(at, width)));
}

// The lines of a GEDCOM file, each without its line end and trailing blanks.
std::vector<std::string> TrimmedLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.emplace_back(TrimRight(text.substr(at, end - at)));
    at = end + 2;
  }
  return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Whether a line of note text is there, opening a note or going on with one
// (a modern note runs on into a message text file).
bool HasNoteLine(const std::vector<std::string>& lines, const std::string& text) {
  return HasLine(lines, "1 NOTE " + text) || HasLine(lines, "2 CONT " + text);
}

// One person with seven note lines, of a text of its own.
std::string LongNoteGedcom(const std::string& text) {
  std::vector<std::string> lines = {"0 HEAD", "0 @I1@ INDI", "1 NAME Ann /Other/"};
  for (int k = 1; k <= 7; ++k) lines.push_back("1 NOTE " + text + " " + std::to_string(k));
  lines.push_back("0 TRLR");
  return test::Gedcom(lines);
}

// Each database keeps its long notes in its own directory under bare names
// that the old program finds from there; one database's import never
// touches another's notes, and each export finds its own notes wherever
// it is started.
TEST(CommandLine, TwoDatabasesImportedFromOneFolderKeepTheirOwnNotes) {
  TempDir dir;
  fs::create_directories(dir / "one");
  fs::create_directories(dir / "two");
  WriteFile(dir / "OTHER.GED", LongNoteGedcom("the second database's note"));
  test::RunResult run = RunBinary(
      {RW_BINARY, "import", "--db", "one", RW_EXAMPLES "/hartley-paf21.ged"}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  const auto one = FilesOf(dir / "one");
  ASSERT_TRUE(one.contains("F1N1.TXT"));
  run = RunBinary({RW_BINARY, "import", "--db", "two", "OTHER.GED"}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(FilesOf(dir / "one"), one);
  EXPECT_EQ(FilesOf(dir.path()),
            (std::map<std::string, std::string>{{"OTHER.GED", ReadFile(dir / "OTHER.GED")}}));
  const auto two = FilesOf(dir / "two");
  ASSERT_TRUE(two.contains("F1N1.TXT"));
  EXPECT_NE(two.at("F1N1.TXT").find("the second database's note 6"), std::string::npos);
  EXPECT_EQ(MessageText(one.at("MESSFILE.DT4"), 6), "$$F1N1.TXT");
  EXPECT_EQ(MessageText(two.at("MESSFILE.DT4"), 6), "$$F1N1.TXT");

  // Database one exported from database two's directory and from its own.
  std::string from_own, from_other;
  for (auto [cwd, out] : {std::pair{"one", &from_own}, std::pair{"two", &from_other}}) {
    run = RunBinary(
        {RW_BINARY, "export", "--format", "paf21", "--db", dir / "one", "--force", dir / "ONE.GED"},
        "", dir / cwd);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Error trying to open textfile"), std::string::npos) << run.output;
    *out = ReadFile(dir / "ONE.GED");
  }
  EXPECT_EQ(from_other, from_own);
  EXPECT_EQ(from_other.find("second database"), std::string::npos);
  const std::string note = one.at("F1N1.TXT");
  EXPECT_NE(from_other.find(TrimRight(note.substr(0, note.find('\r')))), std::string::npos);
}

// The database directory is a host path taken as it is, whatever it holds:
// a backslash in its name gives every subcommand the same statuses, output
// and files as a plain name (the long note makes the import create a
// message text file in the database, which the export reads back).
TEST(CommandLine, ADatabaseDirectoryOfAnyNameServesEverySubcommand) {
  TempDir dir;
  const std::string gedcom = dir / "NOTES.GED";
  WriteFile(gedcom, LongNoteGedcom("a note of her own"));
  const std::vector<std::vector<std::string>> commands = {
      {"check"},
      {"import", gedcom},
      {"check"},
      {"export", "--format", "paf21", "OUT21.GED"},
      {"export", "OUT.GED"},
      {"recover"},
  };
  std::map<std::string, std::vector<std::string>> outputs;
  for (const char* name : {"plain", "a\\b"}) {
    const std::string db = dir / name;
    CopyDatabase(db);
    const std::string out = db + "/out";
    fs::create_directories(out);
    for (const std::vector<std::string>& command : commands) {
      std::vector<std::string> args = {RW_BINARY, command[0], "--db", db};
      args.insert(args.end(), command.begin() + 1, command.end());
      test::RunResult run = RunBinary(args, "", out);
      EXPECT_EQ(run.status, 0) << name << " " << command[0] << ": " << run.output;
      for (size_t at; (at = run.output.find(db)) != std::string::npos;) {
        run.output.replace(at, db.size(), "DB");
      }
      outputs[name].push_back(run.output);
    }
  }
  EXPECT_EQ(outputs["a\\b"], outputs["plain"]);
  EXPECT_EQ(FilesOf(dir / "a\\b"), FilesOf(dir / "plain"));
  // The two exports may fall in different seconds of the clock.
  auto exports_of = [](const std::string& out) {
    std::map<std::string, std::string> files = FilesOf(out);
    for (auto& [name, text] : files) {
      const size_t time = text.find("\r\n2 TIME ");
      if (time != std::string::npos) text.replace(time + 9, 8, "hh:mm:ss");
    }
    return files;
  };
  EXPECT_EQ(exports_of(dir / "a\\b/out"), exports_of(dir / "plain/out"));
  EXPECT_NE(ReadFile(dir / "a\\b/out/OUT21.GED").find("a note of her own 7"), std::string::npos);
}

// A database whose import put long notes into the subdirectory N (its
// "$$" lines name N\F1N10.TXT and so on), an input, and an earlier file.
class OutputNames : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyDatabase(dir_ / "db");
    fs::create_directories(dir_ / "db/N");
    fs::create_directories(dir_ / "notes");
    WriteFile(dir_ / "IN.GED", ReadFile(RW_EXAMPLES "/hartley-paf21.ged"));
    test::RunResult run =
        RunBinary({RW_BINARY, "import", "--db", "db", "--notes", "N\\", "IN.GED"}, "", dir_.path());
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(test::FileExists(dir_ / "db/N/F1N10.TXT"));
    WriteFile(dir_ / "old.txt", "an earlier file");
    WriteFile(dir_ / "smith.ged", "an earlier smith.ged");
    before_ = test::Snapshot(dir_.path());
  }

  TempDir dir_;
  std::map<std::string, std::string> before_;
};

// The report file: refused before the import begins, changing nothing.
TEST_F(OutputNames, TheReportIsRefusedWhereItWouldHarm) {
  test::ScopedEnv drive("RWGEDCOM_DRIVE_C", dir_ / "notes");
  struct Case {
    std::string report;
    std::vector<std::string> options;
    std::string why;  // after "--report REPORT"
  };
  const std::vector<std::string> force = {"--force"};
  const Case cases[] = {
      {"db/FAMLFILE.DT4", force, " is a database file"},
      {"db/famlfile.dt4", force, " is a database file"},
      {"db/MESSFILE.DT4", {}, " is a database file"},
      {"db/ALPHFILE.DT4", force, " is a database file"},
      {"db/RWGEDCOM.JNL", {}, " is a database file"},
      {"db/rwgedcom.lck", {}, " is a database file"},
      {"db/F1N1.TXT", force, " is a database file"},
      {"db/f2n99.txt", {}, " is a database file"},
      {"db/N/F1N10.TXT", force, " is a message text file of the database"},
      {"db/N/f1n12.txt", force, " is a message text file of the database"},
      {"notes/F1N20.TXT", {"--notes", "C:\\"}, " is a message text file of the database"},
      {"IN.GED", force, " is the GEDCOM file being imported"},
      {"in.ged", {}, " is the GEDCOM file being imported"},
      {"db", {}, " is a directory"},
      {"nodir/r.txt", {}, ": the directory nodir does not exist"},
      {"old.txt", {}, " exists - add --force to write over it"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.report);
    std::vector<std::string> args = {"import", "--db", "db", "--report", k.report};
    args.insert(args.end(), k.options.begin(), k.options.end());
    args.push_back("IN.GED");
    test::RunResult run = ErrorsOf(args, dir_.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "rwgedcom: --report " + k.report + k.why + "\n");
    EXPECT_EQ(test::Snapshot(dir_.path()), before_);
  }
  // With --force an earlier report is replaced, through a temporary file.
  test::RunResult run =
      ErrorsOf({"import", "--db", "db", "--report", "old.txt", "--force", "IN.GED"}, dir_.path());
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  // Hartley's title and occupation meet in one field, and a child's record is missing.
  EXPECT_EQ(ReadFile(dir_ / "old.txt"),
            "line 10: replaced by a later line: TITL\n"
            "line 116: named but has no record in the file: INDI\n");
  for (const auto& [name, bytes] : test::Snapshot(dir_.path())) {
    EXPECT_FALSE(name.ends_with(".TMP")) << name;
  }
}

// A report directory that cannot be written is told before anything is
// done. Root may write anything, so as root the program runs as nobody.
TEST_F(OutputNames, AReportDirectoryThatCannotBeWrittenIsRefusedFirst) {
  fs::create_directories(dir_ / "ro");
  chmod(dir_.path().c_str(), 0777);
  chmod((dir_ / "ro").c_str(), 0555);
  before_ = test::Snapshot(dir_.path());
  std::vector<std::string> line = {"/bin/bash", "-c", "\"$@\" 2>&1 >/dev/null", "bash"};
  if (geteuid() == 0) {
    line.insert(line.end(),
                {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  line.insert(line.end(), {RW_BINARY, "import", "--db", "db", "--report", "ro/r.txt", "IN.GED"});
  test::RunResult run = RunBinary(line, "", dir_.path(), /*with_stderr=*/false);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "rwgedcom: --report ro/r.txt: the directory ro cannot be written\n");
  EXPECT_EQ(test::Snapshot(dir_.path()), before_);
}

// Once the import is kept, a report or summary that cannot be written is
// told with a status of its own; the database is as the import left it.
TEST_F(OutputNames, AKeptImportIsNotAFailure) {
  TempDir reference;
  CopyDatabase(reference / "db");
  fs::create_directories(reference / "db/N");
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(RunBinary({RW_BINARY, "import", "--db", reference / "db", "--notes", "N\\",
                         dir_ / "IN.GED"},
                        "", reference.path())
                  .status,
              0);
  }
  const auto expected = test::Snapshot(reference / "db");
  {
    test::ScopedEnv interrupt("RWGEDCOM_TEST_INTERRUPT_AT", "report");
    test::RunResult run =
        ErrorsOf({"import", "--db", "db", "--notes", "N\\", "--report", "report.txt", "IN.GED"},
                 dir_.path(), "/dev/null", RW_TEST_BINARY);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.output,
              "rwgedcom: imported, but the report report.txt could not be written: Interrupted - "
              "the program stops.\n");
  }
  EXPECT_FALSE(test::FileExists(dir_ / "report.txt"));
  EXPECT_EQ(test::Snapshot(dir_ / "db"), expected);
  for (const auto& [name, bytes] : test::Snapshot(dir_.path())) {
    EXPECT_FALSE(name.ends_with(".TMP")) << name;
  }

  // A full standard output: the third import is kept all the same.
  ASSERT_EQ(
      RunBinary({RW_BINARY, "import", "--db", reference / "db", "--notes", "N\\", dir_ / "IN.GED"},
                "", reference.path())
          .status,
      0);
  test::RunResult run =
      ErrorsOf({"import", "--db", "db", "--notes", "N\\", "IN.GED"}, dir_.path(), "/dev/full");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.output,
            "rwgedcom: imported, but the summary on standard output could not be written: "
            "standard output was closed or full\n");
  EXPECT_EQ(test::Snapshot(dir_ / "db"), test::Snapshot(reference / "db"));
}

// The export: never onto a file of the database, there or not, in any
// letter case; and a name is the exact file typed, for --force as well.
TEST_F(OutputNames, TheExportIsRefusedWhereItWouldHarm) {
  struct Case {
    std::string out;
    std::string message;  // the last line on standard error
  };
  const Case cases[] = {
      {"db/FAMLFILE.DT4", "rwgedcom: db/FAMLFILE.DT4 is a database file\n"},
      {"db/famlfile.dt4", "rwgedcom: db/famlfile.dt4 is a database file\n"},
      {"db/Alphfile.dt4", "rwgedcom: db/Alphfile.dt4 is a database file\n"},
      {"db/RWGEDCOM.JNL", "rwgedcom: db/RWGEDCOM.JNL is a database file\n"},
      {"db/rwgedcom.lck", "rwgedcom: db/rwgedcom.lck is a database file\n"},
      {"db/F1N1.TXT", "rwgedcom: db/F1N1.TXT is a database file\n"},
      {"db/f2n1.txt", "rwgedcom: db/f2n1.txt is a database file\n"},
      {"db/F1N777.TXT", "rwgedcom: db/F1N777.TXT is a database file\n"},
      {"db/N/F1N10.TXT",
       "rwgedcom: db/N/F1N10.TXT is a message text file of the database - nothing was written.\n"},
      {"db/N/f2n10.txt",
       "rwgedcom: db/N/f2n10.txt is a message text file of the database - nothing was written.\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.out);
    test::RunResult run = ErrorsOf({"export", "--db", "db", "--force", k.out}, dir_.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.output.ends_with(k.message)) << run.output;
    EXPECT_EQ(test::Snapshot(dir_.path()), before_);
  }
  test::RunResult run = ErrorsOf({"export", "--db", "db", "smith.ged"}, dir_.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "rwgedcom: smith.ged exists - add --force to write over it\n");
  EXPECT_EQ(test::Snapshot(dir_.path()), before_);

  // Another letter case is another file: written new, smith.ged kept.
  for (const std::vector<std::string>& out :
       {std::vector<std::string>{"Smith.ged"}, std::vector<std::string>{"--force", "SMITH.GED"}}) {
    std::vector<std::string> args = {"export", "--db", "db"};
    args.insert(args.end(), out.begin(), out.end());
    run = ErrorsOf(args, dir_.path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(ReadFile(dir_ / out.back()).starts_with("0 HEAD")) << out.back();
  }
  auto after = test::Snapshot(dir_.path());
  EXPECT_EQ(after.erase("Smith.ged") + after.erase("SMITH.GED"), 2u);
  EXPECT_EQ(after, before_);
}

// A "$$" note line of a received file is text: it is stored so that it
// stays text, and the export writes it back and copies no file for it.
TEST(CommandLine, DollarNoteLinesOfAGedcomFileStayText) {
  const std::vector<std::string> notes = {"$$diary.txt", "$$\\home\\ann\\diary.txt",
                                          "$$500 paid for the farm"};
  const std::vector<std::string> paf21 = {"0 HEAD", "0 @I1@ INDI", "1 NAME Ann /Early/"};
  const std::vector<std::string> paf20 = {"0 HEAD", "0 @1@INDI", "1 NAME Ann /Early/"};
  for (bool old_dialect : {false, true}) {
    SCOPED_TRACE(old_dialect ? "PAF 2.0" : "PAF 2.1");
    TempDir dir;
    fs::create_directories(dir / "db");
    std::vector<std::string> lines = old_dialect ? paf20 : paf21;
    for (const std::string& note : notes) lines.push_back("1 NOTE " + note);
    lines.push_back(old_dialect ? "0 EOF" : "0 TRLR");
    WriteFile(dir / "IN.GED", test::Gedcom(lines));
    for (const char* where : {"diary.txt", "db/diary.txt"}) {
      WriteFile(dir / where, "A DIARY NOT TO BE SHARED\r\n");
    }
    test::RunResult run = RunBinary({RW_BINARY, "import", "--db", "db", "IN.GED"}, "", dir.path());
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string messages = ReadFile(dir / "db/MESSFILE.DT4");
    EXPECT_EQ(MessageText(messages, 1), " $$diary.txt");
    EXPECT_EQ(MessageText(messages, 2), " $$\\home\\ann\\diary.txt");
    EXPECT_EQ(MessageText(messages, 3), " $$500 paid for the farm");
    for (const char* format : {"paf21", "modern"}) {
      SCOPED_TRACE(format);
      run = RunBinary({RW_BINARY, "export", "--db", "db", "--format", format, "--force", "OUT.GED"},
                      "", dir.path());
      ASSERT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(run.output.find("Error trying to open textfile"), std::string::npos) << run.output;
      const std::string out = ReadFile(dir / "OUT.GED");
      EXPECT_EQ(out.find("NOT TO BE SHARED"), std::string::npos);
      const std::vector<std::string> exported = TrimmedLines(out);
      // Message lines in a row are one note: a first line and its continuations.
      EXPECT_TRUE(HasLine(exported, "1 NOTE " + notes[0]));
      EXPECT_TRUE(HasLine(exported, "2 CONT " + notes[1]));
      EXPECT_TRUE(HasLine(exported, "2 CONT " + notes[2]));
    }
  }
}

// A run that ends early tells on standard error what ended it, and only
// that: no row of the screen the dialogue would have drawn around it.
TEST(CommandLine, ARunThatEndsEarlyTellsWhatEndedIt) {
  TempDir dir;
  CopyDatabase(dir / "db");
  WriteFile(dir / "small.ged", "0 HEAD\n");
  const auto before = test::Snapshot(dir / "db");
  const std::string undone =
      "rwgedcom: The import was undone - the database is as it was before.\n";
  struct Case {
    std::vector<std::string> args;
    std::string told;
  };
  const Case cases[] = {
      {{"import", "--db", "db", "--dialect", "2.0", RW_EXAMPLES "/hartley-paf21.ged"},
       "rwgedcom: ERROR - Please restart this program and specify that the \n"
       "rwgedcom: GEDCOM file is a 2.1 format file.\n" +
           undone},
      {{"import", "--db", "db", "--dialect", "2.1", RW_EXAMPLES "/hartley-paf20.ged"},
       "rwgedcom: ERROR - Please restart this program and specify that the \n"
       "rwgedcom: GEDCOM file is a 2.0 format file.\n" +
           undone},
      {{"import", "--db", "db", "small.ged"}, "rwgedcom: small.ged was empty\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.args.back());
    test::RunResult run = ErrorsOf(k.args, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, k.told);
    EXPECT_EQ(test::Snapshot(dir / "db"), before);
  }
}

// The first line of a message text file of the example database.
std::string FirstLineOf(const std::string& path) {
  const std::string text = ReadFile(path);
  return std::string(TrimRight(text.substr(0, text.find('\r'))));
}

// A message text file named by a "$$" line that cannot be read is left out
// of the export: standard error names it with the reason, and the count at
// the end says the file was written without it. The rest of the file is
// whole, and the status is 0.
TEST(CommandLine, TheExportNamesAMessageTextFileItCouldNotRead) {
  struct Case {
    const char* file;
    std::function<void(const std::string& path, const std::string& elsewhere)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"F1N3.TXT", [](const std::string& path, const std::string&) { fs::remove(path); },
       ": No such file or directory"},
      {"F2N1.TXT",
       [](const std::string& path, const std::string&) {
         fs::remove(path);
         fs::create_directory(path);
       },
       ": not a regular file"},
      {"F1N1.TXT",
       [](const std::string& path, const std::string& elsewhere) {
         fs::rename(path, elsewhere);
         fs::create_symlink(elsewhere, path);
       },
       ": not a regular file"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    TempDir dir;
    CopyDatabase(dir / "db");
    const std::string lost = FirstLineOf(dir / "db/" + k.file);
    k.spoil(dir / "db/" + k.file, dir / "ELSEWHERE.TXT");
    test::RunResult run = ErrorsOf({"export", "--db", "db", "OUT.GED"}, dir.path());
    EXPECT_EQ(run.status, 0);
    const std::string head = "rwgedcom: message text file " + std::string(k.file) + " skipped: ";
    const std::string count =
        "rwgedcom: 1 message text file could not be read; OUT.GED was written without its text\n";
    // The path named is the database's own, where the program looks first.
    EXPECT_EQ(run.output, head + "db/" + k.file + k.reason + "\n" + count);
    const std::vector<std::string> exported = TrimmedLines(ReadFile(dir / "OUT.GED"));
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(exported.back(), "0 TRLR");
    for (const char* other : {"F1N1.TXT", "F1N3.TXT", "F2N1.TXT"}) {
      const std::string first = other == std::string_view(k.file)
                                    ? lost
                                    : FirstLineOf(RW_EXAMPLES "/database/" + std::string(other));
      EXPECT_EQ(HasNoteLine(exported, first), other != std::string_view(k.file)) << other;
    }
  }
}

// A file named by several "$$" lines is told once and counted once; with
// --strict the run fails (status 1) though the file is written all the
// same, and a database whose files all read passes --strict in silence.
TEST(CommandLine, StrictExportFailsOnAMessageTextFileNotRead) {
  TempDir dir;
  CopyDatabase(dir / "db");
  const std::string clean = dir / "clean";
  CopyDatabase(clean);
  test::Records messages = test::ReadRecords(dir / "db/MESSFILE.DT4", MessageRecord::kLength);
  ASSERT_GE(messages.size(), 14u);
  ASSERT_EQ(TrimRight(test::FieldOf(messages[13], MessageRecord::text)), "$$F1N3.TXT");
  test::SetText(messages[13], MessageRecord::text, "$$F1N1.TXT");
  test::WriteRecords(dir / "db/MESSFILE.DT4", messages);
  fs::remove(dir / "db/F1N1.TXT");
  fs::remove(dir / "db/F2N1.TXT");
  fs::create_directory(dir / "db/F2N1.TXT");
  const std::string count =
      "rwgedcom: 2 message text files could not be read; OUT.GED was written without their text";
  struct Case {
    bool strict;
    int status;
    std::string end;
  };
  const Case cases[] = {{false, 0, count + "\n"},
                        {true, 1, count + " (--strict: exit status 1)\n"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.strict ? "--strict" : "default");
    fs::remove(dir / "OUT.GED");
    std::vector<std::string> args = {"export", "--db", "db", "OUT.GED"};
    if (k.strict) args.insert(args.begin() + 1, "--strict");
    test::RunResult run = ErrorsOf(args, dir.path());
    EXPECT_EQ(run.status, k.status);
    std::vector<std::string> told;
    for (size_t at = 0; at < run.output.size();) {
      size_t end = run.output.find('\n', at);
      told.push_back(run.output.substr(at, end - at));
      at = end == std::string::npos ? run.output.size() : end + 1;
    }
    ASSERT_EQ(told.size(), 3u) << run.output;
    EXPECT_TRUE(told[0].starts_with("rwgedcom: message text file F1N1.TXT skipped: ")) << told[0];
    EXPECT_TRUE(told[1].starts_with("rwgedcom: message text file F2N1.TXT skipped: ")) << told[1];
    EXPECT_EQ(told[2] + "\n", k.end);
    const std::vector<std::string> exported = TrimmedLines(ReadFile(dir / "OUT.GED"));
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(exported.back(), "0 TRLR");
  }
  test::RunResult run =
      ErrorsOf({"export", "--strict", "--db", clean, dir / "CLEAN.GED"}, dir.path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(
      HasNoteLine(TrimmedLines(ReadFile(dir / "CLEAN.GED")), FirstLineOf(clean + "/F1N1.TXT")));
}

// A text file past the export's cap (64 MB, here a hole) is copied up to it
// and told, and --strict fails on it as on a file not read.
TEST(CommandLine, ExportTellsAMessageTextFileItCut) {
  TempDir dir;
  CopyDatabase(dir / "db");
  const std::string text = dir / "db/F1N3.TXT";
  fs::resize_file(text, std::uintmax_t{64} << 20);
  std::ofstream(text, std::ios::binary | std::ios::app) << "\nbeyond the cap\r\n";
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict ? "--strict" : "default");
    std::vector<std::string> args = {"export", "--force", "--db", "db", "OUT.GED"};
    if (strict) args.insert(args.begin() + 1, "--strict");
    test::RunResult run = ErrorsOf(args, dir.path());
    EXPECT_EQ(run.status, strict ? 1 : 0);
    EXPECT_EQ(run.output,
              "rwgedcom: message text file F1N3.TXT cut: only its first 64 MB were copied\n"
              "rwgedcom: 1 message text file was cut; OUT.GED was written without the rest" +
                  std::string(strict ? " (--strict: exit status 1)" : "") + "\n");
    const std::string exported = ReadFile(dir / "OUT.GED");
    EXPECT_EQ(exported.find("beyond the cap"), std::string::npos);
    EXPECT_TRUE(exported.ends_with("0 TRLR\r\n"));
  }
}

// Ctrl-C or SIGTERM while the command line reads the file for its dialect:
// the usual line and status 130, never an abort, and nothing changed.
TEST(CommandLine, AnInterruptDuringTheDialectScanEndsInOrder) {
  TempDir dir;
  CopyDatabase(dir / "db");
  const auto before = test::Snapshot(dir.path());
  test::ScopedEnv interrupt("RWGEDCOM_TEST_INTERRUPT_AT", "dialect scan");
  test::RunResult run = ErrorsOf({"import", "--db", "db", RW_EXAMPLES "/hartley-paf21.ged"},
                                 dir.path(), "/dev/null", RW_TEST_BINARY);
  EXPECT_EQ(run.status, 130);
  EXPECT_EQ(run.output, "rwgedcom: Interrupted - the program stops.\n");
  EXPECT_EQ(test::Snapshot(dir.path()), before);
}

// An export name as long as a directory entry allows, and what a killed
// export left under a temporary name, removed by the next export to it.
TEST(CommandLine, LongExportNamesAndLeftoversOfAKilledExport) {
  TempDir dir;
  CopyDatabase(dir / "db");
  const std::string long_name = std::string(246, 'x') + ".GED";
  test::RunResult run = RunBinary({RW_BINARY, "export", "--db", "db", long_name}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(FilesOf(dir.path()).size(), 1u);
  EXPECT_TRUE(ReadFile(dir / long_name).starts_with("0 HEAD"));

  {
    test::ScopedEnv crash("RWGEDCOM_TEST_CRASH_AT_WRITE", "1");
    run = RunBinary({RW_TEST_BINARY, "export", "--db", "db", "OUT.GED"}, "", dir.path());
    ASSERT_EQ(run.status, kCrashExitStatus) << run.output;
  }
  size_t leftovers = 0;
  for (const auto& [name, bytes] : FilesOf(dir.path())) leftovers += name.ends_with(".TMP");
  ASSERT_EQ(leftovers, 1u);
  run = RunBinary({RW_BINARY, "export", "--db", "db", "OUT.GED"}, "", dir.path());
  ASSERT_EQ(run.status, 0) << run.output;
  auto files = FilesOf(dir.path());
  EXPECT_EQ(files.size(), 2u);
  EXPECT_TRUE(files.contains("OUT.GED"));
  EXPECT_TRUE(files.contains(long_name));
}

// The test seams are only in the test build: given each setting that stops
// the test build, the shipped program imports as if it were not set (the
// same files, the same output), and the settings' names are nowhere in it.
TEST(CommandLine, TheShippedProgramHasNoTestSeams) {
  struct Case {
    const char* name;
    const char* value;
    int test_build_status;
  };
  const Case cases[] = {
      {"RWGEDCOM_TEST_CRASH_AT_WRITE", "1", kCrashExitStatus},
      {"RWGEDCOM_TEST_DISK_FULL_AT_WRITE", "1", 1},
      {"RWGEDCOM_TEST_INTERRUPT_AT", "dialect scan", 130},
      {"RWGEDCOM_TEST_INTERRUPT_AT", "report", 3},
  };
  auto import_in = [](const TempDir& dir, const char* binary) {
    CopyDatabase(dir / "db");
    return RunBinary({binary, "import", "--db", "db", "--report", "report.txt",
                      RW_EXAMPLES "/hartley-paf21.ged"},
                     "", dir.path());
  };
  TempDir reference;
  const test::RunResult expected = import_in(reference, RW_BINARY);
  ASSERT_EQ(expected.status, 0) << expected.output;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.name) + "=" + k.value);
    test::ScopedEnv seam(k.name, k.value);
    TempDir test_build, shipped;
    EXPECT_EQ(import_in(test_build, RW_TEST_BINARY).status, k.test_build_status);
    test::RunResult run = import_in(shipped, RW_BINARY);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected.output);
    EXPECT_EQ(test::Snapshot(shipped.path()), test::Snapshot(reference.path()));
  }
  EXPECT_EQ(ReadFile(RW_BINARY).find("RWGEDCOM_TEST_"), std::string::npos);
  EXPECT_NE(ReadFile(RW_TEST_BINARY).find("RWGEDCOM_TEST_"), std::string::npos);
}

}  // namespace
}  // namespace rw
