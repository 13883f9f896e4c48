// What the command line tells after an import: what was added, with record
// number ranges, and what was not carried, counted by kind; and the report
// file with one line per thing not carried, by its GEDCOM line.
#pragma once

#include <string>

#include "run/conversion.h"

namespace rw::cli {

// The four next record numbers as they stood before the import.
struct RecordsBefore {
  int people = 1;
  int marriages = 1;
  int messages = 1;
  int locations = 1;
};
RecordsBefore RecordsOf(const Conversion& c);

// The summary lines, each ended by a line end.
std::string ImportSummary(const Conversion& c, const RecordsBefore& before);

// The report file's text: one line per entry, "line 123: tag passed over: INDI RESI".
std::string ReportText(const ImportReport& report);

}  // namespace rw::cli
