// The second stage of the dialogue: the database path, the GEDCOM file name,
// the checks on the GEDCOM file (an export asks before writing over a file
// of more than 10 bytes; an import refuses one of fewer than 20), and the
// opening of the GEDCOM file and the four database files. Every failure
// names the file and takes the stop path.
#pragma once

#include <string>
#include <string_view>

#include "db/journal.h"
#include "run/conversion.h"

namespace rw {

// The typed database path made ready to put in front of a file name: empty
// stays empty, a lone drive letter gets ":", and a final "\" is added, so
// B and B: both become B:\ and C:\GEN becomes C:\GEN\.
std::string NormaliseDatabasePath(std::string_view path);

// Asks for the database path and the GEDCOM file name and opens all five
// files into c; on any failure ends through the stop path.
void OpenFiles(Conversion& c);

// The same opening for names already in c (a command line's): the lock, an
// unfinished import undone, the GEDCOM file and the four database files.
void OpenNamedFiles(Conversion& c);
// The host directory of c.db.path, for the lock, the journal and the checks.
void SetDatabaseDirectory(Conversion& c);
// Whether a GEDCOM name is one of the files of c's database.
bool IsDatabaseFileName(Conversion& c, const std::string& name);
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
