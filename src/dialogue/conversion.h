// Everything one run of the program sets up in the dialogue and hands to a
// converter: the console, the open files, the census, the options and the
// working tables. The dialogue fills it once; the importers advance the four
// next-record counters as they append.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/num_codes.h"
#include "db/record_file.h"
#include "db/records.h"
#include "host/console.h"
#include "host/files.h"
#include "host/program_end.h"

namespace rw {

enum class Direction { kNone = 0, kImport = 1, kExport = 2 };

// The four main database files under the database path.
struct Database {
  std::string path;  // empty, or a drive and/or directory ending in "\"
  // The name file collects up to 4 MiB of new records (about 18000 people),
  // so that the further marriages a PAF 2.0 family pass adds to the people
  // of the import are rewritten in memory.
  RecordFile names{NameRecord::kLength, 4 << 20};  // FAMLFILE.DT4
  RecordFile marriages{MarriageRecord::kLength};  // MARRFILE.DT4
  RecordFile messages{MessageRecord::kLength};    // MESSFILE.DT4
  RecordFile locations{LocationRecord::kLength};  // LOCATEFL.DT4

  // Stores every record written so far, in all four files; a failure ends
  // the program with a report (after the other files are stored too).
  void Flush() {
    std::optional<ProgramEnd> failed;
    for (RecordFile* file : {&names, &marriages, &messages, &locations}) {
      try {
        file->Flush();
      } catch (const ProgramEnd& end) {
        if (!failed) failed = end;
      }
    }
    if (failed) throw *failed;
  }
};

struct Conversion {
  explicit Conversion(Console& c) : console(c) {}

  Console& console;
  Direction direction = Direction::kNone;
  std::string gedcomName;  // as typed
  Database db;

  // Census (next record numbers), taken once when the files are open.
  int peopleCensus = 1;
  int marriageCensus = 1;  // the marriage file's census, kept for the marriage check
  int nextPersonNumber = 1;
  int nextMarriageNumber = 1;
  int nextMessageNumber = 1;
  int nextLocationNumber = 1;

  // Options.
  int dialect = 1;  // 0 PAF 2.0, 1 PAF 2.1, 5 My Roots
  std::string messageTextPath;
  int dateFormat = 0;
  int titlePlacement = 0;

  // Working tables, all 0 at the start: new record numbers by table entry
  // (PAF 2.1) or by GEDCOM number (PAF 2.0), and sibling links by new person number.
  std::vector<int> newPersonNumbers = std::vector<int>(17001, 0);
  std::vector<int> newMarriageNumbers = std::vector<int>(15501, 0);
  std::vector<int> siblingRefs = std::vector<int>(15501, 0);
  // Marriage numbers this import has written a record for (by number).
  std::vector<bool> marriageWritten = std::vector<bool>(kMaxRecordNumber + 1, false);

  // Handle 1: the GEDCOM file, read on import, written on export.
  TextReader gedcomIn;
  TextWriter gedcomOut;
  // Handle 2: one message text file at a time (written on import, read on export).
  TextWriter messageTextOut;
  std::string messageTextOutName;
  TextReader messageTextIn;

  // Takes the next record number of a file, ending the program before a
  // number past 32767 could be written or referred to.
  int TakePersonNumber() { return Take(nextPersonNumber, "people"); }
  int TakeMarriageNumber() { return Take(nextMarriageNumber, "marriages"); }
  int TakeMessageNumber() { return Take(nextMessageNumber, "message lines"); }
  int TakeLocationNumber() { return Take(nextLocationNumber, "locations"); }

 private:
  static int Take(int& next, const char* what) {
    if (next > kMaxRecordNumber) {
      throw ProgramEnd{1, std::string("The Rootwell files cannot hold more than 32767 ") + what +
                              " - the import stops here."};
    }
    return next++;
  }
};

}  // namespace rw
