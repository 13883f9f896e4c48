// The opening of a run's files, once the names are known: the lock, an
// unfinished import undone, the checks on the GEDCOM file (an export asks
// before writing over a file of more than 10 bytes; an import refuses one of
// fewer than 20), and the opening of the GEDCOM file and the four database
// files. Every failure names the file and takes the stop path.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "db/journal.h"
#include "host/console.h"
#include "run/conversion.h"
#include "run/options.h"

namespace rw {

// Longest message text path: "$$" + path + "F1N" + five digits + ".TXT"
// must fit the 78 characters of a message line.
constexpr size_t kLongestMessageTextPath = 64;

// The message text path made ready to put in front of a file name: a lone
// drive letter gets ":", and a path of more than two characters gets a final
// "\", so A becomes A: (drive A's current directory) and C:\TXT becomes C:\TXT\.
std::string NormaliseMessageTextPath(std::string_view path);

// Asked before an export writes over an existing GEDCOM file of that name;
// false: the user would not have it written over.
using OverwriteQuestion = std::function<bool(const std::string& name)>;

// Opens the files named in c (the database location, the GEDCOM name): the
// lock, an unfinished import undone, the GEDCOM file and the four database
// files, each shown on the console as it is opened. Without a question an existing file is written
// over. False when the answer to the question was no, and nothing was opened for writing.
bool OpenNamedFiles(Conversion& c, Console& console, const OverwriteQuestion& write_over = nullptr);
// Whether a GEDCOM name is one of the files of c's database.
bool IsDatabaseFileName(const Conversion& c, const std::string& name);
// Why an output (the export's GEDCOM file, an import's report) must not be
// written at host_path, as a phrase: "a database file" (the record files,
// alpha file, journal, lock or a message text file of the database
// directory, there or not) or "a message text file of the database" (one a
// "$$" line of the open message file names, or one an import of
// import_options may create); empty when it may be written.
std::string ProtectedOutputReason(Conversion& c, const std::string& host_path,
                                  const ImportOptions* import_options = nullptr);

// The line that tells what became of the journal found in a database: the
// undo done, or why nothing was changed, naming the journal (a host path).
// Empty when there is nothing to tell (no journal, or one torn before any
// change, removed).
std::string RecoveryLine(RecoveryResult result, const std::string& journal,
                         const std::string& error);

}  // namespace rw
