/*
 * Asks where the database is and what the GEDCOM file is called, then opens that file and the four
 * database files into the shared Conversion. c.direction must be set beforehand, because it picks
 * the prompt, the checks on the GEDCOM file and the mode in which the database is opened. A
 * failure does not come back as a result: the helpers print their report and leave through
 * StopPath, so each step can count on the ones before it.
 */
#include "dialogue/open_files.h"

#include <cstdint>

#include "db/text.h"
#include "dialogue/answers.h"
#include "dialogue/menu.h"

namespace rw {
namespace {

// An export may write over a file this size or smaller without asking.
constexpr int64_t kLargestUnaskedOverwrite = 10;
// An import refuses a GEDCOM file smaller than this.
constexpr int64_t kSmallestImport = 20;

[[noreturn]] void CannotOpen(Console& console, const std::string& name) {
  console.WriteLine();
  console.WriteLine("Error trying to open file: " + name);
  StopPath(console, 1);
}

[[noreturn]] void FilesReport(Console& console) {
  console.WriteLine();
  console.WriteLine("Error - you need the line");
  console.WriteLine();
  console.WriteLine("FILES=12");
  console.WriteLine();
  console.WriteLine("in your CONFIG.SYS file. Then reboot and start again.");
  StopPath(console, 1);
}

std::string AskDatabasePath(Conversion& c) {
  Console& console = c.console;
  console.WriteLine();
  console.WriteLine();
  if (c.direction == Direction::kImport) {
    console.WriteLine("Note: This program only inputs information if there is a ");
    console.WriteLine("      corresponding field in Rootwell.");
    console.Pause(1);
  }
  console.WriteLine();
  const char* prompt = c.direction == Direction::kImport
                           ? "Write to Rootwell files on drive  A: B: C: C:\\PATH\\  "
                           : "Read Rootwell files on drive:  A: B: C: C:\\PATH\\   ";
  return NormaliseDatabasePath(AskText(console, prompt));
}

std::string AskGedcomName(Console& console) {
  console.WriteLine();
  console.WriteLine("Normally the name of the GEDCOM file should end with .GED");
  std::string name = AskText(console, "Name of the GEDCOM file:   example  B:SMITH.GED   ");
  if (name.empty()) {
    console.Bell();
    console.WriteLine("FILE NAME REQUIRED");
    console.Pause(3);
    StopPath(console, 1);
  }
  return name;
}

// Returns when the user lets an existing file be written over; "Q" stops.
void ConfirmOverwrite(Console& console, const std::string& name) {
  for (;;) {
    console.WriteLine();
    console.WriteLine(name + " already exists.");
    console.WriteLine();
    std::string answer = Capitals(AskText(console, "Do you want to Write over it or Quit? (W or Q) "));
    // Capitals has folded the answer, so q and w count too; any other answer, an empty one
    // included, repeats the question. Quitting is the user's choice, hence status 0 where the
    // failures give 1.
    if (answer == "Q") StopPath(console, 0);
    if (answer == "W") return;
  }
}

void OpenGedcomForExport(Conversion& c) {
  Console& console = c.console;
  console.WriteLine();
  console.WriteLine("OPENING " + c.gedcom_name);
  std::string error;
  int64_t size = 0;
  {
    // The probe only measures the file, and its block ends before Create is called on the same
    // name.
    RandomFile probe;
    if (!probe.Open(c.gedcom_name, error) || !probe.Size(size, error)) {
      CannotOpen(console, c.gedcom_name);
    }
  }
  // A file of 10 bytes goes unasked, one of 11 brings the question.
  if (size > kLargestUnaskedOverwrite) ConfirmOverwrite(console, c.gedcom_name);
  if (!c.gedcom_out.Create(c.gedcom_name, error)) CannotOpen(console, c.gedcom_name);
}

void OpenGedcomForImport(Conversion& c) {
  Console& console = c.console;
  console.WriteLine();
  console.WriteLine("OPENING " + c.gedcom_name);
  std::string error;
  int64_t size = 0;
  if (!c.gedcom_in.Open(c.gedcom_name, error) || !c.gedcom_in.Size(size, error)) {
    CannotOpen(console, c.gedcom_name);
  }
  // 19 bytes are refused and 20 pass, so a file reported as empty may still hold a few bytes.
  if (size < kSmallestImport) {
    console.WriteLine();
    console.WriteLine(c.gedcom_name + " was empty");
    StopPath(console, 1);
  }
}

// The export only reads the database, so a read-only one will do for it.
bool OpenDatabaseFile(Conversion& c, RecordFile& file, const char* name) {
  // No separator is put in here: after NormaliseDatabasePath the path is either empty or ends in a
  // backslash.
  std::string full_name = c.db.path + name;
  c.console.WriteLine("OPENING " + full_name);
  std::string error;
  return file.Open(full_name, error, c.direction == Direction::kExport);
}

void OpenDatabaseFiles(Conversion& c) {
  c.console.WriteLine();
  if (!OpenDatabaseFile(c, c.db.names, "FAMLFILE.DT4")) {
    CannotOpen(c.console, c.db.path + "FAMLFILE.DT4");
  }
  // The name file opened, so a failure on the others is taken for the
  // system's limit on open files.
  if (!OpenDatabaseFile(c, c.db.marriages, "MARRFILE.DT4") ||
      !OpenDatabaseFile(c, c.db.messages, "MESSFILE.DT4") ||
      !OpenDatabaseFile(c, c.db.locations, "LOCATEFL.DT4")) {
    FilesReport(c.console);
  }
}

}  // namespace

std::string NormaliseDatabasePath(std::string_view path) {
  std::string result(path);
  // Must come before back(), which is undefined on an empty string; an empty path leaves the bare
  // file name.
  if (result.empty()) return result;
  if (result.size() == 1) result += ':';
  if (result.back() != '\\') result += '\\';
  return result;
}

void OpenFiles(Conversion& c) {
  c.db.path = AskDatabasePath(c);
  c.gedcom_name = AskGedcomName(c.console);
  // The GEDCOM file goes first, so a refused overwrite or too short an import file ends the run
  // before a database file is opened.
  if (c.direction == Direction::kExport) {
    OpenGedcomForExport(c);
  } else {
    OpenGedcomForImport(c);
  }
  OpenDatabaseFiles(c);
}

}  // namespace rw
