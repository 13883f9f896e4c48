// rwgedcom: moves genealogical data between Rootwell database files and GEDCOM.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "dialogue/program.h"
#include "host/files.h"
#include "host/interrupt.h"
#include "host/out_of_memory.h"
#include "host/terminal_console.h"

namespace {

// Printed with fputs, so a percent sign here needs no doubling. Scripts rely on the exit statuses
// listed, so they must stay in step with the codes returned.
constexpr const char* kHelp =
    "rwgedcom - moves genealogical data between Rootwell database files and GEDCOM files.\n"
    "\n"
    "Run it without arguments; it asks for everything: export (C) writes the whole\n"
    "database as one GEDCOM file (PAF 2.1 dialect), import (A) adds a PAF 2.0 or\n"
    "PAF 2.1 GEDCOM file to a database, which may be empty.\n"
    "\n"
    "For scripts, the same conversions without questions (each has its --help):\n"
    "  rwgedcom export [--db DIR] [--format modern|gedcom7|paf21] [--submitter NAME]\n"
    "                  [--force] OUT.GED\n"
    "  rwgedcom import [--db DIR] [--notes PATH] [--dialect auto|2.0|2.1]\n"
    "                  [--date-format 0-6] [--title before|after|occupation]\n"
    "                  [--report FILE [--force]] IN.GED\n"
    "  rwgedcom check [--db DIR]\n"
    "  rwgedcom recover [--db DIR] [--force]\n"
    "\n"
    "Names are typed DOS-style: a backslash separates directories, and a drive\n"
    "letter X: stands for the directory in the environment variable RWGEDCOM_DRIVE_X\n"
    "(for example RWGEDCOM_DRIVE_C=/home/me/dos/c makes C:\\GEN\\ that directory's GEN).\n"
    "The database's text is in DOS code page 437, or 850 with RWGEDCOM_CODEPAGE=850.\n"
    "\n"
    "Exit status: 0 done or stopped by choice, 1 something failed, 2 bad arguments,\n"
    "3 imported but its report could not be written, 130 interrupted (Ctrl-C).\n"
    "An import that does not finish is undone: the database is left as it was\n"
    "before it.\n";

// The match is exact and in lower case. A new subcommand has to be added here as well, or Run
// rejects it as an unknown argument before RunCommand sees it.
bool IsSubcommand(std::string_view word) {
  return word == "export" || word == "import" || word == "check" || word == "recover";
}

// Chooses by the first argument: a subcommand goes to RunCommand, --help and --version count only
// when they stand alone, anything else is a usage error, and no argument at all starts the
// dialogue.
rw::ExitStatus Run(int argc, char** argv) {
  if (argc > 1 && IsSubcommand(argv[1])) {
    rw::InstallSignalHandling();
    // The arguments are passed on whole, so the subcommand is still argv[1] there.
    return rw::cli::RunCommand(argc, argv);
  }
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return rw::ExitStatus::kDone;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("rwgedcom %s\n", RWGEDCOM_VERSION);
      return rw::ExitStatus::kDone;
    }
    // The word blamed is the second argument when the first is --help or --version: both "--help
    // x" and "x --help" name x.
    std::fprintf(stderr,
                 "rwgedcom: unknown argument '%s' (usage: rwgedcom [--help | --version | "
                 "export | import | check | recover ...])\n",
                 argv[argc > 2 && (std::strcmp(argv[1], "--help") == 0 ||
                                   std::strcmp(argv[1], "--version") == 0)
                          ? 2
                          : 1]);
    return rw::ExitStatus::kUsage;
  }
  // Installed before the console exists, so the dialogue runs with it in place from its first
  // question.
  rw::InstallSignalHandling();
  rw::TerminalConsole console;
  return rw::RunProgram(console);
}

}  // namespace

int main(int argc, char** argv) {
  rw::EndOnOutOfMemory();
  // A run's own guard undoes an import and reports; this one catches what
  // runs out of memory before that guard is set up.
  try {
    // The arguments in UTF-8, as every name the program handles is.
    std::vector<std::string> arguments = rw::ProgramArguments(argc, argv);
    // These pointers borrow the buffers of the strings in arguments, which must therefore not be
    // changed or destroyed before Run returns. The closing null keeps argv[argc] null as in C and
    // is not part of the count passed.
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    return rw::ExitCode(Run(static_cast<int>(arguments.size()), pointers.data()));
  } catch (const std::bad_alloc&) {
    rw::TellOutOfMemory();
    return rw::ExitCode(rw::ExitStatus::kFailed);
  }
}
