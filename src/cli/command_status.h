// How a command tells of its run: one progress line per pass of an import
// or an export on standard error, rewritten in place (only when standard
// error is a terminal); the notices of an unfinished import undone and of a
// journal emptied, the reason of a failed open, and each message text file
// an export could not read, at once; and what ended a run that did not
// complete, kept to be told on standard error after it. A command draws no
// screen, so the events of the dialogue's screen alone (headings, keys,
// columns, pauses) are passed over here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"
#include "run/conversion_status.h"

namespace rw::cli {

class CommandStatus : public ConversionStatus {
 public:
  CommandStatus();
  CommandStatus(const CommandStatus&) = delete;
  CommandStatus& operator=(const CommandStatus&) = delete;
  ~CommandStatus() override;

  // Ends the progress line shown, if any.
  void EndProgress();
  // What ended the run, one "rwgedcom: " line each; empty when nothing did.
  std::string EndReport() const;
  // The message text files that could not be read, each counted once
  // however many "$$" lines name it.
  int UnreadTextFiles() const { return static_cast<int>(unread_text_files_.size()); }
  int CutTextFiles() const { return cut_text_files_; }

  void PassStarted(Pass) override {}
  void RecordKey(Pass, std::string_view) override {}
  void RecordKey(Pass, int) override {}
  void RecordNumber(Pass, int) override {}
  void RecordStored(Pass pass, int done, int total) override;
  bool ShowsTotals() const override { return progress_on_; }
  void RecordReached(Pass, int, std::string_view) override {}
  void PlaceStored(int) override {}
  void KeyMade(std::string_view, std::string_view) override {}
  void MessageTextFileStarted(std::string_view) override {}
  void PlaceholderAdded(int, Spouse) override {}
  // Limits and line errors that the import goes on after are in its report.
  void OverLimit(Limit limit, int person) override;
  void LineError(std::string_view, std::string_view) override {}
  void FamilyWithoutSpouses() override {}
  void WrongDialect(FileDialect file_is) override;
  // Told at once, the first time a file is met.
  void MissingTextFile(std::string_view name, std::string_view why) override;
  void TextFileCut(std::string_view name, int64_t copied_bytes) override;
  void ImportStopped() override {}
  void ExportFinished() override {}
  void ImportKept() override {}
  void JournalEmptied(std::string_view note) override;
  void ImportFinished() override {}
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
  void Tell(std::string line) { ended_.push_back(std::move(line)); }
  void Tell(const std::vector<std::string>& lines);
  // A line told at once, beside what ends the run; a progress line shown
  // is ended first and drawn again by the next record.
  void Note(std::string_view line);

  bool progress_on_;
  bool shown_ = false;
  std::string pass_;
  int percent_ = -2;
  std::vector<std::string> ended_;
  std::vector<std::string> unread_text_files_;
  int cut_text_files_ = 0;
};

// The console of a command's run: nothing is shown and nothing typed (an
// answer asked for reads as ended input); a note beside the screen goes to
// standard error as on any console.
class NoScreen : public Console {
 public:
  void ClearScreen() override {}
  void MoveTo(int, int) override {}
  void MoveToColumn(int) override {}
  void Write(std::string_view) override {}
  void Bell() override {}
  bool ReadLine(std::string&) override { return false; }
  void Pause(int) override {}
};

}  // namespace rw::cli
