/*
 * Runs the four record files as one database, so a caller stores, syncs or closes them together
 * and gets a single failure to report. For an import it ties them to the journal: BeginImport
 * hangs a hook on each file, and a rewrite of an old record first passes through Flush and
 * Journal::SaveRecord. BeginImport must therefore run before the import's first rewrite. The
 * remaining functions turn a typed path into a location and decide, by file identity or by name,
 * whether a path belongs to the database.
 */
#include "db/database.h"

#include <optional>

#include "base/text.h"
#include "host/database_lock.h"
#include "host/files.h"
#include "host/host_file.h"
#include "host/program_end.h"

namespace rw {

namespace {

// Does step for each of the four files; the first failure ends the program
// once every file has had its turn.
template <typename Step>
void EachFile(Database& db, Step step) {
  std::optional<ProgramEnd> failed;
  for (RecordFile* file : db.files()) {
    try {
      step(*file);
    } catch (const ProgramEnd& end) {
      // Later failures are dropped, so the report names the first one; an exception of another
      // type leaves the loop at once.
      if (!failed) failed = end;
    }
  }
  if (failed) throw *failed;
}

}  // namespace

void Database::Flush() {
  EachFile(*this, [](RecordFile& file) { file.Flush(); });
}

void Database::StartStoring() {
  for (RecordFile* file : files()) file->StartStoring();
}

void Database::FlushAndRelease() {
  EachFile(*this, [](RecordFile& file) { file.FlushAndRelease(); });
}

void Database::Close() {
  EachFile(*this, [](RecordFile& file) { file.Close(); });
}

void Database::Discard() {
  for (RecordFile* file : files()) file->Discard();
}

bool Database::Sync(std::string& error) {
  for (RecordFile* file : files()) {
    if (!file->Sync(error)) {
      error = file->name() + ": " + error;
      return false;
    }
  }
  return true;
}

// The journal begins first because it records which files are absent, which creating them would
// hide. A failure after that leaves the journal in place, so Journal::Undo can still remove the
// files created so far.
bool Database::BeginImport(const std::string& dir, std::string& error) {
  if (!journal.Begin(dir, error)) return false;
  // A file created here stays empty until the journal holds its identity;
  // an undo removes an empty one it has none for.
  std::vector<DatabaseFile> created;
  // The index serves both files() and DatabaseFile, so the two orders must stay the same.
  for (int i = 0; i < 4; ++i) {
    RecordFile& file = *files()[static_cast<size_t>(i)];
    if (!file.CreateIfAbsent(error)) {
      error = file.name() + ": " + error;
      return false;
    }
    auto which = static_cast<DatabaseFile>(i);
    if (journal.OriginalSize(which) < 0) created.push_back(which);
  }
  if (!journal.NoteCreatedRecordFiles(created, error)) return false;
  for (int i = 0; i < 4; ++i) {
    RecordFile& file = *files()[static_cast<size_t>(i)];
    auto which = static_cast<DatabaseFile>(i);
    // The hook keeps this and a reference to the member file, so the Database must not move while
    // it is set.
    file.set_before_rewrite([this, &file, which](int64_t offset) {
      // With an original size of 1200, a rewrite at 1200 returns here and one at 1100 is
      // journaled. A file absent at the start has size -1, so no offset in it is saved.
      if (offset >= journal.OriginalSize(which)) return;  // a record of this import
      // The new records an old one is about to point to are stored first.
      Flush();
      std::string reason;
      // SaveRecord reads the old bytes from the disk, so this must come before the rewrite; an
      // offset saved earlier is not saved again.
      if (!journal.SaveRecord(which, offset, file.record_length(), reason)) {
        throw ProgramEnd{ExitStatus::kFailed,
                         "Error writing the import journal " + journal.path() + ": " + reason};
      }
    });
  }
  return true;
}

DatabaseLocation LocateDatabase(const std::string& dos_path) {
  DatabaseLocation location;
  location.prefix = dos_path;
  if (dos_path.empty()) return location;
  std::optional<std::string> dir = HostPath(dos_path);
  location.known = dir.has_value();
  if (dir) {
    location.dir = *dir;
  } else {
    // dir stays empty here, which otherwise means the working directory, so callers must check
    // known first.
    location.unknown_reason = NoHostPathReason(dos_path);
  }
  return location;
}

DatabaseLocation DatabaseInDirectory(const std::string& host_dir) {
  DatabaseLocation location;
  // "data" becomes "data/", while "data/" and "" stay as they are.
  location.prefix = host_dir.empty() || host_dir.ends_with('/') ? host_dir : host_dir + "/";
  location.dir = location.prefix;
  return location;
}

bool CanChangeDatabase(const std::string& dir, std::string& error) {
  if (!CanChangeDirectory(dir, error)) return false;
  for (const char* name :
       {NameRecord::kFileName, MarriageRecord::kFileName, MessageRecord::kFileName,
        LocationRecord::kFileName, AlphaRecord::kFileName}) {
    if (!CanChangeFile(DatabaseFilePath(dir, name), /*follow_symlink=*/true, error)) return false;
  }
  return true;
}

namespace {

constexpr const char* kDatabaseFileNames[] = {NameRecord::kFileName,    MarriageRecord::kFileName,
                                              MessageRecord::kFileName, LocationRecord::kFileName,
                                              AlphaRecord::kFileName,   Journal::kFileName,
                                              DatabaseLock::kFileName};

}  // namespace

std::vector<std::string> DatabaseFilesIn(const std::string& dir) {
  std::vector<std::string> files;
  for (const char* name : kDatabaseFileNames) {
    std::string path = DatabaseFilePath(dir, name);
    if (KindOfPath(path) != PathKind::kAbsent) files.push_back(std::move(path));
  }
  return files;
}

bool IsOneOfFiles(const std::vector<std::string>& files, const std::string& host_path) {
  // A path that matches nothing in any letter case is compared as given.
  const std::string existing = FindExisting(host_path).value_or(host_path);
  for (const std::string& file : files) {
    if (SameFile(existing, file)) return true;
  }
  return false;
}

bool IsDatabaseFile(const std::string& dir, const std::string& host_path) {
  return IsOneOfFiles(DatabaseFilesIn(dir), host_path);
}

bool BelongsToDatabase(const std::string& dir, const std::string& host_path) {
  if (IsDatabaseFile(dir, host_path)) return true;
  // From here on the file may not exist, so its directory and its name decide.
  if (!SameFile(DirectoryOf(host_path), dir.empty() ? "." : dir)) return false;
  const std::string name = Capitals(FileNameOf(host_path));
  for (const char* file : kDatabaseFileNames) {
    if (name == Capitals(file)) return true;
  }
  // Wider than TextFilePerson: F1NOTES.TXT matches here but has no person number there.
  return (name.starts_with("F1N") || name.starts_with("F2N")) && name.ends_with(".TXT");
}

// Gives the number in a name such as F1N123.TXT (123), or 0 for any other name; capitals are
// required. The journal's undo picks the text files to remove by this number, so accepting more
// names would delete more files.
int TextFilePerson(std::string_view name) {
  if (name.size() < 8 || (name.substr(0, 3) != "F1N" && name.substr(0, 3) != "F2N") ||
      name.substr(name.size() - 4) != ".TXT") {
    return 0;
  }
  std::string_view digits = name.substr(3, name.size() - 7);
  // Five digits at most keep n within 99999, so it cannot overflow.
  if (digits.empty() || digits.size() > 5) return 0;
  int n = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return 0;
    n = n * 10 + (ch - '0');
  }
  return n;
}

}  // namespace rw
