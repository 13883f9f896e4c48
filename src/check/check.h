// The database check: reads the five files of a database directory once
// each, read-only, under the shared lock of a reader (nothing else is
// created or written), and finds every
// structural fault: torn or empty (NUL) records, links that lead nowhere or
// that the other side does not return, an alpha file out of step with the
// name file, an import that never finished.
//
// What counts as sound follows what the program itself writes and reads:
// a marriage whose husband does not list it is "not in use" (the export
// leaves it out) and is a fault only while someone still refers to it;
// "*Unknown" placeholders are valid husbands and wives; records named
// "Not used", and records with nothing in them, are passed over and only
// links to them count.
#pragma once

#include <string>
#include <vector>

#include "host/program_end.h"

namespace rw {

enum class FaultKind {
  kMissingFile,        // one of the four record files is not there
  kPartialRecord,      // the file ends in part of a record
  kNulRecord,          // a record holding NUL bytes (a hole left by a torn write)
  kBadRecordEnd,       // a record not ending "*" CR LF
  kNumberMismatch,     // a record whose number field is not its position
  kTooManyRecords,     // more than 32767 records
  kLinkPastEnd,        // a link to a record past the end of its file
  kLinkToNoPerson,     // a marriage naming a record that holds no person
  kSpouseNotListing,   // a marriage whose husband or wife does not list it
  kMarriageNotNaming,  // a person listing a marriage that names neither spouse as them
  kChildNotListed,     // a person whose parents' marriage does not list them
  kMessageOwner,       // a message line whose owner does not link it
  kLocationOwner,      // a location whose owner does not link it from its slot
  kOwnedByAnother,     // a link to a message line or location owned by another record
  kAlphaOutOfStep,     // an alpha entry missing, extra, or not the key of its name
  kUnfinishedImport,   // an import journal left in the directory
  kTornJournal,        // an import journal torn before any change: the next run removes it
  kForeignJournal,     // an import journal that does not match the database: never applied
  kDamagedJournal,     // an import journal that fails its checks: never applied
};

// The faults of one kind in one file: how many, and the first few record
// numbers (of the file named; 0 where no record applies).
struct Faults {
  FaultKind kind;
  std::string file;
  int count = 0;
  std::vector<int> first;
  std::string detail;  // what is wrong, where no record applies
};

struct CheckResult {
  // Set when the directory holds no database or a file cannot be read: the
  // check did not run.
  std::string error;
  // For standard error: the check read without the lock (no lock file can
  // be made there, and no import journal is there).
  std::string notice;
  int people = 0;  // records of each file
  int marriages = 0;
  int messages = 0;
  int locations = 0;
  std::vector<Faults> faults;  // only kinds found, in kind order, then by file

  bool clean() const { return error.empty() && faults.empty(); }
  // Done when clean; failed when faults were found or the check could not run.
  ExitStatus status() const { return clean() ? ExitStatus::kDone : ExitStatus::kFailed; }
};

constexpr size_t kFirstFaultsShown = 8;

// dir is a host path.
CheckResult CheckDatabase(const std::string& dir);

// The report for standard output: the record counts, then one line per
// kind and file, or "No faults found.".
std::string FormatCheckReport(const std::string& dir, const CheckResult& result);

}  // namespace rw
