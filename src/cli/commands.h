// The subcommands of the command line: export, import and check, each run
// with the answers its options give and no question asked.
#pragma once

namespace rw::cli {

// The exit status of an import that was kept, whose report file or summary
// could not be written: not a failure, which a script would run again.
inline constexpr int kImportedButNotReported = 3;

// The arguments start with the subcommand (argv[1]); returns the exit status.
int RunCommand(int argc, char** argv);

}  // namespace rw::cli
