// The old program's screen of a conversion: each event a converter reports
// drawn as the old program drew it, with its columns, bells and pauses.
#pragma once

#include "host/console.h"
#include "run/conversion_status.h"

namespace rw {

class DialogueScreen : public ConversionStatus {
 public:
  explicit DialogueScreen(Console& console) : console_(console) {}

  void PassStarted(Pass pass) override;
  void RecordKey(Pass pass, std::string_view key) override;
  void RecordNumber(Pass pass, int number) override;
  void RecordStored(Pass, int, int) override {}
  void RecordReached(Pass pass, int number, std::string_view name) override;
  void PlaceStored(int location) override;
  void KeyMade(std::string_view name, std::string_view key) override;
  void MessageTextFileStarted(std::string_view name) override;
  void PlaceholderAdded(int person, Spouse as) override;
  void OverLimit(Limit limit, int person) override;
  void LineError(std::string_view heading, std::string_view line) override;
  void FamilyWithoutSpouses() override;
  void WrongDialect(FileDialect file_is) override;
  void MissingTextFile(std::string_view name) override;
  void ImportStopped() override;
  void ExportFinished() override;
  void ImportKept() override;
  void ImportFinished() override;
  void UnfinishedImportUndone() override;

 private:
  void Heading(std::string_view heading);

  Console& console_;
};

}  // namespace rw
