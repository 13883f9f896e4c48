#include "convert/open_files.h"

#include <algorithm>
#include <cstdint>

#include "base/text.h"
#include "convert/stop_path.h"
#include "db/journal.h"
#include "host/host_file.h"
#include "import/gedcom_lines.h"
#include "import/store_note.h"

namespace rw {
namespace {

// An export may write over a file this size or smaller without asking.
constexpr int64_t kLargestUnaskedOverwrite = 10;
// An import refuses a GEDCOM file smaller than this.
constexpr int64_t kSmallestImport = 20;

// The report as the old program words it, with why (the file and the
// system's reason).
[[noreturn]] void CannotOpen(Conversion& c, Console& console, const std::string& name,
                             const std::string& why) {
  c.status.CannotOpen(name, why);
  StopPath(console);
}

// The open-files limit, as the old program reported any failure of the
// later files; which file failed, and why, with it.
[[noreturn]] void FilesReport(Conversion& c, Console& console, const std::string& name,
                              const std::string& reason) {
  c.status.TooFewFileHandles(name, reason);
  StopPath(console);
}

// Whether a GEDCOM name is one of the files of the database (in any letter
// case or by any path, there or not).
bool NamesDatabaseFile(const Conversion& c, const std::string& name) {
  std::optional<std::string> path = HostPath(name);
  if (!path || !c.db.location.known) return false;
  return BelongsToDatabase(c.db.location.dir, *path);
}

// Whether host_path names, in any letter case, a file that a "$$" line of
// the open message file refers to, there or not.
bool NamesReferencedTextFile(Conversion& c, const std::string& host_path) {
  RecordFileOf<MessageRecord>& messages = c.db.messages;
  if (!messages.is_open()) return false;
  const std::string wanted = Capitals(FileNameOf(host_path));
  const int64_t census = std::min<int64_t>(messages.Census(), kMaxRecordNumber + 1);
  for (int k = 1; k < census; ++k) {
    const Record<MessageRecord> message = messages.Read(k);
    std::string_view text = message.Text(MessageRecord::text);
    if (!text.starts_with("$$")) continue;
    const std::string name(TrimRight(text.substr(2)));
    for (const std::string& path : MessageTextCandidates(c, name)) {
      // The names first: a directory is looked at only for a name that matches.
      if (Capitals(FileNameOf(path)) == wanted && NamesOneFile(path, host_path)) {
        return true;
      }
    }
  }
  return false;
}

// Whether host_path names a message text file this import may create.
bool NamesNewTextFile(const Conversion& c, const ImportOptions* options,
                      const std::string& host_path) {
  if (options == nullptr || c.direction != Direction::kImport) return false;
  std::optional<std::string> first =
      MessageTextFileToCreate(*options, MessageTextFileName(options->message_text_path, 1, 1));
  if (!first || !SameFile(DirectoryOf(*first), DirectoryOf(host_path))) return false;
  const std::string name = Capitals(FileNameOf(host_path));
  return (name.starts_with("F1N") || name.starts_with("F2N")) && name.ends_with(".TXT");
}

// False when the user would not have an existing file written over.
bool OpenGedcomForExport(Conversion& c, Console& console, const OverwriteQuestion& write_over) {
  console.WriteLine();
  console.WriteLine("OPENING " + c.gedcom_name);
  std::string error;
  int64_t size = 0;
  // Nothing is created here: the new file replaces the old one once it is complete.
  std::optional<std::string> path =
      c.exact_output_name ? std::optional<std::string>(c.gedcom_name) : HostPath(c.gedcom_name);
  if (!path)
    CannotOpen(c, console, c.gedcom_name, c.gedcom_name + ": " + NoHostPathReason(c.gedcom_name));
  std::string existing = c.exact_output_name ? *path : FindExisting(*path).value_or(*path);
  PathKind kind = KindOfPath(existing);
  if (kind == PathKind::kDirectory)
    CannotOpen(c, console, c.gedcom_name, c.gedcom_name + ": it is a directory");
  if (kind != PathKind::kAbsent) {
    HostFile probe;
    if (!probe.Open(existing, HostFile::Mode::kRead, error) || !probe.Size(size, error)) {
      CannotOpen(c, console, c.gedcom_name, error);
    }
  }
  if (size > kLargestUnaskedOverwrite && write_over && !write_over(c.gedcom_name)) return false;
  bool created = c.exact_output_name ? c.gedcom_out.CreateAt(*path, error)
                                     : c.gedcom_out.Create(c.gedcom_name, error);
  if (!created) CannotOpen(c, console, c.gedcom_name, c.gedcom_name + ": " + error);
  return true;
}

// A file that an import would read (it opens, and it is not too small to
// be one) but that does not begin with a GEDCOM header is refused before the
// database is touched. Any other failure is for the opening to report.
void RefuseOtherFiles(Conversion& c, Console& console) {
  TextReader in;
  std::string error, first_line;
  int64_t size = 0;
  if (!in.Open(c.gedcom_name, error) || !in.Size(size, error) || size < kSmallestImport) {
    return;
  }
  in.set_max_line(64);
  if (!in.ReadLine(first_line) && !in.error().empty()) return;
  if (IsHeaderLine(first_line)) return;
  console.WriteLine();
  throw ProgramEnd{ExitStatus::kFailed,
                   c.gedcom_name + " is not a GEDCOM file (it does not begin with 0 HEAD)"};
}

void OpenGedcomForImport(Conversion& c, Console& console) {
  console.WriteLine();
  console.WriteLine("OPENING " + c.gedcom_name);
  std::string error;
  int64_t size = 0;
  if (!c.gedcom_in.Open(c.gedcom_name, error) || !c.gedcom_in.Size(size, error)) {
    CannotOpen(c, console, c.gedcom_name, c.gedcom_name + ": " + error);
  }
  if (size < kSmallestImport) {
    c.status.GedcomFileEmpty(c.gedcom_name);
    StopPath(console);
  }
}

// The export only reads the database. Nothing is created here: an import
// creates the files that are missing once it begins.
bool OpenDatabaseFile(Conversion& c, Console& console, RecordFile& file, const char* name,
                      std::string& error) {
  const DatabaseLocation& location = c.db.location;
  std::string full_name = location.Shown(name);
  console.WriteLine("OPENING " + full_name);
  if (!location.known) {
    error = location.unknown_reason;
    return false;
  }
  return file.OpenExisting(full_name, location.FilePath(name), c.direction == Direction::kImport,
                           error);
}

// unlocked: for an import, why the run has no lock ("" when it has).
void OpenDatabaseFiles(Conversion& c, Console& console, const std::string& unlocked) {
  console.WriteLine();
  std::string error;
  const std::string names = c.db.location.Shown(NameRecord::kFileName);
  if (!OpenDatabaseFile(c, console, c.db.names, NameRecord::kFileName, error)) {
    CannotOpen(c, console, names, names + ": " + error);
  }
  if (!unlocked.empty()) {
    // An import keeps its undo record beside the files, so it needs the directory.
    c.status.CannotLockDatabase(names, unlocked);
    StopPath(console);
  }
  // The name file opened, so a failure on the others is taken for the
  // system's limit on open files.
  for (size_t i = 1; i < 4; ++i) {
    const char* name = kRecordFileNames[i];
    if (!OpenDatabaseFile(c, console, *c.db.files()[i], name, error)) {
      FilesReport(c, console, c.db.location.Shown(name), error);
    }
  }
}

bool AnyRecordFileThere(const Conversion& c) {
  for (const char* name : kRecordFileNames) {
    if (KindOfPath(c.db.location.FilePath(name)) != PathKind::kAbsent) return true;
  }
  return false;
}

[[noreturn]] void NoDatabase(Conversion& c, Console& console) {
  console.WriteLine();
  const std::string& prefix = c.db.location.prefix;
  throw ProgramEnd{ExitStatus::kFailed,
                   "No Rootwell database in " +
                       (prefix.empty() ? std::string("the current directory") : prefix)};
}

[[noreturn]] void InUse(Console& console) {
  console.WriteLine();
  throw ProgramEnd{ExitStatus::kFailed, "The database is in use by another run - try again later."};
}

// Undoes an import that was stopped by a kill or a crash.
void RecoverDatabase(Conversion& c, Console& console) {
  std::string error;
  const std::string journal = c.db.location.FilePath(Journal::kFileName);
  RecoveryResult result = RecoverJournal(c.db.location.dir, error);
  std::string line = RecoveryLine(result, journal, error);
  if (line.empty()) return;
  if (result != RecoveryResult::kUndone) {
    console.WriteLine();
    throw ProgramEnd{ExitStatus::kFailed, line};
  }
  c.status.UnfinishedImportUndone();
}

bool JournalThere(const Conversion& c) {
  return KindOfPath(c.db.location.FilePath(Journal::kFileName)) != PathKind::kAbsent;
}

// A run without the lock it needs changes nothing: an unfinished import may
// be another run's, still going.
[[noreturn]] void CannotLock(Conversion& c, Console& console, const std::string& error) {
  console.WriteLine();
  if (JournalThere(c)) {
    throw ProgramEnd{ExitStatus::kFailed, "An unfinished import cannot be undone here (" + error +
                                              ") - nothing was changed."};
  }
  throw ProgramEnd{ExitStatus::kFailed,
                   "The database cannot be locked (" + error + ") - nothing was changed."};
}

// Takes the run's lock and puts right what an unfinished import left; the
// undo only ever runs under the exclusive lock. An export needs the lock
// alone to undo, then reads under a shared one. Returns, for an import, why
// it has no lock ("" when it has).
std::string SecureDatabase(Conversion& c, Console& console) {
  std::string error;
  if (c.direction == Direction::kExport) {
    const bool journal_there = JournalThere(c);
    if (!journal_there && !AnyRecordFileThere(c)) NoDatabase(c, console);
    if (journal_there) {
      switch (c.lock.Acquire(c.db.location.dir, LockMode::kExclusive, error)) {
        case LockResult::kBusy: InUse(console);
        case LockResult::kCannotCreate:
        case LockResult::kRefused: CannotLock(c, console, error);
        case LockResult::kAcquired: break;
      }
      RecoverDatabase(c, console);
      if (!AnyRecordFileThere(c)) NoDatabase(c, console);
    }
    switch (c.lock.Acquire(c.db.location.dir, LockMode::kShared, error)) {
      case LockResult::kBusy: InUse(console);
      case LockResult::kRefused: CannotLock(c, console, error);
      case LockResult::kCannotCreate:
        // No lock file can be made (read-only media): no import can have
        // begun here unless a journal says so.
        if (JournalThere(c)) CannotLock(c, console, error);
        console.Note("The database is read without a lock (" + error + ").");
        break;
      case LockResult::kAcquired: break;
    }
    return "";
  }
  switch (c.lock.Acquire(c.db.location.dir, LockMode::kExclusive, error)) {
    case LockResult::kBusy: InUse(console);
    case LockResult::kCannotCreate: return "The database directory cannot be written: " + error;
    case LockResult::kRefused: return "The database cannot be locked: " + error;
    case LockResult::kAcquired: break;
  }
  RecoverDatabase(c, console);
  return "";
}

}  // namespace

std::string RecoveryLine(RecoveryResult result, const std::string& journal,
                         const std::string& error) {
  switch (result) {
    case RecoveryResult::kNoJournal:
    case RecoveryResult::kDiscarded:  // torn before anything changed
      return "";
    case RecoveryResult::kUndone: return UnfinishedImportUndoneText();
    case RecoveryResult::kMismatch:
      return "The import journal " + journal + " does not match this database: " + error +
             ". Nothing was changed; \"rwgedcom recover --db DIR --force\" applies it all the "
             "same.";
    case RecoveryResult::kDamaged:
      return "The import journal " + journal + " is damaged: " + error +
             ". Nothing was changed; put the database back from a backup, then remove the "
             "journal.";
    case RecoveryResult::kCannotUndo:
      return "An unfinished import cannot be undone here (" + error + ") - nothing was changed.";
    case RecoveryResult::kFailed:
      return "Undoing an unfinished import stopped (" + error + ") - the journal " + journal +
             " is kept, and the next run finishes the undo.";
  }
  return "";
}

bool IsDatabaseFileName(const Conversion& c, const std::string& name) {
  return NamesDatabaseFile(c, name);
}

std::string ProtectedOutputReason(Conversion& c, const std::string& host_path,
                                  const ImportOptions* import_options) {
  if (!c.db.location.known) return "";
  if (BelongsToDatabase(c.db.location.dir, host_path)) return "a database file";
  if (NamesReferencedTextFile(c, host_path) || NamesNewTextFile(c, import_options, host_path)) {
    return "a message text file of the database";
  }
  return "";
}

std::string NormaliseMessageTextPath(std::string_view path) {
  std::string result(path);
  if (result.size() == 1) result += ':';
  if (result.size() > 2 && result.back() != '\\') result += '\\';
  return result;
}

bool OpenNamedFiles(Conversion& c, Console& console, const OverwriteQuestion& write_over) {
  if (c.direction == Direction::kImport) RefuseOtherFiles(c, console);
  // A drive with no directory set: the opening below reports it.
  std::string unlocked = c.db.location.known ? SecureDatabase(c, console) : "";
  if (c.direction == Direction::kExport) {
    if (!OpenGedcomForExport(c, console, write_over)) return false;
  } else {
    OpenGedcomForImport(c, console);
  }
  OpenDatabaseFiles(c, console, unlocked);
  if (c.direction == Direction::kExport) {
    std::string reason = ProtectedOutputReason(c, c.gedcom_out.target());
    if (!reason.empty()) {
      console.WriteLine();
      throw ProgramEnd{ExitStatus::kFailed,
                       c.gedcom_name + " is " + reason + " - nothing was written."};
    }
  }
  return true;
}

}  // namespace rw
