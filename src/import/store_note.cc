#include "import/store_note.h"

#include <optional>
#include <vector>

#include "base/text.h"
#include "host/host_file.h"

namespace rw {
namespace {

void WriteMessageRecord(Conversion& c, ImportPerson& person, std::string_view text, int slot) {
  int number = c.TakeMessageNumber();
  Record<MessageRecord> message = NewRecord<MessageRecord>(number);
  message.SetNum5(MessageRecord::owner, person.number);
  message.SetText(MessageRecord::text, text);
  c.db.messages.Write(number, message);
  person.record.SetNum2(NameRecord::messages, number, slot);
}

// The most of an existing text file an import empties and keeps in its journal.
constexpr size_t kLargestKeptTextFile = 4 << 20;

// Before a text file is created or emptied: what undoing the import needs.
bool KeepForUndo(Conversion& c, const std::string& path, bool existed, std::string& error) {
  c.message_text_dir = DirectoryOf(path);
  Journal& journal = c.db.journal;
  if (!journal.active()) return true;
  // One frame covers every text file of this import's people in the directory.
  if (!journal.NoteTextFileRange(c.message_text_dir, c.people_census, error)) return false;
  if (!existed) return journal.NoteCreatedFile(path, error);
  std::string contents;
  bool more = false;
  if (!ReadWholeFile(path, kLargestKeptTextFile, contents, more, error)) return false;
  if (more) {
    error = "an existing file of more than 4 MB cannot be kept for an undo";
    return false;
  }
  return journal.SaveEmptiedFile(path, contents, error);
}

// Opens the person's text file number `which` and links it from slot 5 + which.
void StartMessageText(Conversion& c, const ImportOptions& options, ImportPerson& person,
                      int which) {
  c.CloseMessageText();
  std::string name = MessageTextFileName(options.message_text_path, which, person.number);
  c.status.MessageTextFileStarted(name);
  std::string error;
  auto keep = [&c](const std::string& path, bool existed, std::string& reason) {
    return KeepForUndo(c, path, existed, reason);
  };
  std::optional<std::string> path = MessageTextFileToCreate(options, name);
  if (!path) error = NoHostPathReason(name);
  if (!path || !c.message_text_out.Create(*path, name, error, keep)) {
    if (c.message_text_out.failure()) c.MessageTextFailed();
    throw ProgramEnd{ExitStatus::kFailed,
                     "Error - cannot create message text file " + name + ": " + error};
  }
  c.message_text_files.push_back(name);
  WriteMessageRecord(c, person, std::string(kTextFileReference) + name, 5 + which);
}

void WriteMessageTextLine(Conversion& c, std::string_view text) {
  if (!c.message_text_out.WriteLine(text)) c.MessageTextFailed();
}

}  // namespace

bool CanChangeMessageTextFiles(const Conversion& c, const ImportOptions& options,
                               std::string& error) {
  // A drive with no directory set: the first create says so, before any change of it.
  std::optional<std::string> first =
      MessageTextFileToCreate(options, MessageTextFileName(options.message_text_path, 1, 1));
  if (!first) return true;
  const std::string dir = DirectoryOf(*first);
  // The working directory is named as it is, not as ".".
  const std::string shown = dir == "." ? AbsolutePath(dir) : dir;
  // A directory that is not there holds nothing to empty; a create there fails.
  if (!IsDirectory(dir)) return true;
  if (!CanChangeDirectory(shown, error)) return false;
  std::vector<std::string> names;
  if (!ListDirectory(dir, names, error)) return false;
  for (const std::string& name : names) {
    if (TextFilePerson(name) < c.people_census) continue;
    const std::string path = dir + "/" + name;
    if (KindOfPath(path) == PathKind::kRegular &&
        !CanChangeFile(path, /*follow_symlink=*/false, error)) {
      return false;
    }
  }
  return true;
}

std::string ShortenedNoteText(std::string_view line) {
  std::string text(Columns(line, 8, 87));
  for (;;) {
    text.resize(TrimRight(text).size());
    if (text.size() <= 78) break;
    size_t blank = text.find(' ');
    if (blank == std::string::npos) break;
    text.erase(blank, 1);
  }
  return text;
}

std::string AsNoteText(std::string_view text) {
  if (!text.starts_with(kTextFileReference)) return std::string(text);
  std::string kept(text);
  // Room for the blank: a blank inside goes first, as the shortening takes them.
  if (kept.size() >= kNoteLineWidth) {
    size_t blank = kept.find(' ');
    if (blank != std::string::npos) kept.erase(blank, 1);
  }
  return " " + kept;
}

std::string MessageTextFileName(const std::string& path, int which, int person) {
  return path + (which == 1 ? "F1N" : "F2N") + std::to_string(person) + ".TXT";
}

void StoreNote(Conversion& c, const ImportOptions& options, ImportPerson& person,
               std::string_view line) {
  StoreNoteText(c, options, person, ShortenedNoteText(line), line.starts_with("1 NOTE"));
}

void StoreNoteText(Conversion& c, const ImportOptions& options, ImportPerson& person,
                   std::string_view text, bool starts_note) {
  int& note_count = person.note_count;
  ++note_count;
  if (note_count <= 5) {
    // Most text is stored as it stands: only one that reads as a reference is changed.
    if (text.starts_with(kTextFileReference)) {
      WriteMessageRecord(c, person, AsNoteText(text), note_count);
    } else {
      WriteMessageRecord(c, person, text, note_count);
    }
    return;
  }
  if (note_count == 6) StartMessageText(c, options, person, 1);
  if (note_count == 26) StartMessageText(c, options, person, 2);
  if (starts_note && note_count != 25) {
    WriteMessageTextLine(c, "  ");
    ++note_count;
  }
  WriteMessageTextLine(c, text);
}

}  // namespace rw
