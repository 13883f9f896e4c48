// "rwgedcom check": the command line parsed, the database checked, the
// report on standard output (a usage error or a database that cannot be
// read on standard error). Returns the exit status.
#pragma once

namespace rw::cli {

int RunCheckCommand(int argc, char** argv);

}  // namespace rw::cli
