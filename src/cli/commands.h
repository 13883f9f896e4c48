// The subcommands of the command line: export, import and check, each run
// with the answers its options give and no question asked.
#pragma once

namespace rw::cli {

// The arguments start with the subcommand (argv[1]); returns the exit status.
int RunCommand(int argc, char** argv);

}  // namespace rw::cli
