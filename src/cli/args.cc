/*
 * Turns a command line, from the subcommand word on, into a ParsedArgs. ParseArgs picks the
 * command from the first word and ParseCommand builds that command's option table. Parser then
 * walks the remaining words, and each option's set() writes straight into the argument struct
 * inside the ParsedArgs. Operands are gathered separately and copied in only after the whole walk
 * has succeeded. On failure the same ParsedArgs carries the outcome and the one-line message, so
 * the code here prints nothing and opens no file.
 */
#include "cli/args.h"

#include <functional>
#include <optional>

namespace rw::cli {
namespace {

// The option names, allowed words and defaults in these help texts are written by hand. A change
// to an option table below needs the same change here. The parser sets a field only when its
// option is given, so the defaults told here must be the starting values of the argument structs.
constexpr std::string_view kExportHelp =
    "usage: rwgedcom export [--db DIR] [--format modern|gedcom7|paf21] [--submitter NAME]\n"
    "                      [--force] [--strict] OUT.GED\n"
    "\n"
    "Writes the whole database as one GEDCOM file. Asks nothing. A message text\n"
    "file named by a $$ line that cannot be read is left out: its name and the\n"
    "reason are told on standard error, and a count at the end.\n"
    "\n"
    "  --db DIR           the database directory (default: the current directory)\n"
    "  --format modern    GEDCOM 5.5.1 in UTF-8 (the default)\n"
    "  --format gedcom7   FamilySearch GEDCOM 7.0 (UTF-8)\n"
    "  --format paf21     the PAF 2.1 file the dialogue writes, byte for byte\n"
    "  --submitter NAME   the submitter named in the header (GEDCOM 5.5.1: default\n"
    "                     Unknown; GEDCOM 7: none unless named)\n"
    "  --force            write over an existing OUT.GED\n"
    "  --strict           exit with status 1 when a message text file could not be\n"
    "                     read or was cut at 64 MB (OUT.GED is still written)\n"
    "  OUT.GED            the GEDCOM file to write; - for standard output\n";

constexpr std::string_view kImportHelp =
    "usage: rwgedcom import [--db DIR] [--notes PATH] [--dialect auto|2.0|2.1]\n"
    "                      [--date-format 0-6] [--title before|after|occupation]\n"
    "                      [--report FILE [--force]] IN.GED\n"
    "\n"
    "Adds a PAF 2.0 or PAF 2.1 GEDCOM file to the database, which may be empty,\n"
    "and prints what was added and what was not carried. Asks nothing.\n"
    "\n"
    "  --db DIR            the database directory (default: the current directory)\n"
    "  --notes PATH        where message text files go, a DOS path as the dialogue\n"
    "                      takes it (NOTES\\ or C:\\NOTES\\, drive letters via\n"
    "                      RWGEDCOM_DRIVE_X); a relative one is in the database\n"
    "                      directory (default: the database directory itself)\n"
    "  --dialect D         auto (the default: decided from the file), 2.0 or 2.1\n"
    "  --date-format N     how PAF 2.0 dates are stored, 0-6 (default: 2, 04 MAY 1954)\n"
    "  --title WHERE       a title goes before or after the name, or into the\n"
    "                      occupation field (the default: occupation)\n"
    "  --report FILE       also write every line not carried, with its line number\n"
    "  --force             write over an existing report FILE\n"
    "  IN.GED              the GEDCOM file to read\n";

constexpr std::string_view kCheckHelp =
    "usage: rwgedcom check [--db DIR]\n"
    "\n"
    "Reads the database, changing nothing, and lists every structural fault with\n"
    "the first record numbers of each kind. Exit status 0 when clean, 1 when\n"
    "faults were found or the database cannot be read, 2 for bad arguments.\n"
    "\n"
    "  --db DIR   the database directory (default: the current directory)\n";

constexpr std::string_view kRecoverHelp =
    "usage: rwgedcom recover [--db DIR] [--force]\n"
    "\n"
    "Undoes an import that did not finish (killed, or the machine stopped), from\n"
    "its journal RWGEDCOM.JNL, as every run that opens the database does first.\n"
    "A journal that does not match the database (a copy of the directory, files\n"
    "put back from a backup, another database's journal, or one written by an\n"
    "earlier version) is never applied without --force. Exit status 0 when the\n"
    "database needs no undo any more, 1 when the journal stays, 2 for bad\n"
    "arguments.\n"
    "\n"
    "  --db DIR   the database directory (default: the current directory)\n"
    "  --force    apply the journal though it does not match: only when you know\n"
    "             it is this database's own (a damaged journal is never applied)\n";

// One option of a subcommand. A flag takes no value; otherwise set() takes
// the value and returns an error text when the value is not allowed.
struct Option {
  // Holds the leading dashes too and is compared whole, so a shortened option such as "--sub" is
  // unknown.
  std::string_view name;
  bool flag;
  // For a flag this is called with an empty value, which it ignores. The function keeps a
  // reference to the field it fills, so the argument struct must outlive the Option.
  std::function<std::optional<std::string>(std::string_view)> set;
};

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

// A flag: present, it sets target.
std::function<std::optional<std::string>(std::string_view)> Flag(bool& target) {
  return [&target](std::string_view) -> std::optional<std::string> {
    target = true;
    return std::nullopt;
  };
}

// A value that must not be empty (a directory or file name).
std::function<std::optional<std::string>(std::string_view)> Path(std::string& target) {
  // Refuses the empty value that "--db=" or an empty shell variable would give, so the field keeps
  // its earlier contents in that case.
  return [&target](std::string_view value) -> std::optional<std::string> {
    if (value.empty()) return "empty value";
    target = std::string(value);
    return std::nullopt;
  };
}

// The message text path is stored in the database for the old program: a
// DOS path, which a host path or a line end would break.
std::optional<std::string> DosPathError(std::string_view value) {
  // Ends both messages below, so that either refusal also shows what a valid path looks like.
  constexpr std::string_view kExpected =
      " - give a DOS path with backslashes, such as NOTES\\ or C:\\NOTES\\";
  for (char ch : value) {
    // Without the cast, a platform with signed char would see bytes from 0x80 up as negative, thus
    // below 0x20, and refuse every path with a non-ASCII letter.
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) {
      return "the value holds a control character" + std::string(kExpected);
    }
  }
  if (value.find('/') != std::string_view::npos) {
    return "value " + Quoted(value) + " is a host path" + std::string(kExpected);
  }
  return std::nullopt;
}

// T is deduced from target alone, because the braced list of choices gives the compiler nothing to
// deduce from. The words must be string literals or otherwise outlive the returned function, which
// keeps only views of them. The allowed text is owned by the function and is written by hand, so
// it must be kept in step with the choices.
template <typename T>
std::function<std::optional<std::string>(std::string_view)> OneOf(
    T& target, std::vector<std::pair<std::string_view, T>> choices, std::string allowed) {
  return [&target, choices = std::move(choices),
          allowed = std::move(allowed)](std::string_view value) -> std::optional<std::string> {
    for (const auto& [word, choice] : choices) {
      // The match is exact and case-sensitive: "modern" is taken, "Modern" gets the error text.
      if (value == word) {
        target = choice;
        return std::nullopt;
      }
    }
    return "value " + Quoted(value) + " is not " + allowed;
  };
}

std::vector<Option> ExportOptions(ExportArgs& a) {
  return {
      {"--db", false, Path(a.db)},
      {"--format", false,
       OneOf(a.format,
             {{"modern", ExportFormat::kModern},
              {"gedcom7", ExportFormat::kGedcom7},
              {"paf21", ExportFormat::kPaf21}},
             "modern, gedcom7 or paf21")},
      {"--submitter", false,
       [&a](std::string_view value) -> std::optional<std::string> {
         if (value.empty()) return "empty value";
         a.submitter = std::string(value);
         // Kept apart from the name itself, so that a name typed by the user can be told from a
         // default even when the two are spelled alike.
         a.submitter_named = true;
         return std::nullopt;
       }},
      {"--force", true, Flag(a.force)},
      {"--strict", true, Flag(a.strict)},
  };
}

std::vector<Option> ImportOptions(ImportArgs& a) {
  return {
      {"--db", false, Path(a.db)},
      {"--notes", false,
       [&a](std::string_view value) -> std::optional<std::string> {
         // An empty value passes this test, unlike the values that go through Path, because it
         // stands for the default directory.
         if (std::optional<std::string> error = DosPathError(value)) return error;
         a.notes = std::string(value);  // empty is the default: the database directory
         return std::nullopt;
       }},
      {"--dialect", false,
       OneOf(a.dialect,
             {{"auto", DialectChoice::kAuto},
              {"2.0", DialectChoice::kPaf20},
              {"2.1", DialectChoice::kPaf21}},
             "auto, 2.0 or 2.1")},
      {"--date-format", false,
       [&a](std::string_view value) -> std::optional<std::string> {
         // The length is tested first, so value[0] is not read when the value is empty. It also
         // refuses "10" and "04", whose first character alone would pass.
         if (value.size() != 1 || value[0] < '0' || value[0] > '6') {
           return "value " + Quoted(value) + " is not 0-6";
         }
         // The digits are consecutive in the character set, so '4' - '0' gives 4.
         a.date_format = value[0] - '0';
         return std::nullopt;
       }},
      {"--title", false,
       OneOf(a.title,
             {{"before", TitlePlacement::kBefore},
              {"after", TitlePlacement::kAfter},
              {"occupation", TitlePlacement::kOccupation}},
             "before, after or occupation")},
      {"--report", false, Path(a.report)},
      {"--force", true, Flag(a.force)},
  };
}

std::string_view CommandName(Command command) {
  switch (command) {
    case Command::kExport: return "export";
    case Command::kImport: return "import";
    case Command::kCheck: return "check";
    case Command::kRecover: return "recover";
  }
  return "";
}

// Walks the words of one subcommand against its option table. Parse and Fail return false once the
// outcome in the shared ParsedArgs has been set, so a caller can pass that false straight on.
class Parser {
 public:
  Parser(ParsedArgs& out, std::string_view command) : out_(out), prefix_("rwgedcom ") {
    prefix_ += command;
    prefix_ += ": ";
  }

  // Reads the options and at most max_operands operands into operands.
  bool Parse(const std::vector<std::string_view>& args, const std::vector<Option>& options,
             size_t max_operands, std::vector<std::string_view>& operands) {
    bool options_ended = false;
    for (size_t i = 0; i < args.size(); ++i) {
      std::string_view arg = args[i];
      // A lone "-" is an operand, the usual name for a standard stream, and not an option. After
      // "--" each word is an operand, which lets a file name begin with a dash: "-- -old.ged"
      // names the file -old.ged.
      if (options_ended || arg == "-" || arg.substr(0, 1) != "-") {
        // Tested before the push, so operands never exceeds the limit. With a limit of 0, as for
        // check and recover, the first operand is already an error.
        if (operands.size() == max_operands) return Fail("extra operand " + Quoted(arg));
        operands.push_back(arg);
        continue;
      }
      if (arg == "--") {
        options_ended = true;
        continue;
      }
      // Takes effect at the point where it stands: an error in an earlier word is reported
      // instead, and later words are not looked at.
      if (arg == "--help") {
        out_.outcome = ParsedArgs::Outcome::kHelp;
        return false;
      }
      // Only the first '=' splits, so "--db=a=b" gives the name "--db" and the value "a=b". With
      // no '=' at all, equals is npos and substr returns the whole word.
      size_t equals = arg.find('=');
      std::string_view name = arg.substr(0, equals);
      const Option* option = Find(options, name);
      if (option == nullptr) return Fail("unknown option " + Quoted(name));
      std::string_view value;
      if (option->flag) {
        if (equals != std::string_view::npos) {
          return Fail("option " + Quoted(name) + " takes no value");
        }
      } else if (equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // Takes the next word whatever it looks like, even one with a leading dash, and steps i
        // past it so that it is not read again as an option or operand. "--db --force" therefore
        // sets the directory to "--force".
        value = args[++i];
      } else {
        return Fail("option " + Quoted(name) + " needs a value");
      }
      // An option given twice is set twice, so the last value stands.
      if (std::optional<std::string> error = option->set(value)) {
        return Fail("option " + Quoted(name) + ": " + *error);
      }
    }
    return true;
  }

  bool Fail(const std::string& what) {
    out_.outcome = ParsedArgs::Outcome::kUsageError;
    out_.text = prefix_ + what;
    return false;
  }

 private:
  // The result points into options, so it is valid only while that vector lives and is not
  // changed.
  static const Option* Find(const std::vector<Option>& options, std::string_view name) {
    for (const Option& option : options) {
      if (option.name == name) return &option;
    }
    return nullptr;
  }

  ParsedArgs& out_;
  std::string prefix_;
};

// out.command must be set before the call, as it selects both the option table and the prefix of
// the messages. The views in operands refer to the caller's words, which is why they are copied
// into strings before returning.
bool ParseCommand(ParsedArgs& out, const std::vector<std::string_view>& args) {
  Parser parser(out, CommandName(out.command));
  std::vector<std::string_view> operands;
  switch (out.command) {
    case Command::kExport: {
      if (!parser.Parse(args, ExportOptions(out.export_args), 1, operands)) return false;
      // Tested only after Parse has succeeded, so "export --help" gives the help text and not a
      // complaint about the missing file.
      if (operands.empty()) return parser.Fail("missing operand OUT.GED");
      out.export_args.out = std::string(operands[0]);
      return true;
    }
    case Command::kImport: {
      if (!parser.Parse(args, ImportOptions(out.import_args), 1, operands)) return false;
      if (operands.empty()) return parser.Fail("missing operand IN.GED");
      // The import reads its file twice, so it cannot come from a pipe.
      if (operands[0] == "-") return parser.Fail("operand '-': the import needs a file");
      out.import_args.in = std::string(operands[0]);
      return true;
    }
    case Command::kCheck: {
      std::vector<Option> options = {{"--db", false, Path(out.check_args.db)}};
      return parser.Parse(args, options, 0, operands);
    }
    case Command::kRecover: {
      RecoverArgs& a = out.recover_args;
      std::vector<Option> options = {{"--db", false, Path(a.db)}, {"--force", true, Flag(a.force)}};
      return parser.Parse(args, options, 0, operands);
    }
  }
  // Reached only if command holds a value outside the four enumerators, since each case above
  // returns.
  return false;
}

}  // namespace

std::string HelpText(Command command) {
  switch (command) {
    case Command::kExport: return std::string(kExportHelp);
    case Command::kImport: return std::string(kImportHelp);
    case Command::kCheck: return std::string(kCheckHelp);
    case Command::kRecover: return std::string(kRecoverHelp);
  }
  return {};
}

ParsedArgs ParseArgs(const std::vector<std::string_view>& args) {
  ParsedArgs out;
  if (args.empty()) {
    // No subcommand is known yet, so this message and the one for an unknown subcommand are built
    // here without Parser's prefix. Both set only the text and leave the outcome as a new
    // ParsedArgs has it.
    out.text = "rwgedcom: missing subcommand (export, import, check or recover)";
    return out;
  }
  std::string_view name = args[0];
  if (name == "export") {
    out.command = Command::kExport;
  } else if (name == "import") {
    out.command = Command::kImport;
  } else if (name == "check") {
    out.command = Command::kCheck;
  } else if (name == "recover") {
    out.command = Command::kRecover;
  } else {
    out.text = "rwgedcom: unknown subcommand '" + std::string(name) +
               "' (export, import, check or recover)";
    return out;
  }
  // Drops the subcommand word. The empty case has returned above, so begin() + 1 is within range.
  std::vector<std::string_view> rest(args.begin() + 1, args.end());
  // The outcome becomes kRun only here, after every word has been accepted. When ParseCommand
  // returns false for help, the text is filled in below; for a usage error, Fail has already
  // written it.
  if (ParseCommand(out, rest)) {
    out.outcome = ParsedArgs::Outcome::kRun;
  } else if (out.outcome == ParsedArgs::Outcome::kHelp) {
    out.text = HelpText(out.command);
  }
  return out;
}

}  // namespace rw::cli
