#include "run/conversion.h"

#include <optional>

namespace rw {

bool IsRelativeDosName(std::string_view name) {
  if (name.empty() || name[0] == '\\') return false;
  return name.size() < 2 || name[1] != ':';
}

std::vector<std::string> MessageTextCandidates(const Conversion& c, const std::string& name) {
  if (!IsRelativeDosName(name) || c.db.path.empty()) return {name};
  return {c.db.path + name, name};
}

std::string MessageTextFileToCreate(const ImportOptions& options, const std::string& name) {
  return IsRelativeDosName(name) ? options.message_text_base + name : name;
}

void Conversion::CloseMessageText() {
  std::string error;
  if (!message_text_out.Close(error)) {
    throw ProgramEnd{1, "Error writing message text file " + message_text_out_name + ": " + error};
  }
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
  if (!db.journal.active()) return;
  db.Flush();
  std::string error;
  if (!db.Sync(error)) throw ProgramEnd{1, "Error writing " + error};
  // The text files of the import, and their directory, in one call.
  if (!message_text_dir.empty() && !SyncFileSystemOf(message_text_dir, error)) {
    throw ProgramEnd{1, "Error writing message text directory " + message_text_dir + ": " + error};
  }
  if (!SyncDirectory(db_dir.empty() ? "." : db_dir, error) || !db.journal.Commit(error)) {
    throw ProgramEnd{1, "Error ending the import journal: " + error};
  }
  if (!db.journal.note().empty()) status.JournalEmptied(db.journal.note());
}

bool Conversion::AbandonRun(std::string& error) {
  std::string ignored;
  message_text_out.Close(ignored);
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
