// What a run tells as it goes: the opening of its files, the passes of its
// converter, each record as it is numbered and stored, what it could not
// take, and its end. The converters only report; how it is shown is the
// front-end's: the dialogue draws the old program's screen with its bells
// and pauses (DialogueScreen), the command line shows progress and tells
// what ended a run on standard error. The words the screen shows for an
// event are below, for both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

enum class Pass {
  kPaf20Names,       // the individual pass of a PAF 2.0 import
  kPaf21Names,       // the individual pass of a PAF 2.1 import
  kMarriageNumbers,  // a PAF 2.0 import numbering every family
  kMarriages,        // the family pass of either import
  kMarriageCheck,    // the check of the marriages after the copying
  kExportNames,      // an export's individual records
  kExportMarriages,  // an export's family records
  kAlphaFile,        // the rebuilding of the name index begins
  kAlphaKeys,        // its file is open: one key per name record
};

// A limit of the database or of the import's tables that a record reached.
enum class Limit {
  kSpouses,           // a ninth marriage of a person (the person of the record)
  kSpousesOfPerson,   // a ninth marriage added to a husband already stored
  kHusbandsOfPerson,  // a ninth marriage added to a wife already stored
  kChildren,          // a 25th child of a family
  kKeys,              // a table of identifiers is full (the import ends)
};

// The dialect a file turned out to be in, when another one was chosen.
enum class FileDialect { kPaf20, kPaf21 };

// The spouse a placeholder stands in for.
enum class Spouse { kHusband, kWife };

class ConversionStatus {
 public:
  virtual ~ConversionStatus() = default;

  virtual void PassStarted(Pass pass) = 0;
  // An import's record: first its GEDCOM key, then its new record number.
  virtual void RecordKey(Pass pass, std::string_view key) = 0;
  // The same for a record whose key is its number in the file (PAF 2.0).
  virtual void RecordKey(Pass pass, int number_in_file) = 0;
  virtual void RecordNumber(Pass pass, int number) = 0;
  // A record written by an import, or gone through by an export: done of
  // total (total 0 when not known).
  virtual void RecordStored(Pass pass, int done, int total) = 0;
  // Whether RecordStored shows the total: where it does not, an import need
  // not wait to know it.
  virtual bool ShowsTotals() const { return true; }
  // The record an export or the marriage check is at, with its name field
  // (empty for a marriage).
  virtual void RecordReached(Pass pass, int number, std::string_view name) = 0;
  // A location record stored for the record being read.
  virtual void PlaceStored(int location) = 0;
  // The name index's key of a name field.
  virtual void KeyMade(std::string_view name, std::string_view key) = 0;
  // The message text file an import begins for a person's notes.
  virtual void MessageTextFileStarted(std::string_view name) = 0;
  // A placeholder person "*Unknown" added to a marriage without a spouse.
  virtual void PlaceholderAdded(int person, Spouse as) = 0;

  virtual void OverLimit(Limit limit, int person) = 0;
  // A line that holds no usable identifier, under the heading of its error
  // screen, shown as the file has it.
  virtual void LineError(std::string_view heading, std::string_view line) = 0;
  // A family record that names a marriage whose spouses are not in the file.
  virtual void FamilyWithoutSpouses() = 0;
  // The file is of the other dialect; the import ends.
  virtual void WrongDialect(FileDialect file_is) = 0;
  // A message text file named by the database that cannot be read, and why
  // (the file and the reason).
  virtual void MissingTextFile(std::string_view name, std::string_view why) = 0;
  // A message text file longer than the export copies: only its first
  // copied_bytes (the line under way read whole) went into the GEDCOM file.
  virtual void TextFileCut(std::string_view name, int64_t copied_bytes) = 0;
  // A report that ends the import follows.
  virtual void ImportStopped() = 0;

  // The export's file is complete.
  virtual void ExportFinished() = 0;
  // The import is committed: from here on it stays.
  virtual void ImportKept() = 0;
  // The import is kept, but its journal could not be removed and was
  // emptied instead; note says so.
  virtual void JournalEmptied(std::string_view note) = 0;
  // Every file of the import is closed.
  virtual void ImportFinished() = 0;

  // Before the run: an import that a kill or a crash left unfinished was undone.
  virtual void UnfinishedImportUndone() = 0;
  // The opening: a file that cannot be opened (the run stops; why names the
  // file and the system's reason, empty when there is none), the system's
  // limit on open files (met at file name, for reason), a GEDCOM file too
  // small to import, and a database an import cannot lock (the name file
  // and the line that says why).
  virtual void CannotOpen(std::string_view name, std::string_view why) = 0;
  virtual void TooFewFileHandles(std::string_view name, std::string_view reason) = 0;
  virtual void GedcomFileEmpty(std::string_view name) = 0;
  virtual void CannotLockDatabase(std::string_view name, std::string_view why) = 0;

  // The end of a run that does not complete: the report that ended it,
  // then whether an import begun was undone.
  virtual void RunStopped(std::string_view report) = 0;
  virtual void OutOfMemory() = 0;
  virtual void ImportUndone() = 0;
  virtual void ImportNotUndone(std::string_view error) = 0;
};

// The words of the events, as the screen shows them.
std::string OverLimitText(Limit limit, int person);
std::vector<std::string> WrongDialectLines(FileDialect file_is);
std::vector<std::string> FamilyWithoutSpousesLines();
std::string MissingTextFileText(std::string_view name);
std::string CannotOpenText(std::string_view name);
std::vector<std::string> TooFewFileHandlesLines();
std::string GedcomFileEmptyText(std::string_view name);
std::string UnfinishedImportUndoneText();
std::string OutOfMemoryText();
std::string ImportUndoneText();
std::vector<std::string> ImportNotUndoneLines(std::string_view error);

}  // namespace rw
