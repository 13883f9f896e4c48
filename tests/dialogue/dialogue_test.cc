/*
 * Drives the question-and-answer dialogue with scripted answers and compares the console
 * transcript character for character with screens put together from the constants at the top. Most
 * tests of the full dialogue hand their answers to the fixture's Run, which calls RunDialogue with
 * converters that only note their call, and then check the exit status, the transcript, the
 * answers left over and what the first converter received. Other tests call a single step, such as
 * a parser, a path rule or one screen event, directly. The files live in temporary directories, so
 * a test can compare the database before and after a run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "convert/open_files.h"
#include "dialogue/answers.h"
#include "dialogue/census_options.h"
#include "dialogue/dialogue_screen.h"
#include "dialogue/file_questions.h"
#include "dialogue/menu.h"
#include "dialogue/program.h"
#include "import/import_steps.h"
#include "support/records.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::BlankRecord;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;

// The screens as a person sees them, in transcript form.
const std::string kMenu =
    "<CLS><AT 1,21>    RWGEDCOM Version 2.5 \n"
    "<AT 3,3>A GEDCOM file is a file in a special format which can be read by other \n"
    "  genealogy programs.  You can exchange data with other people which use  \n"
    "  different computers or different programs.\n"
    "<AT 8,21>C - Create a GEDCOM file   (export data)\n"
    "<AT 9,21>A - Add GEDCOM file to Rootwell  (import data)\n"
    "<AT 10,21>S - Stop\n"
    "<AT 13,25>Choose a letter ";

// Ends after its last table line. The blank line before the continue question belongs to
// kContinue, so the same question can follow either screen.
const std::string kExportScreen =
    "<CLS>                       CREATE A GEDCOM FILE\n"
    "This program can create a Gedcom file which can be read by PAF or any other\n"
    "program which is compatable with PAF 2.1 Gedcom files.  Some programs which\n"
    "read Gedcom files, expect all DATES to be in Type 2 format.  Read DOC file\n"
    "about date types, and Appendix J about ROOTUTIL which converts dates.\n"
    "\n"
    "         The default parameters are as follows:\n"
    "   - in Rootwell -      - in Gedcom file -\n"
    "\n"
    "   Birth information        >   Birth information\n"
    "   Date after birth         >   Christened information\n"
    "   Death information        >   Death information\n"
    "   Date after death         >   Buried information\n"
    "   Fifth date               >   not copied\n"
    "   Ref (below fifth date)   >   Ref Num\n"
    "   Occupation (last field)  >   Occupation\n"
    "\n"
    "   Marriage information     >   Marriage information\n"
    "   Date after marriage      >   not copied\n"
    "\n"
    "   Message lines (7)        >   Notes\n"
    "   Text files ($$)          >   Notes\n";

const std::string kImportScreen =
    "<CLS>This program will move data from a GEDCOM file to ROOTWELL data files.\n"
    "\n"
    "This version will read a GEDCOM file created in PAF version 2.0 or 2.1 format.\n"
    "\n"
    "There will be a set of ROOTWELL files which will get added to,\n"
    "and a GEDCOM formated file, which is the file being read.\n"
    "As people are read from the GEDCOM file and added to the ROOTWELL set,\n"
    "they will have new numbers assigned.  If the ROOTWELL files are \n"
    "currently empty, then the numbering will start with 1.\n"
    "  \n"
    "IT IS POSSIBLE TO MESS UP YOUR EXISTING FILES IF ANYTHING GOES WRONG \n"
    "WITH THIS PROGRAM.  (Hardware, software, or disks full, etc.)\n"
    "\n"
    "THEREFORE:\n"
    "\n"
    "BE SURE TO HAVE BACKUP COPIES OF ALL EXISTING ROOTWELL DATA FILES\n"
    "BEFORE PROCEEDING\n"
    "\n"
    "Everyone from the GEDCOM file will be added, and linked together.\n"
    "If you are adding to existing data files, use the ADD routine in ROOTWELL to \n"
    "link to the previously existing data (using F8 or the peoples' numbers).  \n";

// The leading newline makes the blank line under the screen. The text ends without one because the
// answer is typed on the same line.
const std::string kContinue = "\nType C to CONTINUE now or anything else to stop. ";

// The stop path reads one more line at "push enter", so a script that ends this way needs one
// extra answer, passed here as it was typed. When input has ended instead, the transcript shows
// <EOF> in place of the answer and no newline, and a test has to spell that out itself.
std::string StopPathText(const std::string& answer) {
  return "\nProgram stopped - no merging done\n\npush enter<IN " + answer + ">\n";
}

const std::string kExportPathPrompt = "Read Rootwell files on drive:  A: B: C: C:\\PATH\\   ";
const std::string kImportPathPrompt = "Write to Rootwell files on drive  A: B: C: C:\\PATH\\  ";
const std::string kGedcomPrompt =
    "\nNormally the name of the GEDCOM file should end with .GED\n"
    "Name of the GEDCOM file:   example  B:SMITH.GED   ";

// Everything up to the database path answer of each direction.
const std::string kExportStart =
    kMenu + "<IN C>\n" + kExportScreen + kContinue + "<IN C>\n\n\n\n" + kExportPathPrompt;
// Joined from strings defined above it. Namespace-scope objects of one source file are initialised
// from top to bottom, so this has to stay below kMenu, kImportScreen, kContinue and
// kImportPathPrompt, or it would read them before they are constructed.
const std::string kImportStart = kMenu + "<IN A>\n" + kImportScreen + kContinue +
                                 "<IN C>\n\n\n"
                                 "Note: This program only inputs information if there is a \n"
                                 "      corresponding field in Rootwell.\n<PAUSE 1>\n" +
                                 kImportPathPrompt;

// Shown when a database file after the first cannot be opened, whatever the real cause. One test
// provokes it with a directory in the file's place.
const std::string kFilesReport =
    "\nError - you need the line\n\nFILES=12\n\nin your CONFIG.SYS file. Then reboot and start "
    "again.\n";

// The path has to carry its own trailing backslash, since the names are added to it directly. An
// empty path gives the bare file names, which is how the current directory is shown.
std::string OpeningDatabase(const std::string& path) {
  return "\nOPENING " + path + "FAMLFILE.DT4\nOPENING " + path + "MARRFILE.DT4\nOPENING " + path +
         "MESSFILE.DT4\nOPENING " + path + "LOCATEFL.DT4\n";
}

// Takes the numbers of records, not the census fields of a Conversion, which are one higher: two
// people are shown as 2 while people_census is 3. The words follow the numbers directly, so any
// blank between them comes from NumberText.
std::string CensusText(int people, int marriages, int messages, int locations) {
  return "\nRootwell files currently contain:\n" + NumberText(people) + "people\n" +
         NumberText(marriages) + "marriages\n" + NumberText(messages) + "message lines\n" +
         NumberText(locations) + "locations\n";
}

const std::string kMessagePathPrompt =
    "\nIf a person has over 5 message or note lines, which drive or path do you want\n"
    "the message text file created on?  A: B: C: C:\\PATH\\   ";
const std::string kDialectPrompt =
    "\n(PAF 2.2 files are the same as PAF 2.1 files.)\n"
    "Is the Gedcom file you are reading in 2.0 or 2.1 format?  (0 or 1) ";
// Kept apart from the menu below because a format outside 0 to 6 brings back this line alone,
// after a beep, and not the list of formats.
const std::string kDateFormatPrompt = "Choose date format desired  0-6  ";
const std::string kDateFormatMenu =
    "\nYou may choose to have all dates converted into one of the following formats:\n"
    "That is the way the dates will display and print\n"
    "0 -   05041954   \n1 -   04-MAY-1954\n2 -   04 MAY 1954\n3 -   05/04/1954\n"
    "4 -   05-04-1954\n5 -   MAY-04-1954\n6 -   MAY 04 1954\n" +
    kDateFormatPrompt;
const std::string kTitlePrompt =
    "\nMove the TITLE field (if used) to:    1 = before the name\n"
    "                                      2 = after the name\n"
    "                                      3 = occupation field   ";
// Ends a run whose confirmation was answered with N. That is a choice and not a failure, so the
// tests expect status 0 with it.
const std::string kNotReady = "\n PROGRAM STOPS - YOU ARE NOT READY\n";
// From the census to the export's confirmation.
const std::string kExportTail =
    "\n<PAUSE 2>This version will copy all names from Rootwell files.  If you wish to\n"
    "copy only some of the names, use the program SPLITOFF first.\n"
    "\n"
    "This version creates GEDCOM files in PAF 2.1 format. \n"
    "\n2.1 Format\n<PAUSE 1>\n"
    "Ready to create GEDCOM file? (Y or N) ";

// In the order the dialogue opens them. Tests loop over these names to take copies, to delete
// files and to check which ones exist.
const char* const kDatabaseFiles[] = {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4",
                                      "LOCATEFL.DT4"};

// What a converter was handed.
struct Seen {
  // SeenBy fills this struct by position, so the order of the fields here and of the values there
  // must change together. Several neighbours share a type, and swapping two of them would still
  // compile.
  Direction direction;
  std::string db_path, gedcom_name, message_text_path;
  // Plain numbers instead of enums, so a test can compare them with what was typed, including a
  // title placement of 99 that is taken as it stands.
  int dialect, date_format, title_placement;
  // Each census is one more than the records in the file and equals the next free number: two
  // people give people_census 3 and next_person 3.
  int people_census, marriage_census, next_person, next_marriage, next_message, next_location;
  bool gedcom_in_open, gedcom_out_open, names_open, locations_open;
};

// The number a user types for a dialect.
int TypedDialect(Dialect dialect) {
  // The reverse of the dialect question: 0 for PAF 2.0, 5 for My Roots and 1 for anything else, so
  // a dialect added later would be reported as 1 until it gets its own case.
  return dialect == Dialect::kPaf20 ? 0 : dialect == Dialect::kMyRoots ? 5 : 1;
}

// Takes its values while the converter is being called, so the open flags tell the state of the
// streams at that moment and not after the dialogue has ended.
Seen SeenBy(const Conversion& c, const ImportOptions& options) {
  return Seen{c.direction,
              c.db.location.prefix,
              c.gedcom_name,
              options.message_text_path,
              TypedDialect(options.dialect),
              static_cast<int>(options.date_format),
              static_cast<int>(options.title_placement),
              c.people_census,
              c.marriage_census,
              c.next_person_number,
              c.next_marriage_number,
              c.next_message_number,
              c.next_location_number,
              c.gedcom_in.is_open(),
              c.gedcom_out.is_open(),
              c.db.names.is_open(),
              c.db.locations.is_open()};
}

// The test framework builds a new fixture for each test, so both directories start out empty
// there. Within one test they persist from one Run to the next, and files left by an earlier run
// are still present in the later one.
class DialogueTest : public ::testing::Test {
 protected:
  // Runs the whole dialogue over the answers with converters that only note
  // that they were called and what they were handed.
  int Run(std::vector<std::string> answers) {
    // A test may call Run many times. Clearing both records first makes the checks that follow
    // speak of the latest run only, and leaves seen_ empty when no converter was reached.
    calls_.clear();
    seen_.reset();
    ScriptedConsole console(std::move(answers));
    // The converters go in by position: export, PAF 2.1, PAF 2.0, then the one noted as "alpha".
    // The dialect test relies on this order when it expects "paf20" followed by "alpha" for answer
    // 0.
    int status = ExitCode(RunDialogue(
        console, Converters{Note("export"), Note("paf21"), Note("paf20"), Note("alpha")}));
    // The console is local to this call, so the transcript and the count of unused answers are
    // copied into the fixture before it goes.
    transcript_ = console.transcript();
    answers_left_ = console.answers_left();
    return status;
  }

  // The returned function captures the fixture by pointer and the name by value. It may be used
  // after the name argument is gone, but not after the fixture is.
  Converter Note(const std::string& name) {
    return [this, name](Conversion& c, const ConversionOptions& options) {
      calls_.push_back(name);
      // Only the first call of a run is kept. An import calls a PAF converter and then "alpha", so
      // seen_ shows what the PAF converter was handed.
      if (!seen_) seen_ = SeenBy(c, options.import_options);
    };
  }

  // Keeps the full contents under each file name, so comparing two such maps reveals a changed
  // byte even where a file's size stayed the same.
  std::map<std::string, std::string> DatabaseBytes() const {
    std::map<std::string, std::string> bytes;
    for (const char* name : kDatabaseFiles) bytes[name] = ReadFile(db_ / name);
    return bytes;
  }

  // A database of two people, one marriage, three message lines and no locations.
  void FillDatabase() {
    WriteFile(db_ / "FAMLFILE.DT4", BlankRecord(230) + BlankRecord(230));
    WriteFile(db_ / "MARRFILE.DT4", BlankRecord(98));
    WriteFile(db_ / "MESSFILE.DT4", BlankRecord(91) + BlankRecord(91) + BlankRecord(91));
    WriteFile(db_ / "LOCATEFL.DT4", "");
  }

  // Writes IN.GED anew on each call and returns its path. The text is cut or padded with blanks to
  // exactly the size asked for, so a test can stand on either side of the 20-byte minimum while "0
  // HEAD" stays at the front.
  std::string GedcomIn(int bytes = 26) {
    std::string text = test::Gedcom({"0 HEAD", "1 SOUR X", "0 TRLR"});
    text.resize(static_cast<size_t>(bytes), ' ');
    WriteFile(work_ / "IN.GED", text);
    return work_ / "IN.GED";
  }

  // The typed database path and the name it is shown with.
  std::string DbAnswer() const { return db_.path(); }
  // The dialogue adds a backslash to the typed path even though the directory is a real path on
  // this system, so both the screen and db_path carry it.
  std::string DbShown() const { return db_.path() + "\\"; }

  // Supplies the four answers up to the GEDCOM name: menu, continue, database path and output
  // file. If OUT.GED already holds more than ten bytes, the first of the remaining answers goes to
  // the W or Q question, otherwise to the confirmation.
  std::vector<std::string> ExportAnswers(std::vector<std::string> after_open) {
    std::vector<std::string> answers = {"C", "C", DbAnswer(), work_ / "OUT.GED"};
    answers.insert(answers.end(), after_open.begin(), after_open.end());
    return answers;
  }

  // Also writes a fresh IN.GED, through GedcomIn. The remaining answers go to the message text
  // path, the dialect, the date format unless the dialect is 2.1, the title placement unless it is
  // My Roots, and the confirmation.
  std::vector<std::string> ImportAnswers(std::vector<std::string> after_open) {
    std::vector<std::string> answers = {"A", "C", DbAnswer(), GedcomIn()};
    answers.insert(answers.end(), after_open.begin(), after_open.end());
    return answers;
  }

  // The database has a directory to itself, so a test can ask whether it is still empty without
  // meeting the GEDCOM files, which go into work_.
  TempDir db_;
  TempDir work_;
  std::string transcript_;
  // Tells how far the dialogue got: a run that stops early leaves the answers to later questions
  // unread.
  size_t answers_left_ = 0;
  std::vector<std::string> calls_;
  // Empty when no converter ran, so tests assert that it holds a value before they look inside.
  std::optional<Seen> seen_;
};

// --- Console rules ---

TEST(DialogueAnswers, TextAnswersFollowTheConsoleRules) {
  // No value means the answer is refused and the question is asked again. That differs from an
  // empty string, which is a valid answer.
  struct Case {
    const char* typed;
    std::optional<std::string> taken;
  };
  // Blanks and tabs are dropped in front, but only blanks at the end. Quotes protect commas and
  // blanks, and a missing closing quote makes the rest of the line the answer, trailing blanks
  // included. After a closing quote only blanks may follow, and an unquoted comma refuses the
  // whole line.
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {" \t c  ", "c"},
      {"C\t", "C\t"},  // only blanks are dropped at the end
      {"two words ", "two words"},
      {"\"  quoted, kept  \"", "  quoted, kept  "},
      {"  \"C\"   ", "C"},
      {"\"no end, here  ", "no end, here  "},
      {"\"C\" x", std::nullopt},  // text after the closing quote
      {"a,b", std::nullopt},
      {",", std::nullopt},
      {"C:\\GEN\\", "C:\\GEN\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTextAnswer(c.typed), c.taken) << c.typed;
}

// A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range is
// checked after rounding, so 32767.4 becomes 32767 and is accepted, while 32767.5 would become
// 32768 and is refused.
TEST(DialogueAnswers, NumberAnswersAreSixteenBitRoundedHalfToEven) {
  struct Case {
    const char* typed;
    std::optional<int> taken;
  };
  // An empty line counts as 0, and a point may open or close the digits. A sign or a point alone,
  // a second point, a letter, a quote or a gap between digits refuses the answer; nothing is read
  // up to the bad character and kept.
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {" 7 ", 7},
      {"+3", 3},
      {"-1", -1},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {".5", 0},
      {"5.", 5},
      {"32767", 32767},
      {"-32768", -32768},
      {"32767.4", 32767},
      {"32767.5", std::nullopt},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999999999999999999999999", std::nullopt},
      {"a", std::nullopt},
      {"5a", std::nullopt},
      {"1 2", std::nullopt},
      {"1,2", std::nullopt},
      {"\"5\"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberAnswer(c.typed), c.taken) << c.typed;
  // 400 digits are beyond the range of a double as well as of 16 bits, so the refusal must also
  // hold where the conversion itself overflows.
  std::string huge(400, '9');
  EXPECT_EQ(ParseNumberAnswer(huge), std::nullopt);
  // The opposite extreme: a value too small for a double still counts as 0 and is not treated as
  // an error.
  EXPECT_EQ(ParseNumberAnswer("0." + std::string(400, '0') + "1"), 0);
}

TEST(DialogueAnswers, RefusedAnswerShowsRedoAndTheSamePrompt) {
  ScriptedConsole console({"a,b", "fine"});
  EXPECT_EQ(AskText(console, "Name? "), "fine");
  EXPECT_EQ(console.transcript(), "Name? <IN a,b>\nRedo from start\nName? <IN fine>\n");

  // A number question refuses letters as well as commas, and each refusal repeats the prompt. Only
  // the third answer, 12, is returned.
  ScriptedConsole numbers({"x", "1,5", "12"});
  EXPECT_EQ(AskNumber(numbers, "N "), 12);
  EXPECT_EQ(numbers.transcript(),
            "N <IN x>\nRedo from start\nN <IN 1,5>\nRedo from start\nN <IN 12>\n");
}

TEST(DialogueAnswers, EndedInputEndsTheProgramWithStatusOne) {
  ScriptedConsole console;
  // The end of input arrives as a thrown ProgramEnd and not as a return value. It is caught by
  // hand because both its status and its message are checked.
  try {
    AskNumber(console, "N ");
    FAIL() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, ExitStatus::kFailed);
    EXPECT_EQ(end.message, "Input ended - program stopped.");
  }
  // AskNumber itself shows only <EOF>. The message travels in the exception and is written by
  // RunDialogue, as the test with input ending in the middle shows.
  EXPECT_EQ(console.transcript(), "N <EOF>\n");
}

// --- Main menu, screens, stop path ---

TEST(DialogueMenu, LettersChooseTheDirection) {
  struct Case {
    const char* typed;
    Direction direction;
  };
  // The letter is read by the rules for text answers, so blanks around it and quotes are dropped
  // before it is compared, and case does not matter.
  const Case cases[] = {{"C", Direction::kExport},     {"c", Direction::kExport},
                        {"  c  ", Direction::kExport}, {"\"C\"", Direction::kExport},
                        {"A", Direction::kImport},     {"a", Direction::kImport}};
  for (const Case& c : cases) {
    ScriptedConsole console({c.typed});
    EXPECT_EQ(MainMenu(console), c.direction) << c.typed;
    EXPECT_EQ(console.transcript(), kMenu + "<IN " + c.typed + ">\n");
  }
}

TEST(DialogueMenu, WrongAnswersBeepAndRedrawCommaAsksAgainInPlace) {
  // Two kinds of wrong answer meet here. A readable one that is no menu letter beeps and draws the
  // whole menu again, even "Create" with its right first letter. "c,a" is refused while it is
  // being read, before the menu sees it.
  ScriptedConsole console({"CA", "Create", "7", "", "c,a", "a"});
  EXPECT_EQ(MainMenu(console), Direction::kImport);
  std::string expected;
  for (const char* wrong : {"CA", "Create", "7", ""}) {
    expected += kMenu + "<IN " + wrong + ">\n<BEL>";
  }
  // After the comma only the words "Choose a letter " come back, without a cleared screen or a
  // cursor position. The next answer, "a", then chooses the import.
  expected += kMenu + "<IN c,a>\nRedo from start\nChoose a letter <IN a>\n";
  EXPECT_EQ(console.transcript(), expected);
}

TEST_F(DialogueTest, StopLetterEndsAtRowTwentyFourWithStatusZero) {
  for (const char* letter : {"S", "s"}) {
    EXPECT_EQ(Run({letter}), 0);
    // Stopping from the menu only moves the cursor to row 24. It does not go through the stop
    // path, so no "push enter" is asked and one answer is enough.
    EXPECT_EQ(transcript_, kMenu + "<IN " + letter + ">\n<AT 24,1>\n");
  }
  EXPECT_TRUE(calls_.empty());
}

TEST(DialogueScreens, BothScreensThenTheContinueQuestion) {
  for (auto [direction, screen] : {std::pair{Direction::kExport, kExportScreen},
                                   std::pair{Direction::kImport, kImportScreen}}) {
    // The lower-case letter and the one with a trailing blank both mean go on. The transcript
    // still shows the answer as typed, blank included.
    for (const char* go_on : {"c", "C "}) {
      ScriptedConsole console({go_on});
      ExplanatoryScreen(console, direction);
      EXPECT_EQ(console.transcript(), screen + kContinue + "<IN " + go_on + ">\n");
    }
  }
}

TEST_F(DialogueTest, AnyOtherContinueAnswerTakesTheStopPath) {
  for (const char* answer : {"Y", "yes", "", "x"}) {
    // The third answer is read at "push enter" and has no effect. Choosing not to continue is no
    // failure, so the status is 0.
    EXPECT_EQ(Run({"C", answer, "typed text is ignored"}), 0) << answer;
    EXPECT_EQ(transcript_, kMenu + "<IN C>\n" + kExportScreen + kContinue + "<IN " + answer +
                               ">\n" + StopPathText("typed text is ignored"));
  }
  // Ended input at "push enter" just ends, with the stop path's status.
  EXPECT_EQ(Run({"A", "no"}), 0);
  // With no answer left, the transcript ends at <EOF>: the "Input ended" message is not added, and
  // the status stays 0 because the stop had already been chosen.
  EXPECT_EQ(transcript_, kMenu + "<IN A>\n" + kImportScreen + kContinue +
                             "<IN no>\n\nProgram stopped - no merging done\n\npush enter<EOF>");
  EXPECT_TRUE(calls_.empty());
}

// --- Opening the files ---

TEST(DialogueOpenFiles, DatabasePathNormalisation) {
  struct Case {
    const char* typed;
    const char* path;
  };
  // A single letter is taken as a drive and gets a colon and a backslash. Anything longer gets a
  // backslash unless it ends in one, so "GEN" becomes a directory. The empty path stays empty and
  // means the current directory.
  const Case cases[] = {{"", ""},
                        {"A", "A:\\"},
                        {"A:", "A:\\"},
                        {"B:\\", "B:\\"},
                        {"C:\\GEN", "C:\\GEN\\"},
                        {"C:\\GEN\\", "C:\\GEN\\"},
                        {"GEN", "GEN\\"}};
  for (const Case& c : cases) EXPECT_EQ(NormaliseDatabasePath(c.typed), c.path) << c.typed;
}

// Moves the whole process into a directory and back again at the end of the scope. Both steps
// abort on failure, because later tests would otherwise read and write relative paths in the wrong
// place.
class ScopedChdir {
 public:
  // The old directory is read before the change; the "||" guarantees that order. If it cannot be
  // read, or does not fit into old_, the process aborts without having moved.
  explicit ScopedChdir(const std::string& dir) {
    if (getcwd(old_, sizeof old_) == nullptr || chdir(dir.c_str()) != 0) std::abort();
  }
  ~ScopedChdir() {
    if (chdir(old_) != 0) std::abort();
  }

 private:
  char old_[4096];
};

TEST_F(DialogueTest, DatabasePathsOpenTheFilesWhereTheyPoint) {
  TempDir a_drive, c_drive;
  // The drive letters are mapped to real directories through these environment variables, so "A:"
  // and "C:\GEN" can be opened on a system without drives.
  ScopedEnv drive_a("RWGEDCOM_DRIVE_A", a_drive.path());
  ScopedEnv drive_c("RWGEDCOM_DRIVE_C", c_drive.path());
  mkdir((c_drive / "GEN").c_str(), 0777);
  // Needed for the empty path and for the bare name OUT.GED, which both refer to the current
  // directory. Declared last, it is undone first, so the process has left the directory before any
  // of them goes away.
  ScopedChdir here(work_.path());
  // The same place three ways: as typed, as the dialogue prints it, and as the directory in which
  // the test looks for the files.
  struct Case {
    const char* typed;
    const char* shown;
    std::string dir;
  };
  const Case cases[] = {{"", "", work_.path()},
                        {"A", "A:\\", a_drive.path()},
                        {"A:", "A:\\", a_drive.path()},
                        {"C:\\GEN", "C:\\GEN\\", c_drive / "GEN"},
                        {"C:\\GEN\\", "C:\\GEN\\", c_drive / "GEN"}};
  for (const Case& c : cases) {
    // Some cases share a directory, such as "A" and "A:". Without this, the FAMLFILE.DT4 written
    // by the earlier case would be found and the export would not report a missing database.
    for (const char* name : kDatabaseFiles) unlink((c.dir + "/" + name).c_str());
    // No database there: the export says where it looked and creates nothing.
    EXPECT_EQ(Run({"C", "C", c.typed, "OUT.GED", "N"}), 1) << c.typed;
    // The missing database is reported before any OPENING line, even the one for OUT.GED. An empty
    // path is put into words, since there is no name to print.
    EXPECT_EQ(transcript_, kExportStart + "<IN " + c.typed + ">\n" + kGedcomPrompt +
                               "<IN OUT.GED>\n\nNo Rootwell database in " +
                               (*c.shown ? c.shown : "the current directory") + "\n")
        << c.typed;
    // One file of the database is enough; the others read as empty and stay missing.
    test::WriteFile(c.dir + "/FAMLFILE.DT4", "");
    EXPECT_EQ(Run({"C", "C", c.typed, "OUT.GED", "N"}), 0) << c.typed;
    EXPECT_EQ(transcript_, kExportStart + "<IN " + c.typed + ">\n" + kGedcomPrompt +
                               "<IN OUT.GED>\n\nOPENING OUT.GED\n" + OpeningDatabase(c.shown) +
                               CensusText(0, 0, 0, 0) + kExportTail + "<IN N>\n" + kNotReady)
        << c.typed;
    // Opening for an export must not create files: the three that were missing still are, although
    // the screen listed all four as opened.
    for (const char* name : kDatabaseFiles) {
      EXPECT_EQ(test::FileExists(c.dir + "/" + name), name == std::string("FAMLFILE.DT4"))
          << c.typed << " " << name;
    }
    // The screen has already said OPENING OUT.GED, yet a declined export leaves no such file
    // behind.
    EXPECT_FALSE(test::FileExists(work_ / "OUT.GED")) << c.typed;
  }
}

TEST_F(DialogueTest, EmptyGedcomNameIsRequired) {
  // Two blanks are trimmed to an empty name. The last answer is for "push enter". Unlike a stop by
  // choice, this one ends with status 1.
  EXPECT_EQ(Run({"C", "C", DbAnswer(), "  ", ""}), 1);
  EXPECT_EQ(transcript_, kExportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt +
                             "<IN   >\n<BEL>FILE NAME REQUIRED\n<PAUSE 3>" + StopPathText(""));
  EXPECT_FALSE(test::FileExists(db_ / "FAMLFILE.DT4"));
}

TEST_F(DialogueTest, ExportAsksBeforeWritingOverMoreThanTenBytes) {
  const std::string out = work_ / "OUT.GED";
  // After a refused comma only the last line of this question returns, but after any other wrong
  // answer the whole text does, file name included.
  const std::string question = "\n" + out +
                               " already exists.\n\nDo you want to Write over it or Quit? (W or "
                               "Q) ";
  const std::string opened = kExportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt + "<IN " +
                             out + ">\n\nOPENING " + out + "\n";
  // One empty database file is enough for the export to accept the directory, and it makes every
  // count in the census 0.
  WriteFile(db_ / "FAMLFILE.DT4", "");
  // Ten bytes: written over without a question. A declined export keeps
  // the earlier file, and leaves no file of its own.
  WriteFile(out, "0123456789");
  EXPECT_EQ(Run(ExportAnswers({"N"})), 0);
  EXPECT_EQ(transcript_, opened + OpeningDatabase(DbShown()) + CensusText(0, 0, 0, 0) +
                             kExportTail + "<IN N>\n" + kNotReady);
  EXPECT_EQ(ReadFile(out), "0123456789");
  // Counts the directory's entries: only OUT.GED may be there, so a temporary output file left
  // behind by the declined export would be noticed.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(work_.path()),
                          std::filesystem::directory_iterator()),
            1);

  // Eleven bytes: other answers repeat the question, "w" writes over.
  WriteFile(out, "0123456789A");
  // "Write" and the empty answer repeat the whole question, and "x,y" only its last line. After
  // "w" the confirmation is still declined with N, so the eleven bytes stay: agreeing to overwrite
  // does not yet touch the file.
  EXPECT_EQ(Run(ExportAnswers({"Write", "", "x,y", "w", "N"})), 0);
  EXPECT_EQ(transcript_, opened + question + "<IN Write>\n" + question + "<IN >\n" + question +
                             "<IN x,y>\nRedo from start\n"
                             "Do you want to Write over it or Quit? (W or Q) <IN w>\n" +
                             OpeningDatabase(DbShown()) + CensusText(0, 0, 0, 0) + kExportTail +
                             "<IN N>\n" + kNotReady);
  EXPECT_EQ(ReadFile(out), "0123456789A");

  // "q" leaves the file as it was and stops by choice.
  WriteFile(out, "0123456789A");
  // The quit comes before the database files are opened, so no database lines or census follow. It
  // is a choice, hence status 0, and the last answer is for "push enter".
  EXPECT_EQ(Run(ExportAnswers({"q", ""})), 0);
  EXPECT_EQ(transcript_, opened + question + "<IN q>\n" + StopPathText(""));
  EXPECT_EQ(ReadFile(out), "0123456789A");
}

TEST_F(DialogueTest, ImportRefusesAGedcomFileOfFewerThanTwentyBytes) {
  std::string in = GedcomIn(19);
  EXPECT_EQ(Run({"A", "C", DbAnswer(), in, ""}), 1);
  // "was empty" is said of any file under the minimum, here one of 19 bytes. The check comes after
  // the GEDCOM file's OPENING line and before the database files, so none of those is created.
  EXPECT_EQ(transcript_, kImportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt + "<IN " + in +
                             ">\n\nOPENING " + in + "\n\n" + in + " was empty\n" +
                             StopPathText(""));
  EXPECT_FALSE(test::FileExists(db_ / "FAMLFILE.DT4"));

  in = GedcomIn(20);
  // Twenty bytes are enough to go on. The four remaining answers are the message text path,
  // dialect 2.1, the title placement and N; no date format is asked for this dialect.
  EXPECT_EQ(Run({"A", "C", DbAnswer(), in, "", "1", "1", "N"}), 0);
  EXPECT_NE(transcript_.find(OpeningDatabase(DbShown()) + CensusText(0, 0, 0, 0)),
            std::string::npos);
}

// A file that does not begin with the header line "0 HEAD" (after a
// byte-order mark) is no GEDCOM file: refused before the database files are
// opened, and nothing is created there.
TEST_F(DialogueTest, ImportRefusesAFileThatIsNoGedcomFile) {
  const std::string gedcom = test::Gedcom({"0 HEAD", "1 SOUR X", "0 TRLR"});
  // Widens plain ASCII text to UTF-16 by adding a zero byte after or before each character. The
  // mark is passed separately, so the same text can also be made without one.
  auto utf16 = [](std::string_view mark, std::string_view text, bool little_endian) {
    std::string out(mark);
    for (char ch : text) out += little_endian ? std::string{ch, '\0'} : std::string{'\0', ch};
    return out;
  };
  struct Case {
    const char* about;
    std::string bytes;
    bool refused;
  };
  // The header must be the very first thing after a byte-order mark, so even a leading blank or
  // empty line refuses the file. A blank after HEAD is allowed, but HEADER is another tag. UTF-16
  // is recognised by its mark only.
  const Case cases[] = {
      {"a GEDCOM file", gedcom, false},
      {"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + gedcom, false},
      {"UTF-16 with its mark, low byte first", utf16("\xFF\xFE", gedcom, true), false},
      {"UTF-16 with its mark, high byte first", utf16("\xFE\xFF", gedcom, false), false},
      {"a blank after HEAD", "0 HEAD \n1 SOUR X\n0 TRLR\n", false},
      {"a text file", "# Notes\n\nNothing of a family here.\n", true},
      {"another tag", "0 HEADER\n1 SOUR X\n0 TRLR\n", true},
      {"a record first", "0 @I1@ INDI\n1 NAME Ann /Early/\n0 TRLR\n", true},
      {"an empty line first", "\n" + gedcom, true},
      {"a blank first", " " + gedcom, true},
      {"UTF-16 without a mark", utf16("", gedcom, true), true},
  };
  // The name does not end in .GED, and the good cases are accepted all the same: the contents
  // decide and not the name.
  const std::string in = work_ / "IN.TXT";
  for (const Case& k : cases) {
    SCOPED_TRACE(k.about);
    WriteFile(in, k.bytes);
    if (k.refused) {
      // This refusal ends the program without the stop path, so no answer for "push enter" is
      // supplied. Nor is there an OPENING line for the file.
      EXPECT_EQ(Run({"A", "C", DbAnswer(), in}), 1);
      EXPECT_EQ(transcript_, kImportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt + "<IN " +
                                 in + ">\n\n" + in +
                                 " is not a GEDCOM file (it does not begin with 0 HEAD)\n");
      // The directory is shared by all cases and the accepted ones run first, so this also shows
      // that an import declined at the confirmation leaves no database files behind.
      EXPECT_TRUE(std::filesystem::is_empty(db_.path()));
    } else {
      EXPECT_EQ(Run({"A", "C", DbAnswer(), in, "", "1", "1", "N"}), 0);
      EXPECT_NE(transcript_.find("\nOPENING " + in + "\n" + OpeningDatabase(DbShown())),
                std::string::npos)
          << transcript_;
    }
  }
}

TEST_F(DialogueTest, ErrorReportsNameTheFileAndStop) {
  FillDatabase();
  const auto before = DatabaseBytes();
  const std::string nowhere = work_ / "no such dir";
  const std::string bad_ged = nowhere + "/OUT.GED";
  const std::string start = kExportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt;

  // The GEDCOM file: an export into a missing directory, an import of a missing file.
  EXPECT_EQ(Run({"C", "C", DbAnswer(), bad_ged, ""}), 1);
  EXPECT_EQ(transcript_, start + "<IN " + bad_ged + ">\n\nOPENING " + bad_ged +
                             "\n\nError trying to open file: " + bad_ged + "\n" + StopPathText(""));
  // An import needs an existing file. The name is announced with OPENING first and the error
  // follows, just as for the export above.
  EXPECT_EQ(Run({"A", "C", DbAnswer(), work_ / "MISSING.GED", ""}), 1);
  EXPECT_EQ(transcript_, kImportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt + "<IN " +
                             (work_ / "MISSING.GED") + ">\n\nOPENING " + (work_ / "MISSING.GED") +
                             "\n\nError trying to open file: " + (work_ / "MISSING.GED") + "\n" +
                             StopPathText(""));

  // A database directory that does not exist: the export finds no database
  // there, the import cannot write there.
  const std::string out = work_ / "OUT.GED";
  // A missing database ends the export at once, without "push enter", so the last answer stays
  // unread. The import below does take the stop path.
  EXPECT_EQ(Run({"C", "C", nowhere, out, ""}), 1);
  EXPECT_EQ(transcript_, kExportStart + "<IN " + nowhere + ">\n" + kGedcomPrompt + "<IN " + out +
                             ">\n\nNo Rootwell database in " + nowhere + "\\\n");
  const std::string in = GedcomIn();
  EXPECT_EQ(Run({"A", "C", nowhere, in, ""}), 1);
  // The text after "cannot be written: " is left open, so the test checks the transcript up to
  // that point and its end separately.
  EXPECT_NE(transcript_.find("\nOPENING " + nowhere +
                             "\\FAMLFILE.DT4\n\nError trying to open "
                             "file: " +
                             nowhere +
                             "\\FAMLFILE.DT4\nThe database directory cannot "
                             "be written: "),
            std::string::npos)
      << transcript_;
  EXPECT_TRUE(transcript_.ends_with(StopPathText(""))) << transcript_;
  EXPECT_FALSE(test::FileExists(nowhere));

  // A later file that cannot be opened is reported as the open-files limit.
  unlink((db_ / "MESSFILE.DT4").c_str());
  // A directory in the file's place makes opening fail although the name exists. The third file is
  // hit on purpose, because a failure at the first one gives a different message.
  mkdir((db_ / "MESSFILE.DT4").c_str(), 0777);
  EXPECT_EQ(Run(ImportAnswers({""})), 1);
  EXPECT_EQ(transcript_, kImportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt + "<IN " +
                             (work_ / "IN.GED") + ">\n\nOPENING " + (work_ / "IN.GED") +
                             "\n\nOPENING " + DbShown() + "FAMLFILE.DT4\nOPENING " + DbShown() +
                             "MARRFILE.DT4\nOPENING " + DbShown() + "MESSFILE.DT4\n" +
                             kFilesReport + StopPathText(""));
  // MESSFILE.DT4 is left out because it is now a directory. The two files opened before the
  // failure and the one after it must still hold what they held.
  for (const char* name : {"FAMLFILE.DT4", "MARRFILE.DT4", "LOCATEFL.DT4"}) {
    EXPECT_EQ(ReadFile(db_ / name), before.at(name)) << name;
  }
  EXPECT_TRUE(calls_.empty());
}

// --- Census ---

TEST_F(DialogueTest, CensusCountsEachFileAndHandsOnTheNextNumbers) {
  FillDatabase();
  EXPECT_EQ(Run(ExportAnswers({"Y"})), 0);
  EXPECT_EQ(transcript_, kExportStart + "<IN " + DbAnswer() + ">\n" + kGedcomPrompt + "<IN " +
                             (work_ / "OUT.GED") + ">\n\nOPENING " + (work_ / "OUT.GED") + "\n" +
                             OpeningDatabase(DbShown()) + CensusText(2, 1, 3, 0) + kExportTail +
                             "<IN Y>\n");
  EXPECT_EQ(calls_, std::vector<std::string>{"export"});
  ASSERT_TRUE(seen_);
  EXPECT_EQ(seen_->direction, Direction::kExport);
  // An export asks for no dialect and works with 1, which is PAF 2.1.
  EXPECT_EQ(seen_->dialect, 1);
  EXPECT_EQ(seen_->db_path, DbShown());
  EXPECT_EQ(seen_->gedcom_name, work_ / "OUT.GED");
  EXPECT_TRUE(seen_->gedcom_out_open);
  EXPECT_TRUE(seen_->names_open && seen_->locations_open);
  EXPECT_EQ((std::vector<int>{seen_->people_census, seen_->next_person, seen_->marriage_census,
                              seen_->next_marriage, seen_->next_message, seen_->next_location}),
            (std::vector<int>{3, 3, 2, 2, 4, 1}));
}

TEST_F(DialogueTest, PartialLastRecordCountsWhenMoreThanHalfIsThere) {
  struct Case {
    size_t bytes;
    int people;
  };
  // The results fit rounding size / 230 + 1 with halves going to the even number. 115 bytes give
  // 1.5, so 2 and one person. 345 give 2.5, so again 2 and one person, although half a record is
  // left over. 114 give just under 1.5, so 1 and nobody.
  for (const Case& c : {Case{115, 1}, Case{345, 1}, Case{116, 1}, Case{114, 0}, Case{2300, 10}}) {
    // Only the size matters to the census, so the filler need not look like a record.
    WriteFile(db_ / "FAMLFILE.DT4", std::string(c.bytes, 'x'));
    EXPECT_EQ(Run(ExportAnswers({"Y"})), 0);
    EXPECT_NE(transcript_.find(CensusText(c.people, 0, 0, 0)), std::string::npos) << c.bytes;
    ASSERT_TRUE(seen_);
    EXPECT_EQ(seen_->people_census, c.people + 1) << c.bytes;
  }
}

TEST_F(DialogueTest, FileTooLargeToNumberIsRefusedBeforeAnyQuestion) {
  // 32766 records still leave number 32767 for the next one.
  WriteFile(db_ / "MARRFILE.DT4", "");
  // Extends the empty file to 3,211,068 bytes without writing them; the new part reads as zeros.
  // 32766 is the highest count that still leaves a 16-bit number, 32767, for the next record.
  ASSERT_EQ(truncate((db_ / "MARRFILE.DT4").c_str(), 98LL * 32766), 0);
  EXPECT_EQ(Run(ExportAnswers({"Y"})), 0);
  EXPECT_NE(transcript_.find(CensusText(0, 32766, 0, 0)), std::string::npos);

  ASSERT_EQ(truncate((db_ / "MARRFILE.DT4").c_str(), 98LL * 32767), 0);
  const auto before = DatabaseBytes();
  EXPECT_EQ(Run(ImportAnswers({"", "1", "1", "Y"})), 1);
  const std::string opened = OpeningDatabase(DbShown());
  // The comparison runs to the end of the transcript, so neither a census nor a question may
  // appear after the refusal.
  EXPECT_EQ(
      transcript_.substr(transcript_.find(opened)),
      opened + DbShown() + "MARRFILE.DT4 holds more than 32766 records - too many for Rootwell.\n");
  // All four answers after the GEDCOM name are still there, which shows that no further question
  // was asked.
  EXPECT_EQ(answers_left_, 4u);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(DatabaseBytes(), before);
}

// --- Options ---

TEST(DialogueOptions, MessageTextPathNormalisation) {
  struct Case {
    const char* typed;
    const char* path;
  };
  // Differs from the database path for short input: one letter gets only a colon, and two
  // characters stay as typed, so "TX" is not made a directory. From three characters on, a missing
  // backslash is added.
  const Case cases[] = {{"", ""},
                        {"A", "A:"},
                        {"A:", "A:"},
                        {"A:\\", "A:\\"},
                        {"C:\\TXT", "C:\\TXT\\"},
                        {"C:\\TXT\\", "C:\\TXT\\"},
                        {"TXT", "TXT\\"},
                        {"TX", "TX"}};
  for (const Case& c : cases) EXPECT_EQ(NormaliseMessageTextPath(c.typed), c.path) << c.typed;
}

TEST_F(DialogueTest, MessageTextPathOfMoreThanSixtyFourCharactersIsAskedAgain) {
  const std::string longest = "C:\\" + std::string(60, 'D') + "\\";  // 64 with its "\"
  // Both paths are 64 characters long as typed, so it is the added backslash that makes this one
  // too long: the limit is applied to the finished path.
  const std::string too_long = "C:\\" + std::string(61, 'D');        // 65 once "\" is added
  EXPECT_EQ(Run(ImportAnswers({too_long, longest, "1", "1", "Y"})), 0);
  // After the beep and the message only the second line of the prompt is repeated, and the answer
  // to it is accepted.
  const std::string asked = kMessagePathPrompt + "<IN " + too_long +
                            ">\n<BEL>Path too long - at most 64 characters\n"
                            "the message text file created on?  A: B: C: C:\\PATH\\   <IN " +
                            longest + ">\n" + kDialectPrompt;
  EXPECT_NE(transcript_.find(CensusText(0, 0, 0, 0) + asked), std::string::npos);
  ASSERT_TRUE(seen_);
  EXPECT_EQ(seen_->message_text_path, longest);
}

// Each dialect answer: what is shown, what is asked, which converter runs.
TEST_F(DialogueTest, DialectAnswersChooseTheImport) {
  struct Case {
    const char* typed;
    int dialect;
  };
  // The answer is read as a leading number and rounded half to even: "0.5" gives 0, "4.5" gives 4
  // and " 5.4" gives 5. Text without a number, such as "X", counts as 0, and "0 or 1" stops after
  // the 0. An empty answer, or any result other than 0 and 5, means 2.1.
  const Case cases[] = {{"", 1},     {"1", 1},    {"2.1", 1},      {"2.0", 1},   {"7", 1},
                        {"0", 0},    {"X", 0},    {"5", 5},        {"0.5", 0},   {"4.5", 1},
                        {" 5.4", 5}, {"-0.4", 0}, {"99999999", 1}, {"0 or 1", 0}};
  // Indexed by the dialect number, which is 0, 1 or 5. The empty entries only fill the gap
  // between, here and in the two tables below.
  const char* format_line[] = {"2.0 Format", "2.1 Format", "", "", "", "My Roots program Format"};
  const char* sentence[] = {"Will read GEDCOM file in PAF version 2.0 format.",
                            "Will read GEDCOM file in PAF version 2.1 format.",
                            "",
                            "",
                            "",
                            "Will read GEDCOM file in My Roots program format."};
  for (const Case& c : cases) {
    // Questions differ by dialect, so the answers and the expected text are built side by side.
    // One answer too many or too few would shift all the later ones.
    std::vector<std::string> options = {"", c.typed};
    std::string expected =
        kDialectPrompt + "<IN " + c.typed + ">\n\n" + format_line[c.dialect] + "\n<PAUSE 1>";
    // PAF 2.1 skips the date format question, and its format stays 0.
    if (c.dialect != 1) {
      options.push_back("6");
      expected += kDateFormatMenu + "<IN 6>\n";
    }
    if (c.dialect != 5) {
      options.push_back("3");
      expected += kTitlePrompt + "<IN 3>\n";
    }
    options.push_back("Y");
    // The database is empty in this test, so the question says "write to". With records already
    // present it says "add to".
    expected += std::string("\n") + sentence[c.dialect] +
                "\n\nReady to write to Rootwell file?  Y or N <IN Y>\n\n\n";
    // My Roots is accepted, asked about and confirmed like the others, but ends in a notice
    // instead of an import. No converter runs and the status is still 0.
    if (c.dialect == 5) {
      expected +=
          "<CLS>This version does not include MY ROOTS gedcom (to save space)\n"
          "Contact Merrow for MY ROOTS version.\n<PAUSE 8>";
    }
    EXPECT_EQ(Run(ImportAnswers(options)), 0) << c.typed;
    size_t at = transcript_.find(kDialectPrompt);
    ASSERT_NE(at, std::string::npos) << c.typed;
    EXPECT_EQ(transcript_.substr(at), expected) << c.typed;
    const std::vector<std::vector<std::string>> runs = {
        {"paf20", "alpha"}, {"paf21", "alpha"}, {}, {}, {}, {}};
    EXPECT_EQ(calls_, runs[static_cast<size_t>(c.dialect)]) << c.typed;
    // For My Roots seen_ is empty, so it must not be looked into.
    if (c.dialect != 5) {
      ASSERT_TRUE(seen_);
      EXPECT_EQ(seen_->dialect, c.dialect) << c.typed;
      EXPECT_EQ(seen_->date_format, c.dialect == 0 ? 6 : 0) << c.typed;
      EXPECT_EQ(seen_->title_placement, 3) << c.typed;
      EXPECT_TRUE(seen_->gedcom_in_open);
    }
  }
}

TEST(DialogueOptions, DialectOutsideSixteenBitsReadsAsPaf21) {
  // Too large a number in either direction falls back to 2.1 and is not asked again, unlike at the
  // other number questions. A tiny fraction rounds to 0 and so means 2.0.
  EXPECT_EQ(DialectOf(std::string(400, '9')), Dialect::kPaf21);
  EXPECT_EQ(DialectOf("-" + std::string(400, '9')), Dialect::kPaf21);
  EXPECT_EQ(DialectOf("0." + std::string(400, '0') + "1"), Dialect::kPaf20);
  EXPECT_EQ(DialectOf("5e3"), Dialect::kMyRoots);  // reading stops at the letter
}

TEST_F(DialogueTest, DateFormatOutsideZeroToSixIsAskedAgainTitleIsTakenAsTyped) {
  // Dialect 0 brings up the date format question, which takes three answers: -1 and 7 are out of
  // range, and the empty one counts as 0. Then 99 goes to the title placement, which has no range
  // check, and reaches the converter unchanged.
  EXPECT_EQ(Run(ImportAnswers({"", "0", "-1", "7", "", "99", "Y"})), 0);
  const std::string expected = kDateFormatMenu + "<IN -1>\n<BEL>" + kDateFormatPrompt +
                               "<IN 7>\n<BEL>" + kDateFormatPrompt + "<IN >\n" + kTitlePrompt +
                               "<IN 99>\n";
  EXPECT_NE(transcript_.find(expected), std::string::npos);
  ASSERT_TRUE(seen_);
  EXPECT_EQ(seen_->date_format, 0);
  EXPECT_EQ(seen_->title_placement, 99);
}

TEST_F(DialogueTest, ConfirmationAsksAgainAndNStopsWithNothingWritten) {
  FillDatabase();
  const auto before = DatabaseBytes();
  // FillDatabase has put people into the database, so the wording is "add to" here and not "write
  // to".
  const std::string add = "Ready to add to Rootwell file?  Y or N ";
  // A readable answer other than Y or N, even "yes", repeats the question after a blank line.
  // "a,b" is refused while being read, which gives "Redo from start" and no blank line.
  EXPECT_EQ(Run(ImportAnswers({"", "1", "1", "x", "a,b", "yes", "n"})), 0);
  EXPECT_EQ(transcript_.substr(transcript_.find("\nWill read")),
            "\nWill read GEDCOM file in PAF version 2.1 format.\n\n" + add + "<IN x>\n\n" + add +
                "<IN a,b>\nRedo from start\n" + add + "<IN yes>\n\n" + add + "<IN n>\n" +
                kNotReady);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(DatabaseBytes(), before);

  const std::string create = "Ready to create GEDCOM file? (Y or N) ";
  EXPECT_EQ(Run(ExportAnswers({"Q", "N"})), 0);
  // The capital F matters: the earlier screens mention "PAF 2.1 format", and only the line just
  // before the confirmation is written "2.1 Format".
  EXPECT_EQ(transcript_.substr(transcript_.find("2.1 Format")),
            "2.1 Format\n<PAUSE 1>\n" + create + "<IN Q>\n\n" + create + "<IN N>\n" + kNotReady);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(DatabaseBytes(), before);
}

TEST_F(DialogueTest, InputEndingInTheMiddleStopsWithStatusOneAndNothingWritten) {
  FillDatabase();
  const auto before = DatabaseBytes();
  // The only answer after the GEDCOM name goes to the message text path, so input ends at the
  // dialect question, with the database already open.
  EXPECT_EQ(Run(ImportAnswers({""})), 1);
  EXPECT_EQ(transcript_.substr(transcript_.find(kDialectPrompt)),
            kDialectPrompt + "<EOF>\nInput ended - program stopped.\n");
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(DatabaseBytes(), before);
}

// A comma refused at every question leaves the dialogue as it was without it.
TEST_F(DialogueTest, UnquotedCommaIsRefusedAtEveryQuestion) {
  // Puts a refused answer before each real one, so every question in the script is asked exactly
  // twice.
  auto with_commas = [](const std::vector<std::string>& answers) {
    std::vector<std::string> out;
    for (const std::string& a : answers) {
      out.push_back("x,y");
      out.push_back(a);
    }
    return out;
  };
  // Each "prompt<IN answer>" of the plain run becomes a refusal and the prompt again.
  auto expected_with_commas = [](const std::string& plain) {
    std::string out;
    size_t from = 0;
    for (size_t in = plain.find("<IN "); in != std::string::npos; in = plain.find("<IN ", in + 1)) {
      // A prompt starts after the last newline or the last ">" before the answer. The second
      // matters for the menu: in "<AT 13,25>Choose a letter <IN C>" only the words after the
      // cursor position are repeated.
      size_t prompt = plain.find_last_of("\n>", in - 1) + 1;
      out += plain.substr(from, in - from) + "<IN x,y>\nRedo from start\n" +
             plain.substr(prompt, in - prompt);
      // Continues from the "<IN " itself, so the real answer is copied in the next round, or by
      // the return for the last one.
      from = in;
    }
    return out + plain.substr(from);
  };
  const std::string out = work_ / "OUT.GED";
  // Dialect 0 is chosen because it brings up both the date format and the title question. The
  // export meets the W or Q question, since OUT.GED holds more than ten bytes.
  const std::vector<std::vector<std::string>> runs = {
      ImportAnswers({"C:\\TXT", "0", "2", "1", "Y"}),  // text, number and confirmation
      ExportAnswers({"w", "y"}),                       // W or Q
  };
  for (const auto& answers : runs) {
    WriteFile(out, "more than ten bytes");
    EXPECT_EQ(Run(answers), 0);
    // Run overwrites these members, so the plain results are copied before the second run.
    const std::string plain = transcript_;
    const auto plain_calls = calls_;
    // Written again so that the W or Q question appears in the second run as well, whatever the
    // first one did to the file.
    WriteFile(out, "more than ten bytes");
    EXPECT_EQ(Run(with_commas(answers)), 0);
    EXPECT_EQ(transcript_, expected_with_commas(plain));
    EXPECT_EQ(calls_, plain_calls);
    // No answer may be left over: each comma was spent on a refusal and each real answer on its
    // question.
    EXPECT_EQ(answers_left_, 0u);
  }
}

// --- Dispatch ---

TEST_F(DialogueTest, ConverterEndingShowsItsMessageAndStatus) {
  ScriptedConsole console(ImportAnswers({"", "1", "1", "Y"}));
  // Built by hand instead of through Run, because one converter has to throw. It sits in the
  // second place, which dialect answer 1 selects.
  Converters converters{Note("export"),
                        [](Conversion&, const ConversionOptions&) {
                          throw ProgramEnd{ExitStatus::kFailed, "The import stops here."};
                        },
                        Note("paf20"), Note("alpha")};
  // The exception does not leave RunDialogue: its message is written to the console and its status
  // becomes the return value.
  EXPECT_EQ(RunDialogue(console, converters), ExitStatus::kFailed);
  const std::string& t = console.transcript();
  const std::string end =
      "Ready to write to Rootwell file?  Y or N <IN Y>\n\n\nThe import stops here.\n"
      "The import was undone - the database is as it was before.\n";
  // Both sizes are unsigned. With a shorter transcript the subtraction below would wrap round and
  // substr would throw, so the test stops here first.
  ASSERT_GE(t.size(), end.size());
  EXPECT_EQ(t.substr(t.size() - end.size()), end);
  // The "alpha" converter, which normally follows, is not run once the first has thrown.
  EXPECT_TRUE(calls_.empty());
}

// A failure that no step foresaw ends the run in order too: its text shown,
// the import undone, status 1.
TEST_F(DialogueTest, AnUnforeseenFailureEndsTheRunAndUndoesTheImport) {
  ScriptedConsole console(ImportAnswers({"", "1", "1", "Y"}));
  // An ordinary standard exception in place of a ProgramEnd. It carries no status, so the dialogue
  // uses 1 and puts "Error - the program stops: " before its text.
  Converters converters{
      Note("export"),
      [](Conversion&, const ConversionOptions&) { throw std::length_error("a string too long"); },
      Note("paf20"), Note("alpha")};
  EXPECT_EQ(RunDialogue(console, converters), ExitStatus::kFailed);
  const std::string& t = console.transcript();
  const std::string end =
      "Ready to write to Rootwell file?  Y or N <IN Y>\n\n\n"
      "Error - the program stops: a string too long\n"
      "The import was undone - the database is as it was before.\n";
  ASSERT_GE(t.size(), end.size()) << t;
  EXPECT_EQ(t.substr(t.size() - end.size()), end);
  EXPECT_TRUE(calls_.empty());
}

}  // namespace
// The screens of the events that no run in these tests reaches, drawn as
// the old program drew them.
TEST(DialogueScreen, DrawsTheRarerEventsAsTheOldScreen) {
  struct Case {
    const char* what;
    // Takes the interface the converters report to, so each case raises one event and
    // DialogueScreen decides how it looks.
    std::function<void(ConversionStatus&)> event;
    std::string shown;
    // Rows that leave this out also check something: that the event writes no note.
    std::string noted = "";  // beside the screen
  };
  // Names and numbers are passed in by the caller and put into fixed texts. For the last two rows
  // the technical reason goes to the notes and the screen keeps its old wording, while the
  // unwritable directory shows its reason on the screen itself.
  const Case cases[] = {
      {"family without spouses", [](ConversionStatus& s) { s.FamilyWithoutSpouses(); },
       "<BEL>\nThe marriage number is in the GEDCOM file, but the husband and wife are not!\n"
       "The marriage will be ignored.\n<PAUSE 5>"},
      {"ninth husband", [](ConversionStatus& s) { s.OverLimit(Limit::kHusbandsOfPerson, 12); },
       "PERSON NUMBER 12 HAS OVER THE RW LIMIT OF 8 HUSBANDS\n<PAUSE 4>"},
      {"unwritable directory",
       [](ConversionStatus& s) {
         s.CannotLockDatabase("C:\\GEN\\FAMLFILE.DT4",
                              "The database directory cannot be written: no room");
       },
       "\nError trying to open file: C:\\GEN\\FAMLFILE.DT4\n"
       "The database directory cannot be written: no room\n"},
      {"out of memory", [](ConversionStatus& s) { s.OutOfMemory(); },
       "\nOut of memory - the program stops.\n"},
      {"undo failed", [](ConversionStatus& s) { s.ImportNotUndone("disk full"); },
       "The import could not be undone: disk full\n"
       "It will be undone when the program next opens this database.\n"},
      {"record key by number", [](ConversionStatus& s) { s.RecordKey(Pass::kMarriages, 7); },
       "<COL 1> 7 " + std::string(30, ' ')},
      {"a name's key in the index", [](ConversionStatus& s) { s.KeyMade("Ann Lee", "LEE  ANN L"); },
       "<COL 1>Ann Lee  LEE  ANN L  "},
      {"a key of another length", [](ConversionStatus& s) { s.KeyMade("Ann Lee", "LEE"); },
       "<COL 1>Ann Lee  LEE  "},
      {"a file that cannot be opened, and why",
       [](ConversionStatus& s) { s.CannotOpen("X.GED", "X.GED: it is a directory"); },
       "\nError trying to open file: X.GED\n", "X.GED: it is a directory\n"},
      {"the open-files limit, and the file behind it",
       [](ConversionStatus& s) { s.TooFewFileHandles("C:\\MARRFILE.DT4", "too many open files"); },
       "\nError - you need the line\n\nFILES=12\n\n"
       "in your CONFIG.SYS file. Then reboot and start again.\n",
       "C:\\MARRFILE.DT4: too many open files\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new console and screen for each case, so no text or cursor state carries over from the
    // case before.
    ScriptedConsole console;
    DialogueScreen screen(console);
    k.event(screen);
    EXPECT_EQ(console.transcript(), k.shown);
    EXPECT_EQ(console.notes(), k.noted);
  }
}

}  // namespace rw
