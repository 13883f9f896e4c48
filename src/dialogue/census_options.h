// The last stage of the dialogue: the census of the four database files, the
// import options (message text path, dialect, date format, title placement)
// or the export notice, the dialect shown, and the confirmation.
#pragma once

#include <string>
#include <string_view>

#include "run/conversion.h"
#include "run/options.h"

namespace rw {

// Longest message text path: "$$" + path + "F1N" + five digits + ".TXT"
// must fit the 78 characters of a message line.
constexpr size_t kLongestMessageTextPath = 64;

// Takes the census of the four open files into c and shows it. A file too
// large to number its next record ends the program (status 1) first.
void TakeCensus(Conversion& c);

// The message text path made ready to put in front of a file name: a lone
// drive letter gets ":", and a path of more than two characters gets a final
// "\", so A becomes A: (drive A's current directory) and C:\TXT becomes C:\TXT\.
std::string NormaliseMessageTextPath(std::string_view path);

// The dialect of an answer: 0 (PAF 2.0) and 5 (My Roots) as read by
// LeadingNumber and rounded half to even; every other value, an empty answer
// and a number beyond 16 bits is PAF 2.1.
Dialect DialectOf(std::string_view answer);

// Import: message text path, dialect, date format, title placement and the
// confirmation, into options. Export: its notice and confirmation. "N" ends
// the program.
void AskOptions(Conversion& c, ImportOptions& options);

}  // namespace rw
