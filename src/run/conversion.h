// The state of one run, which the dialogue fills and hands to a converter:
// the console, the open files, the census, the options and the working
// tables. The importers advance the four next-record counters as they append.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charset/code_page.h"
#include "db/database.h"
#include "db/num_codes.h"
#include "host/console.h"
#include "host/database_lock.h"
#include "host/files.h"
#include "host/program_end.h"
#include "host/replacing_writer.h"
#include "run/import_report.h"

namespace rw {

enum class Direction { kNone = 0, kImport = 1, kExport = 2 };

// The GEDCOM an export writes: the PAF 2.1 file of the dialogue, or GEDCOM
// 5.5.1 in UTF-8 for today's programs (the command line's default).
enum class ExportFormat { kPaf21, kModern };

// The GEDCOM dialect chosen for an import.
enum class Dialect { kPaf20, kPaf21, kMyRoots };

// Where a run without the dialogue's screen (the command line) shows how far
// each pass has come: done of total records (total 0 when not known).
class Progress {
 public:
  virtual ~Progress() = default;
  virtual void Show(std::string_view pass, int done, int total) = 0;
};

// Whether a message text name of a "$$" reference or a message text path is
// relative: neither a drive letter nor a backslash at its front.
bool IsRelativeDosName(std::string_view name);

struct Conversion;
// The DOS names under which the file a "$$" reference names is looked for,
// in order: a relative name in the database directory first, then from the
// working directory; any other name as it is.
std::vector<std::string> MessageTextCandidates(const Conversion& c, const std::string& name);
// The DOS name under which an import creates a message text file.
std::string MessageTextFileToCreate(const Conversion& c, const std::string& name);

struct Conversion {
  explicit Conversion(Console& c) : console(c) {}

  Console& console;
  Direction direction = Direction::kNone;
  std::string gedcom_name;  // as typed
  // The name the export's header gives its file when it is not gedcom_name
  // (an export to standard output goes through a temporary file).
  std::string gedcom_file_line;
  Database db;
  std::string db_dir;          // the host directory of db.path
  bool db_path_known = false;  // false: a drive letter with no directory set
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

  // Options.
  Dialect dialect = Dialect::kPaf21;
  std::string message_text_path;
  // Where a message text file of a relative name is created, put in front
  // of the name as db.path is (the command line's database directory, so
  // that the "$$" reference holds the bare name the old program finds from
  // there); empty: the working directory, as the dialogue does.
  std::string message_text_base;
  int date_format = 0;
  int title_placement = 0;
  ExportFormat export_format = ExportFormat::kPaf21;
  // An export asks before writing over a file; a command line decides itself.
  bool ask_before_overwrite = true;
  // The GEDCOM name to write is a host path taken exactly as typed (a
  // command line's): no DOS mapping, and no file of another letter case
  // is written over in its place.
  bool exact_output_name = false;
  std::string submitter = "Unknown";  // named in a modern export's header
  // The code page the database holds its text in (RWGEDCOM_CODEPAGE).
  CodePage code_page = CodePage::k437;

  // Working tables, all 0 at the start: new record numbers by table entry
  // (PAF 2.1) or by GEDCOM number (PAF 2.0), and sibling links by new person number.
  std::vector<int> new_person_numbers = std::vector<int>(17001, 0);
  std::vector<int> new_marriage_numbers = std::vector<int>(15501, 0);
  std::vector<int> sibling_refs = std::vector<int>(15501, 0);
  // Marriage numbers this import has written a record for (by number).
  std::vector<bool> marriage_written = std::vector<bool>(kMaxRecordNumber + 1, false);

  Progress* progress = nullptr;
  void ShowProgress(std::string_view pass, int done, int total) {
    if (progress) progress->Show(pass, done, total);
  }

  // What the import did not carry, with the GEDCOM line of each.
  ImportReport report;
  // What the import added besides the records of the file.
  int placeholders_added = 0;
  std::vector<std::string> message_text_files;  // as named in the "$$" references

  // Handle 1: the GEDCOM file, read on import, written on export (it
  // replaces any earlier file of that name only once it is complete).
  TextReader gedcom_in;
  ReplacingWriter gedcom_out;
  // Handle 2: one message text file at a time (written on import, read on export).
  TextWriter message_text_out;
  std::string message_text_out_name;
  std::string message_text_dir;  // host directory of the text files written
  TextReader message_text_in;

  // Closes the message text file being written (the commit syncs them all);
  // a failure ends the program with a report naming it.
  void CloseMessageText();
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
      throw ProgramEnd{1, std::string("The Rootwell files cannot hold more than 32767 ") + what +
                              " - the import stops here."};
    }
    return next++;
  }
};

}  // namespace rw
