/*
 * Checks how the words of a command line become a ParsedArgs: which command is chosen, what its
 * options default to, and what text a usage error or a help request gives. Tests write the command
 * line as one string, which Parse cuts at whitespace and hands to ParseArgs; the notes test also
 * passes its words directly. The outcome is what decides where to look: after kRun the tests read
 * the argument struct of the chosen command, after kUsageError or kHelp they read the text. The
 * words live in one store that is refilled on each parse, so every test is done with one result
 * before it parses the next line.
 */
#include "cli/args.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace rw::cli {
namespace {

// Cuts at runs of whitespace, with no quoting: "import - " gives the two words "import" and "-",
// and an empty line gives no words at all. The next call clears the store, so views returned
// earlier dangle from then on.
std::vector<std::string_view> Split(const std::string& line) {
  static std::vector<std::string> store;  // keeps the words alive for the views
  store.clear();
  std::istringstream in(line);
  std::string word;
  while (in >> word) store.push_back(word == "''" ? "" : word);
  // The views are made only after the last push_back, because a growing vector moves its strings
  // and could leave earlier views pointing at freed memory.
  return {store.begin(), store.end()};
}

ParsedArgs Parse(const std::string& line) { return ParseArgs(Split(line)); }

TEST(CliArgs, DefaultsOfEachCommand) {
  ParsedArgs e = Parse("export out.ged");
  // ASSERT stops the test here when the line was refused, before the fields of a failed parse are
  // compared, and the streamed text shows the parser's own reason.
  ASSERT_EQ(e.outcome, ParsedArgs::Outcome::kRun) << e.text;
  EXPECT_EQ(e.command, Command::kExport);
  EXPECT_EQ(e.export_args.db, ".");
  EXPECT_EQ(e.export_args.format, ExportFormat::kModern);
  EXPECT_EQ(e.export_args.submitter, "Unknown");
  // This flag tells the default submitter apart from one given on the command line, which the
  // string alone could not do if a user typed "Unknown".
  EXPECT_FALSE(e.export_args.submitter_named);
  EXPECT_FALSE(e.export_args.force);
  EXPECT_FALSE(e.export_args.strict);
  EXPECT_EQ(e.export_args.out, "out.ged");

  ParsedArgs i = Parse("import in.ged");
  ASSERT_EQ(i.outcome, ParsedArgs::Outcome::kRun) << i.text;
  EXPECT_EQ(i.command, Command::kImport);
  EXPECT_EQ(i.import_args.db, ".");
  EXPECT_EQ(i.import_args.notes, "");
  EXPECT_EQ(i.import_args.dialect, DialectChoice::kAuto);
  EXPECT_EQ(i.import_args.date_format, 2);
  EXPECT_EQ(i.import_args.title, TitlePlacement::kOccupation);
  EXPECT_EQ(i.import_args.report, "");
  EXPECT_EQ(i.import_args.in, "in.ged");

  ParsedArgs c = Parse("check");
  ASSERT_EQ(c.outcome, ParsedArgs::Outcome::kRun) << c.text;
  EXPECT_EQ(c.command, Command::kCheck);
  EXPECT_EQ(c.check_args.db, ".");

  ParsedArgs r = Parse("recover");
  ASSERT_EQ(r.outcome, ParsedArgs::Outcome::kRun) << r.text;
  EXPECT_EQ(r.command, Command::kRecover);
  EXPECT_EQ(r.recover_args.db, ".");
  EXPECT_FALSE(r.recover_args.force);
  ParsedArgs forced = Parse("recover --force --db=d");
  ASSERT_EQ(forced.outcome, ParsedArgs::Outcome::kRun) << forced.text;
  EXPECT_EQ(forced.recover_args.db, "d");
  EXPECT_TRUE(forced.recover_args.force);
}

TEST(CliArgs, EveryOptionInBothSpellings) {
  // The three lines mean the same: value as the next word, value after "=", and the options in
  // reverse order behind the operand. The third shows that an operand does not end the options,
  // and all three that a lone "-" is an operand and not an option.
  for (const char* line : {"export --db d --format paf21 --submitter Ann --force --strict -",
                           "export --db=d --format=paf21 --submitter=Ann --force --strict -",
                           "export - --strict --force --submitter Ann --format=paf21 --db d"}) {
    ParsedArgs p = Parse(line);
    ASSERT_EQ(p.outcome, ParsedArgs::Outcome::kRun) << line << ": " << p.text;
    EXPECT_EQ(p.export_args.db, "d");
    EXPECT_EQ(p.export_args.format, ExportFormat::kPaf21);
    EXPECT_EQ(p.export_args.submitter, "Ann");
    EXPECT_TRUE(p.export_args.submitter_named);
    EXPECT_TRUE(p.export_args.force);
    EXPECT_TRUE(p.export_args.strict);
    EXPECT_EQ(p.export_args.out, "-");
  }
  for (const char* line : {"export --format gedcom7 x", "export --format=gedcom7 x"}) {
    ParsedArgs p = Parse(line);
    ASSERT_EQ(p.outcome, ParsedArgs::Outcome::kRun) << line << ": " << p.text;
    EXPECT_EQ(p.export_args.format, ExportFormat::kGedcom7);
  }
  // Adjacent literals join, so this list holds two command lines, not four. "C:\\N" is C:\N at run
  // time, and Split leaves the backslash alone. The date format 6 is the highest value accepted.
  for (const char* line :
       {"import --db d --notes C:\\N --dialect 2.0 --date-format 6 --title before "
        "--report r.txt in.ged",
        "import --db=d --notes=C:\\N --dialect=2.0 --date-format=6 --title=before "
        "--report=r.txt in.ged"}) {
    ParsedArgs p = Parse(line);
    ASSERT_EQ(p.outcome, ParsedArgs::Outcome::kRun) << line << ": " << p.text;
    EXPECT_EQ(p.import_args.db, "d");
    EXPECT_EQ(p.import_args.notes, "C:\\N");
    EXPECT_EQ(p.import_args.dialect, DialectChoice::kPaf20);
    EXPECT_EQ(p.import_args.date_format, 6);
    EXPECT_EQ(p.import_args.title, TitlePlacement::kBefore);
    EXPECT_EQ(p.import_args.report, "r.txt");
    EXPECT_EQ(p.import_args.in, "in.ged");
  }
  ParsedArgs c = Parse("check --db=/some/dir");
  ASSERT_EQ(c.outcome, ParsedArgs::Outcome::kRun) << c.text;
  EXPECT_EQ(c.check_args.db, "/some/dir");
}

TEST(CliArgs, ValuesOfTheChoiceOptions) {
  struct Case {
    const char* line;
    DialectChoice dialect;
    TitlePlacement title;
    int date_format;
  };
  // Where a row leaves out --title, its expected value is the default: the last row names no title
  // and so expects kOccupation. That row also gives --date-format as 1 and then 5, and only the 5
  // remains.
  const Case cases[] = {
      {"import --dialect auto --title after --date-format 0 x", DialectChoice::kAuto,
       TitlePlacement::kAfter, 0},
      {"import --dialect 2.1 --title occupation --date-format 3 x", DialectChoice::kPaf21,
       TitlePlacement::kOccupation, 3},
      // The last of a repeated option wins.
      {"import --dialect 2.0 --dialect 2.1 --date-format 1 --date-format 5 x",
       DialectChoice::kPaf21, TitlePlacement::kOccupation, 5},
  };
  for (const Case& c : cases) {
    ParsedArgs p = Parse(c.line);
    ASSERT_EQ(p.outcome, ParsedArgs::Outcome::kRun) << c.line << ": " << p.text;
    EXPECT_EQ(p.import_args.dialect, c.dialect) << c.line;
    EXPECT_EQ(p.import_args.title, c.title) << c.line;
    EXPECT_EQ(p.import_args.date_format, c.date_format) << c.line;
  }
  EXPECT_EQ(Parse("import --notes= x").import_args.notes, "");
}

TEST(CliArgs, DoubleDashEndsTheOptions) {
  ParsedArgs p = Parse("export -- --force");
  ASSERT_EQ(p.outcome, ParsedArgs::Outcome::kRun) << p.text;
  // The word after "--" looks like a flag but is taken as the output name, which is how a file
  // with a leading dash can be named; the force flag must stay off.
  EXPECT_EQ(p.export_args.out, "--force");
  EXPECT_FALSE(p.export_args.force);
}

TEST(CliArgs, UsageErrorsNameTheBadArgument) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The prefix is "rwgedcom:" until a subcommand is recognised, then it includes the subcommand.
  // Options belong to their command, so --title is unknown to export, and the message drops the
  // "=before". The first fault is the one told: "check --format modern" complains of the option,
  // not of the extra word. A date format must be a single digit from 0 to 6, so "02" is refused
  // although its number is in range.
  const Case cases[] = {
      {"", "rwgedcom: missing subcommand (export, import, check or recover)"},
      {"exprot x.ged", "rwgedcom: unknown subcommand 'exprot' (export, import, check or recover)"},
      {"export", "rwgedcom export: missing operand OUT.GED"},
      {"export a.ged b.ged", "rwgedcom export: extra operand 'b.ged'"},
      {"export --fromat modern x", "rwgedcom export: unknown option '--fromat'"},
      {"export --title=before x", "rwgedcom export: unknown option '--title'"},
      {"export -f x", "rwgedcom export: unknown option '-f'"},
      {"export x --format", "rwgedcom export: option '--format' needs a value"},
      {"export --format gedcom x",
       "rwgedcom export: option '--format': value 'gedcom' is not modern, gedcom7 or paf21"},
      {"export --force=yes x", "rwgedcom export: option '--force' takes no value"},
      {"export --strict=no x", "rwgedcom export: option '--strict' takes no value"},
      {"export --db= x", "rwgedcom export: option '--db': empty value"},
      {"export --submitter= x", "rwgedcom export: option '--submitter': empty value"},
      {"import", "rwgedcom import: missing operand IN.GED"},
      {"import - ", "rwgedcom import: operand '-': the import needs a file"},
      {"import a b", "rwgedcom import: extra operand 'b'"},
      {"import --force=yes x", "rwgedcom import: option '--force' takes no value"},
      {"import --date-format 7 x", "rwgedcom import: option '--date-format': value '7' is not 0-6"},
      {"import --date-format=-1 x",
       "rwgedcom import: option '--date-format': value '-1' is not 0-6"},
      {"import --date-format 02 x",
       "rwgedcom import: option '--date-format': value '02' is not 0-6"},
      {"import --date-format= x", "rwgedcom import: option '--date-format': value '' is not 0-6"},
      {"import x --date-format", "rwgedcom import: option '--date-format' needs a value"},
      {"import --dialect 2.2 x",
       "rwgedcom import: option '--dialect': value '2.2' is not auto, 2.0 or 2.1"},
      {"import --title middle x",
       "rwgedcom import: option '--title': value 'middle' is not before, after or occupation"},
      {"import --report= x", "rwgedcom import: option '--report': empty value"},
      {"check x", "rwgedcom check: extra operand 'x'"},
      {"check --format modern", "rwgedcom check: unknown option '--format'"},
      {"check --db", "rwgedcom check: option '--db' needs a value"},
      {"recover d", "rwgedcom recover: extra operand 'd'"},
      {"recover --force=yes", "rwgedcom recover: option '--force' takes no value"},
  };
  // EXPECT is enough here, since text is compared whatever the outcome, and one bad row then does
  // not hide the rows after it.
  for (const Case& c : cases) {
    ParsedArgs p = Parse(c.line);
    EXPECT_EQ(p.outcome, ParsedArgs::Outcome::kUsageError) << c.line;
    EXPECT_EQ(p.text, c.error) << c.line;
    // A message must stay on one line; this holds the rule even if a row's expected text is later
    // changed to contain a line end.
    EXPECT_EQ(p.text.find('\n'), std::string::npos) << c.line;
  }
}

TEST(CliArgs, HelpOfEachCommandWinsOverMissingOperands) {
  // Export and import appear without their operand, which would be a usage error by itself; --help
  // must win over it, also when other options come before it.
  const std::pair<const char*, Command> cases[] = {
      {"export --help", Command::kExport},
      {"import --db d --help", Command::kImport},
      {"check --help", Command::kCheck},
      {"recover --force --help", Command::kRecover},
  };
  for (const auto& [line, command] : cases) {
    ParsedArgs p = Parse(line);
    EXPECT_EQ(p.outcome, ParsedArgs::Outcome::kHelp) << line;
    EXPECT_EQ(p.text, HelpText(command)) << line;
  }
  // Each help names every option of its command.
  for (const char* option : {"--db", "--format", "--submitter", "--force", "OUT.GED"}) {
    EXPECT_NE(HelpText(Command::kExport).find(option), std::string::npos) << option;
  }
  for (const char* option : {"--db", "--notes", "--dialect", "--date-format", "--title", "--report",
                             "--force", "IN.GED"}) {
    EXPECT_NE(HelpText(Command::kImport).find(option), std::string::npos) << option;
  }
  // The database directory is the one option looked for in the help of check.
  EXPECT_NE(HelpText(Command::kCheck).find("--db"), std::string::npos);
}

// The message text path goes into the database for the old program: only a
// DOS path is taken, and a line end must never reach a record.
TEST(CliArgs, NotesMustBeADosPath) {
  // Both kinds of refusal end with this same advice, so it is kept once and appended to each
  // expected message.
  const std::string expected =
      " - give a DOS path with backslashes, such as NOTES\\ or C:\\NOTES\\";
  // The values are std::string because one holds a NUL, at which a plain C string would end. Its
  // length of 5 counts N, the NUL, T, E and S. A forward slash makes a value a host path, while a
  // tab, line end or NUL is reported as a control character.
  const std::pair<std::string, std::string> refused[] = {
      {"/home/ann/notes", "value '/home/ann/notes' is a host path" + expected},
      {"notes/", "value 'notes/' is a host path" + expected},
      {"C:\\NOTES\r\n", "the value holds a control character" + expected},
      {"A\n", "the value holds a control character" + expected},
      {std::string("N\0TES", 5), "the value holds a control character" + expected},
      {"\t", "the value holds a control character" + expected},
  };
  for (const auto& [value, error] : refused) {
    SCOPED_TRACE(value);
    // The words go straight to ParseArgs because Split would eat the whitespace under test: "A\n"
    // would arrive as "A", and "\t" would vanish, leaving in.ged as the value of --notes.
    ParsedArgs p = ParseArgs({"import", "--notes", value, "in.ged"});
    EXPECT_EQ(p.outcome, ParsedArgs::Outcome::kUsageError);
    EXPECT_EQ(p.text, "rwgedcom import: option '--notes': " + error);
  }
  // No trailing backslash is required: a bare name, a drive alone and a rooted path all pass, and
  // so does an empty value, which --db and --report refuse. The value must come back exactly as
  // given, with nothing added.
  for (const char* value : {"C:\\NOTES\\", "NOTES\\", "A", "C:", "", "\\NOTES"}) {
    ParsedArgs p = ParseArgs({"import", "--notes", value, "in.ged"});
    EXPECT_EQ(p.outcome, ParsedArgs::Outcome::kRun) << value << ": " << p.text;
    EXPECT_EQ(p.import_args.notes, value);
  }
  // Import takes --force as a plain flag too; the same line without it must leave the flag false.
  ParsedArgs forced = Parse("import --report r.txt --force in.ged");
  ASSERT_EQ(forced.outcome, ParsedArgs::Outcome::kRun) << forced.text;
  EXPECT_TRUE(forced.import_args.force);
  EXPECT_FALSE(Parse("import --report r.txt in.ged").import_args.force);
}

}  // namespace
}  // namespace rw::cli
