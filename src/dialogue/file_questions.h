// The second stage of the dialogue: the database path, the GEDCOM file name
// (an export's asked again while it names a database file), and the question
// before an export writes over an existing file; then the opening of the
// files under those names.
#pragma once

#include <string>
#include <string_view>

#include "host/console.h"
#include "run/conversion.h"

namespace rw {

// The typed database path made ready to put in front of a file name: empty
// stays empty, a lone drive letter gets ":", and a final "\" is added, so
// B and B: both become B:\ and C:\GEN becomes C:\GEN\.
std::string NormaliseDatabasePath(std::string_view path);

// Asks on the console for the database path and the GEDCOM file name and
// opens all five files into c; on any failure ends through the stop path.
// False when the user stopped at the question before writing over a file
// (the program ends with status 0).
bool OpenFiles(Conversion& c, Console& console);

}  // namespace rw
