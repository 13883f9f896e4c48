/*
 * Splits what a run has to say in two: lines written to standard error at once, and lines gathered
 * in ended_ until EndReport hands them out. The progress line is left without a newline so that
 * the next record can overwrite it, and shown_ remembers that. A caller therefore ends the
 * progress before it prints the end report, or the report's first line would join it.
 */
#include "cli/command_status.h"

#include <algorithm>
#include <cstdio>

#include "host/terminal_console.h"

namespace rw::cli {

CommandStatus::CommandStatus() : progress_on_(IsTerminal(2)) {}

CommandStatus::~CommandStatus() { EndProgress(); }

void CommandStatus::EndProgress() {
  // The newline is owed once per line shown, so a second call, such as the destructor's, writes
  // nothing.
  if (shown_) std::fputc('\n', stderr);
  shown_ = false;
}

std::string CommandStatus::EndReport() const {
  std::string out;
  for (const std::string& line : ended_) out += "rwgedcom: " + line + "\n";
  return out;
}

void CommandStatus::Note(std::string_view line) {
  EndProgress();
  // For counts from 0 up RecordStored never computes -2, so the next record redraws the line even
  // at the same percent.
  percent_ = -2;
  std::fprintf(stderr, "rwgedcom: %.*s\n", static_cast<int>(line.size()), line.data());
}

void CommandStatus::Tell(const std::vector<std::string>& lines) {
  ended_.insert(ended_.end(), lines.begin(), lines.end());
}

void CommandStatus::RecordStored(Pass pass, int done, int total) {
  if (!progress_on_) return;
  const bool families = pass == Pass::kMarriages || pass == Pass::kExportMarriages;
  const std::string_view name = families ? "families" : "individuals";
  const int percent = total > 0 ? static_cast<int>(100LL * done / total) : -1;
  // With 1000 records, 10 to 19 all give 1%, so only record 10 draws. Without a total the percent
  // stays -1, and after the first draw only multiples of 500 draw.
  if (name == pass_ && percent == percent_ && (total > 0 || done % 500 != 0)) return;
  if (name != pass_) EndProgress();
  pass_ = std::string(name);
  percent_ = percent;
  if (total > 0) {
    std::fprintf(stderr, "\r%s: %d of %d (%d%%)", pass_.c_str(), done, total, percent);
  } else {
    std::fprintf(stderr, "\r%s: %d", pass_.c_str(), done);
  }
  std::fflush(stderr);
  shown_ = true;
}

void CommandStatus::OverLimit(Limit limit, int person) {
  if (limit == Limit::kKeys) Tell(OverLimitText(limit, person));
}

void CommandStatus::MissingTextFile(std::string_view name, std::string_view why) {
  if (std::find(unread_text_files_.begin(), unread_text_files_.end(), name) !=
      unread_text_files_.end()) {
    return;
  }
  unread_text_files_.emplace_back(name);
  Note("message text file " + std::string(name) + " skipped: " + std::string(why));
}

void CommandStatus::TextFileCut(std::string_view name, int64_t copied_bytes) {
  // Unlike unread files, cut ones are counted at each call. The shift rounds down to whole MB:
  // 1572864 bytes are told as 1.
  ++cut_text_files_;
  Note("message text file " + std::string(name) + " cut: only its first " +
       std::to_string(copied_bytes >> 20) + " MB were copied");
}

void CommandStatus::WrongDialect(FileDialect file_is) { Tell(WrongDialectLines(file_is)); }

void CommandStatus::UnfinishedImportUndone() {
  std::fprintf(stderr, "%s\n", UnfinishedImportUndoneText().c_str());
}

void CommandStatus::CannotOpen(std::string_view name, std::string_view why) {
  if (!why.empty()) Note(why);
  Tell(CannotOpenText(name));
}

void CommandStatus::TooFewFileHandles(std::string_view name, std::string_view reason) {
  // Tell only stores, so the reason noted next still appears before these lines.
  Tell(TooFewFileHandlesLines());
  Note(std::string(name) + ": " + std::string(reason));
}

void CommandStatus::GedcomFileEmpty(std::string_view name) { Tell(GedcomFileEmptyText(name)); }

void CommandStatus::CannotLockDatabase(std::string_view name, std::string_view why) {
  Tell(CannotOpenText(name));
  Tell(std::string(why));
}

void CommandStatus::JournalEmptied(std::string_view note) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(note.size()), note.data());
}

void CommandStatus::RunStopped(std::string_view report) { Tell(std::string(report)); }

void CommandStatus::OutOfMemory() { Tell(OutOfMemoryText()); }

void CommandStatus::ImportUndone() { Tell(ImportUndoneText()); }

void CommandStatus::ImportNotUndone(std::string_view error) { Tell(ImportNotUndoneLines(error)); }

}  // namespace rw::cli
