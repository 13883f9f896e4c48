// The state of one run, which the dialogue fills and hands to a converter:
// the open files, the census and what the import did not carry; and where
// the converter reports how it goes. The importers advance the four
// next-record counters as they append.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/num_codes.h"
#include "host/database_lock.h"
#include "host/files.h"
#include "host/program_end.h"
#include "host/replacing_writer.h"
#include "host/text_file_queue.h"
#include "run/conversion_status.h"
#include "run/import_report.h"
#include "run/options.h"

namespace rw {

enum class Direction { kNone = 0, kImport = 1, kExport = 2 };

// Whether a message text name of a "$$" reference or a message text path is
// relative: neither a drive letter nor a backslash at its front.
bool IsRelativeDosName(std::string_view name);

struct Conversion;
// The host paths at which the file a "$$" reference names (a DOS name) is
// looked for, in order: a relative name in the database directory first,
// then from the working directory; any other name where it maps to. None
// when it maps to none (a drive with no directory set).
std::vector<std::string> MessageTextCandidates(const Conversion& c, const std::string& name);
// The host path at which an import creates the message text file of a DOS
// name; no value when its drive has no directory set.
std::optional<std::string> MessageTextFileToCreate(const ImportOptions& options,
                                                   const std::string& name);

struct Conversion {
  explicit Conversion(ConversionStatus& s) : status(s) {}

  ConversionStatus& status;
  Direction direction = Direction::kNone;
  std::string gedcom_name;  // as typed
  // The name the export's header gives its file when it is not gedcom_name
  // (an export to standard output goes through a temporary file).
  std::string gedcom_file_line;
  Database db;
  // Held from the opening of the database files to the end of the run:
  // exclusive for an import, shared for an export.
  DatabaseLock lock;

  // Census (next record numbers), taken once when the files are open.
  int people_census = 1;
  int marriage_census = 1;  // the marriage file's census, kept for the marriage check
  int next_person_number = 1;
  int next_marriage_number = 1;
  int next_message_number = 1;
  int next_location_number = 1;

  // The GEDCOM name to write is a host path taken exactly as typed (a
  // command line's): no DOS mapping, and no file of another letter case
  // is written over in its place.
  bool exact_output_name = false;

  // What the import did not carry, with the GEDCOM line of each.
  ImportReport report;
  // What the import added besides the records of the file.
  int placeholders_added = 0;
  std::vector<std::string> message_text_files;  // as named in the "$$" references

  // Handle 1: the GEDCOM file, read on import, written on export (it
  // replaces any earlier file of that name only once it is complete).
  TextReader gedcom_in;
  ReplacingWriter gedcom_out;
  // Handle 2: one message text file at a time (written on import, read on
  // export). The import's are written on a thread of their own while the
  // import goes on.
  TextFileQueue message_text_out;
  std::string message_text_dir;  // host directory of the text files written
  TextReader message_text_in;

  // Closes the message text file being written (the commit syncs them all);
  // a failure met so far, of it or an earlier one, ends the program with a
  // report naming its file.
  void CloseMessageText();
  // Once the import has written its last message text file and message
  // record: their file system starts writing the text files out while the
  // import goes on, and the message records are stored meanwhile.
  void MessageTextsWritten();
  // Once the import has made its last record: every record is stored
  // (Flush, whose failure ends the program with its report), their file
  // system starts writing them out while the name index is built, so that
  // the commit's syncs find the work done, and the memory that collected
  // them is given back.
  void RecordsStored();
  // Ends the program with the report of the message text file whose create
  // or write failed.
  [[noreturn]] void MessageTextFailed() const;
  // Stores what is buffered and closes every file of the run; the first
  // failure ends the program with its report, after the others are closed.
  // A GEDCOM file not committed is left as it was.
  void CloseFiles();
  // Makes a complete import durable: every file and directory it changed
  // synced, then the journal removed. Nothing to do outside an import.
  void CommitImport();
  // After a failure: closes every file without caring for errors and
  // without storing collected records, undoes an import begun, and ends the
  // lock. False with the reason when the undo failed (the journal stays,
  // and the next run undoes the import).
  bool AbandonRun(std::string& error);

  // Takes the next record number of a file, ending the program before a
  // number past 32767 could be written or referred to.
  int TakePersonNumber() { return Take(next_person_number, "people"); }
  int TakeMarriageNumber() { return Take(next_marriage_number, "marriages"); }
  int TakeMessageNumber() { return Take(next_message_number, "message lines"); }
  int TakeLocationNumber() { return Take(next_location_number, "locations"); }

 private:
  static int Take(int& next, const char* what) {
    if (next > kMaxRecordNumber) {
      throw ProgramEnd{ExitStatus::kFailed,
                       std::string("The Rootwell files cannot hold more than 32767 ") + what +
                           " - the import stops here."};
    }
    return next++;
  }
};

}  // namespace rw
