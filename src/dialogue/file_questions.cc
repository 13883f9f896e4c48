/*
 * Asks where the database is and what the GEDCOM file is called, then has both opened. OpenFiles
 * stores the location and the name in the Conversion and passes them on to OpenNamedFiles,
 * together with a callback that asks about writing over an existing file. The direction chooses
 * the wording of the path prompt and whether the GEDCOM name is checked against the database
 * files.
 */
#include "dialogue/file_questions.h"

#include "base/text.h"
#include "convert/open_files.h"
#include "convert/stop_path.h"
#include "dialogue/answers.h"

namespace rw {
namespace {

std::string AskDatabasePath(const Conversion& c, Console& console) {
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
  // An empty name is not asked for again: after the message and the pause, control goes to
  // StopPath.
  if (name.empty()) {
    console.Bell();
    console.WriteLine("FILE NAME REQUIRED");
    console.Pause(3);
    StopPath(console);
  }
  return name;
}

// True when the user lets an existing file be written over; "Q" stops.
bool ConfirmOverwrite(Console& console, const std::string& name) {
  for (;;) {
    console.WriteLine();
    console.WriteLine(name + " already exists.");
    console.WriteLine();
    std::string answer =
        Capitals(AskText(console, "Do you want to Write over it or Quit? (W or Q) "));
    if (answer == "Q") {
      ShowStopPath(console);
      return false;
    }
    if (answer == "W") return true;
  }
}

// The export's GEDCOM name, asked again while it names a database file.
std::string AskExportName(const Conversion& c, Console& console) {
  for (;;) {
    std::string name = AskGedcomName(console);
    // Checked before anything is opened, so that an export is not pointed at one of the database
    // files it reads from.
    if (!IsDatabaseFileName(c, name)) return name;
    console.Bell();
    console.WriteLine("That is a database file - type another name.");
  }
}

}  // namespace

std::string NormaliseDatabasePath(std::string_view path) {
  std::string result(path);
  if (result.empty()) return result;
  // The colon has to be added before the backslash: "C" becomes "C:" and then "C:\", while
  // "C:\DATA" only gains its final backslash. An empty path stays empty and does not turn into a
  // root directory.
  if (result.size() == 1) result += ':';
  if (result.back() != '\\') result += '\\';
  return result;
}

bool OpenFiles(Conversion& c, Console& console) {
  // The location is set first because AskExportName passes c to IsDatabaseFileName while asking
  // for the name.
  c.db.location = LocateDatabase(AskDatabasePath(c, console));
  c.gedcom_name =
      c.direction == Direction::kExport ? AskExportName(c, console) : AskGedcomName(console);
  // The callback holds the console by reference and is meant for use during this call.
  return OpenNamedFiles(
      c, console, [&console](const std::string& name) { return ConfirmOverwrite(console, name); });
}

}  // namespace rw
