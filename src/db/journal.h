// The rollback journal of an import, RWGEDCOM.JNL in the database directory:
// what is needed to put the database and its message text files back as
// they were before the import began, and what tells that database from
// every other, so that the journal is never applied to files it was not
// written for.
//
// Layout: the 8 bytes "RWJNL2" CR LF, then frames, each
//   kind(1) length(4) head check(4) payload(length) check(4)
// with the numbers little-endian, the head check the CRC-32 of kind and
// length, and the check the CRC-32 of everything before it in the frame.
// The first frame is the header:
//   'H' the identity (device and inode, 8 bytes each) of the database
//       directory, then for each of FAMLFILE.DT4, MARRFILE.DT4, MESSFILE.DT4,
//       LOCATEFL.DT4 and alphfile.DT4 its size (8 bytes, -1 for a file that
//       is absent) and identity, then the alpha file's bytes (it is rebuilt
//       whole at the end of an import).
// Each later frame covers one change, written and synced before it is made:
//   'F' a record file absent at the start, just created: file(1) identity(16)
//   'R' a stored record about to be rewritten: file(1) offset(8) original bytes
//   'E' a file about to be emptied: place, name length(4), name, its bytes
//   'C' a file about to be created: place, name
//   'P' the message text files of persons from a number on, in one
//       directory, that an import may create: place, the first number(4),
//       and the names of such files already there, each ended by NUL (one
//       frame, so that creating each file costs no sync of its own)
// A place is a directory: 'D' for one within the database directory, its
// path relative to it (so a directory moved whole keeps its journal), or
// 'A' for one elsewhere, its absolute path; then its length(4), the path and
// the directory's identity.
//
// Records appended by the import are never copied: cutting the files back to
// their sizes undoes them. A frame cut short at the end of the journal (or a
// tail of NUL bytes, never written to the disk) is a tear: its change was
// never made, and a journal torn in its header covers no change at all. Any
// other frame that fails its check is damage, and a damaged journal is never
// applied.
//
// An earlier version wrote "RWJNL1" journals: frames without a head check,
// a header of sizes alone and absolute paths. Such a journal says nothing of
// its database, so it is applied only on the user's word.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "host/host_file.h"

namespace rw {

enum class DatabaseFile { kNames = 0, kMarriages = 1, kMessages = 2, kLocations = 3 };

class Journal {
 public:
  static constexpr const char* kFileName = "RWGEDCOM.JNL";

  Journal() = default;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  // Closes the journal but leaves it in place: the next run undoes the import.
  ~Journal() = default;

  // Writes the header for the database in dir (a host path, "" for the
  // working directory), syncs it and the directory. Fails when a journal is
  // already there, in any letter case (recover it first).
  bool Begin(const std::string& dir, std::string& error);
  bool active() const { return file_.is_open(); }
  // The host path of the journal begun.
  const std::string& path() const { return path_; }
  // The size a record file had at Begin; -1 when it was absent.
  int64_t OriginalSize(DatabaseFile file) const { return sizes_[static_cast<int>(file)]; }

  // After record files that were absent at Begin have been created: keeps
  // their identities, so that an undo removes those files and no others
  // (one that is still empty goes anyway), in one write and one sync.
  bool NoteCreatedRecordFiles(const std::vector<DatabaseFile>& files, std::string& error);
  // Before the record at offset (length bytes) of a file is rewritten in
  // place: keeps its stored bytes, read from the file itself. Records past the
  // size the file had at Begin, and ones kept already, need nothing.
  bool SaveRecord(DatabaseFile file, int64_t offset, int length, std::string& error);
  // Before an existing file (a host path) is emptied: keeps its contents.
  bool SaveEmptiedFile(const std::string& path, std::string_view contents, std::string& error);
  // Before a file that is not there (a host path) is created; nothing when
  // a text file range covers it.
  bool NoteCreatedFile(const std::string& path, std::string& error);
  // Before the first message text file of the import is created in dir: the
  // files F1N<n>.TXT and F2N<n>.TXT with n from first_person on that are not
  // there now are the import's, and an undo removes them.
  bool NoteTextFileRange(const std::string& dir, int first_person, std::string& error);
  bool CoversCreatedFile(const std::string& path) const;

  // Puts everything back, syncs it and removes the journal.
  bool Undo(std::string& error);
  // The import is complete, and the caller has synced every changed file and
  // the directory: removes the journal and syncs the directory. A journal
  // that cannot be removed is emptied instead (an empty journal covers no
  // change), and note() says so. When it can be neither, error says why and
  // the journal stays active, for the caller to undo the import.
  bool Commit(std::string& error);
  // What a Commit that succeeded had to tell; empty when nothing.
  const std::string& note() const { return note_; }

 private:
  // Where a directory lies: within the database directory or elsewhere.
  std::string PlaceOf(const std::string& dir);
  // The absolute form of a directory as the journal names it ("" is the
  // working directory), worked out once for each name: the text files of an
  // import all lie in one directory, and each is checked against it.
  const std::string& AbsoluteDir(const std::string& dir) const;
  bool Append(char kind, std::string_view payload, std::string& error);
  // The frames (kind, payload) in one write, then one sync.
  bool AppendAll(const std::vector<std::pair<char, std::string>>& frames, std::string& error);

  std::string dir_;
  std::string path_;
  std::string note_;
  FileIdentity folder_;
  HostFile file_;
  int64_t end_ = 0;  // bytes of the journal written
  int64_t sizes_[4] = {-1, -1, -1, -1};
  std::set<std::pair<int, int64_t>> saved_;    // (file, offset) of records kept
  std::map<std::string, int> ranges_;          // text file ranges: directory to first person
  std::map<std::string, std::string> places_;  // absolute directory to its place, encoded
  mutable std::map<std::string, std::string> absolute_dirs_;  // directory as named to absolute
};

enum class RecoveryResult {
  kNoJournal,   // nothing to do
  kUndone,      // an unfinished import was undone
  kDiscarded,   // a journal torn in its header: nothing had changed; it is removed
  kMismatch,    // the journal is not known to belong to this database: nothing changed
  kDamaged,     // the journal fails its checks: nothing changed
  kCannotUndo,  // a journal is there but the database cannot be written: nothing changed
  kFailed,      // undoing failed part way (error says why); the journal stays for another try
};

// Whether a journal is applied only when it matches its database, or also
// on the user's word when it does not (or does not say).
enum class JournalTrust { kIfItMatches, kOnTheUsersWord };

// On opening the database in dir: undoes an unfinished import, if any.
// error says why for every result but the first three.
RecoveryResult RecoverJournal(const std::string& dir, JournalTrust trust, std::string& error);
RecoveryResult RecoverJournal(const std::string& dir, std::string& error);

// What a journal in dir is, found without changing anything.
enum class JournalState {
  kNone,        // no journal
  kUnfinished,  // an unfinished import, which the next run undoes
  kTorn,        // torn in its header: it covers no change
  kMismatch,    // not known to belong to this database
  kDamaged,     // it fails its checks
};
struct JournalInspection {
  JournalState state = JournalState::kNone;
  std::string path;    // the journal's host path, when there is one
  std::string detail;  // for a mismatch or damage: what is wrong
};
JournalInspection InspectJournal(const std::string& dir);

// The host path of a database file in dir: the file found in any letter
// case, else the name as written.
std::string DatabaseFilePath(const std::string& dir, std::string_view name);

}  // namespace rw
