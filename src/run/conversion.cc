#include "run/conversion.h"

#include <optional>

namespace rw {

bool IsRelativeDosName(std::string_view name) {
  if (name.empty() || name[0] == '\\') return false;
  return name.size() < 2 || name[1] != ':';
}

namespace {

// A relative host path put in a host directory ("" is the working directory).
std::string InDirectory(const std::string& dir, const std::string& path) {
  if (dir.empty()) return path;
  return dir + (dir.ends_with('/') ? "" : "/") + path;
}

}  // namespace

std::vector<std::string> MessageTextCandidates(const Conversion& c, const std::string& name) {
  std::optional<std::string> path = HostPath(name);
  if (!path) return {};
  const DatabaseLocation& location = c.db.location;
  if (!IsRelativeDosName(name) || location.prefix.empty()) return {*path};
  return {InDirectory(location.dir, *path), *path};
}

std::optional<std::string> MessageTextFileToCreate(const ImportOptions& options,
                                                   const std::string& name) {
  std::optional<std::string> path = HostPath(name);
  if (!path || !IsRelativeDosName(name)) return path;
  return InDirectory(options.message_text_base, *path);
}

void Conversion::CloseMessageText() {
  if (!message_text_out.Close()) MessageTextFailed();
}

void Conversion::MessageTextsWritten() {
  CloseMessageText();
  // The later passes append no message, and read none.
  db.messages.StartStoring();
  if (!message_text_dir.empty()) message_text_out.SyncFileSystemOf(message_text_dir);
}

void Conversion::RecordsStored() {
  db.Flush();
  // Where the text files share the database's file system (as they mostly
  // do), this writes out the record files too; a failure is told at the
  // commit, after the record files' own syncs have named their file.
  if (!message_text_dir.empty()) message_text_out.SyncFileSystemOf(message_text_dir);
  // Given back while the disk writes, rather than at the end.
  db.FlushAndRelease();
}

namespace {

[[noreturn]] void TextDirectoryFailed(const std::string& dir, const std::string& reason) {
  throw ProgramEnd{ExitStatus::kFailed,
                   "Error writing message text directory " + dir + ": " + reason};
}

}  // namespace

void Conversion::MessageTextFailed() const {
  const std::optional<TextFileQueue::Failure>& failed = message_text_out.failure();
  if (!failed) throw ProgramEnd{ExitStatus::kFailed, "Error writing message text file"};
  if (failed->at_sync) TextDirectoryFailed(failed->name, failed->reason);
  throw ProgramEnd{ExitStatus::kFailed,
                   (failed->at_create ? "Error - cannot create message text file "
                                      : "Error writing message text file ") +
                       failed->name + ": " + failed->reason};
}

void Conversion::CloseFiles() {
  std::optional<ProgramEnd> failed;
  auto keep_first = [&failed](const ProgramEnd& end) {
    if (!failed) failed = end;
  };
  try {
    CloseMessageText();
  } catch (const ProgramEnd& end) {
    keep_first(end);
  }
  message_text_in.Close();
  try {
    db.Close();
  } catch (const ProgramEnd& end) {
    keep_first(end);
  }
  gedcom_in.Close();
  gedcom_out.Abandon();
  if (failed) throw *failed;
  lock.ReleaseAndRemove();
}

void Conversion::CommitImport() {
  if (!message_text_out.Finish()) MessageTextFailed();
  if (!db.journal.active()) return;
  db.Flush();
  // The text files of the import, and their directory, in one call made
  // first: where they share the database's file system it writes the record
  // files too, in the same go, and the syncs of those that follow find
  // nothing left to write. Its failure is told after theirs, as the file
  // named is the more precise.
  std::string text_error;
  const bool texts_synced =
      message_text_dir.empty() || SyncFileSystemOf(message_text_dir, text_error);
  std::string error;
  if (!db.Sync(error)) throw ProgramEnd{ExitStatus::kFailed, "Error writing " + error};
  if (!texts_synced) TextDirectoryFailed(message_text_dir, text_error);
  if (!SyncDirectory(db.location.dir.empty() ? "." : db.location.dir, error) ||
      !db.journal.Commit(error)) {
    throw ProgramEnd{ExitStatus::kFailed,
                     "Error ending the import journal " + db.journal.path() + ": " + error};
  }
  if (!db.journal.note().empty()) status.JournalEmptied(db.journal.note());
}

bool Conversion::AbandonRun(std::string& error) {
  // Nothing more of the text files is written before the undo looks at them.
  message_text_out.Cancel();
  message_text_in.Close();
  db.Discard();
  gedcom_in.Close();
  gedcom_out.Abandon();
  bool undone = !db.journal.active() || db.journal.Undo(error);
  if (undone) {
    lock.ReleaseAndRemove();
  } else {
    lock.Release();
  }
  return undone;
}

}  // namespace rw
