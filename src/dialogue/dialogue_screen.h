// The old program's screen of a conversion: each event of the run drawn as
// the old program drew it, with its columns, bells and pauses.
#pragma once

#include <string>
#include <vector>

#include "host/console.h"
#include "run/conversion_status.h"

namespace rw {

// Draws the events of a conversion on the console as they are reported through the
// ConversionStatus interface. It keeps no progress of its own, only the console, so what appears
// depends on the order of the calls. For an import record, RecordKey has to come before
// RecordNumber: the key is drawn from column 1 with blanks after it, which would wipe out a number
// already on that row.
class DialogueScreen : public ConversionStatus {
 public:
  explicit DialogueScreen(Console& console) : console_(console) {}

  void PassStarted(Pass pass) override;
  // The blanks after the key, 30 in the marriages pass and 62 in the others, clear what the
  // previous record left on the row.
  void RecordKey(Pass pass, std::string_view key) override;
  void RecordKey(Pass pass, int number_in_file) override;
  void RecordNumber(Pass pass, int number) override;
  void RecordStored(Pass, int, int) override {}
  bool ShowsTotals() const override { return false; }
  void RecordReached(Pass pass, int number, std::string_view name) override;
  // Only moves the cursor to column 70; the location number is not shown.
  void PlaceStored(int location) override;
  void KeyMade(std::string_view name, std::string_view key) override;
  void MessageTextFileStarted(std::string_view name) override;
  void PlaceholderAdded(int person, Spouse as) override;
  // Rings the bell except for the two limits that concern one person's spouses or husbands, and
  // pauses longer for kSpouses and kChildren.
  void OverLimit(Limit limit, int person) override;
  void LineError(std::string_view heading, std::string_view line) override;
  void FamilyWithoutSpouses() override;
  void WrongDialect(FileDialect file_is) override;
  void MissingTextFile(std::string_view name, std::string_view why) override;
  void TextFileCut(std::string_view name, int64_t copied_bytes) override;
  void ImportStopped() override;
  void ExportFinished() override;
  void ImportKept() override;
  void JournalEmptied(std::string_view note) override;
  void ImportFinished() override;
  void UnfinishedImportUndone() override;
  void CannotOpen(std::string_view name, std::string_view why) override;
  void TooFewFileHandles(std::string_view name, std::string_view reason) override;
  void GedcomFileEmpty(std::string_view name) override;
  void CannotLockDatabase(std::string_view name, std::string_view why) override;
  void RunStopped(std::string_view report) override;
  void OutOfMemory() override;
  void ImportUndone() override;
  void ImportNotUndone(std::string_view error) override;

 private:
  void Heading(std::string_view heading);
  void Lines(const std::vector<std::string>& lines);

  // Held by reference, so the console must outlive this object.
  Console& console_;
};

}  // namespace rw
