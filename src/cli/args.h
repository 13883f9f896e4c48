// The command line of the subcommands: rwgedcom export | import | check | recover,
// each with its options. Parsing only: nothing is opened or checked on disk.
// Options come as --opt=value or --opt value, in any order before the one
// operand; "--" ends the options. A usage error is one line that names the
// bad argument, and the program then ends with status 2.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/conversion.h"
#include "run/options.h"

namespace rw::cli {

using rw::ExportFormat;

enum class Command { kExport, kImport, kCheck, kRecover };

enum class DialectChoice { kAuto, kPaf20, kPaf21 };
// The dialogue's answers 1, 2 and 3 to "Move the TITLE field (if used) to:".

struct ExportArgs {
  std::string db = ".";
  ExportFormat format = ExportFormat::kModern;
  std::string submitter = "Unknown";
  bool submitter_named = false;  // --submitter was given
  bool force = false;            // write over an existing OUT.GED
  bool strict = false;           // a message text file not read fails the run
  std::string out;               // host path; "-" is standard output
};

struct ImportArgs {
  std::string db = ".";
  // The message text path, DOS-style as the dialogue takes it; empty: the
  // database directory, so the "$$" references hold bare file names.
  std::string notes;
  DialectChoice dialect = DialectChoice::kAuto;
  int date_format = 2;  // 0-6
  TitlePlacement title = TitlePlacement::kOccupation;
  std::string report;  // empty: no report file
  bool force = false;  // write over an existing report file
  std::string in;      // host path
};

struct CheckArgs {
  std::string db = ".";
};

struct RecoverArgs {
  std::string db = ".";
  bool force = false;  // apply a journal that does not match the database
};

struct ParsedArgs {
  enum class Outcome {
    kRun,         // the command's args are set
    kHelp,        // text holds the command's help, for standard output, status 0
    kUsageError,  // text holds the one-line error, for standard error, status 2
  };
  Outcome outcome = Outcome::kUsageError;
  Command command = Command::kCheck;
  ExportArgs export_args;
  ImportArgs import_args;
  CheckArgs check_args;
  RecoverArgs recover_args;
  std::string text;
};

// The arguments after the program name, the first being the subcommand.
ParsedArgs ParseArgs(const std::vector<std::string_view>& args);

// The help text of one subcommand, ending in a newline.
std::string HelpText(Command command);

}  // namespace rw::cli
