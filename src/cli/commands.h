// The subcommands of the command line: export, import and check, each run
// with the answers its options give and no question asked.
#pragma once

#include "host/program_end.h"

namespace rw::cli {

// The arguments start with the subcommand (argv[1]); returns the exit status
// (an import kept whose report file or summary could not be written is not
// a failure, which a script would run again).
ExitStatus RunCommand(int argc, char** argv);

}  // namespace rw::cli
