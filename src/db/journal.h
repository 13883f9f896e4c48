// The rollback journal of an import, RWGEDCOM.JNL in the database directory:
// what is needed to put the database and its message text files back as
// they were before the import began.
//
// Layout: the 8 bytes "RWJNL1" CR LF, then frames, each
//   kind(1) length(4) payload(length) check(4)
// with the numbers little-endian and check the CRC-32 of kind, length and
// payload. The first frame is the header:
//   'H' the sizes (8 bytes each, -1 for a file that is absent) of FAMLFILE.DT4,
//       MARRFILE.DT4, MESSFILE.DT4, LOCATEFL.DT4 and alphfile.DT4, then the
//       alpha file's bytes (it is rebuilt whole at the end of an import).
// Each later frame covers one change, written and synced before it is made:
//   'R' a stored record about to be rewritten: file(1) offset(8) original bytes
//   'E' a file about to be emptied: path length(4) path, its original bytes
//   'C' a file about to be created: its path
//   'P' the message text files of persons from a number on, in one directory,
//       that an import may create: the first number, the directory and the
//       names of such files already there (one frame, so that creating each
//       file costs no sync of its own)
// Records appended by the import are never copied: cutting the files back to
// their sizes undoes them. A torn or damaged last frame is left out (its
// change was never made); a torn header means nothing changed at all.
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
  // already there (recover it first).
  bool Begin(const std::string& dir, std::string& error);
  bool active() const { return file_.is_open(); }
  // The size a record file had at Begin; -1 when it was absent.
  int64_t OriginalSize(DatabaseFile file) const { return sizes_[static_cast<int>(file)]; }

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
  // the directory: removes the journal and syncs the directory.
  bool Commit(std::string& error);

 private:
  bool Append(char kind, std::string_view payload, std::string& error);

  std::string dir_;
  HostFile file_;
  int64_t end_ = 0;  // bytes of the journal written
  int64_t sizes_[4] = {-1, -1, -1, -1};
  std::set<std::pair<int, int64_t>> saved_;  // (file, offset) of records kept
  std::map<std::string, int> ranges_;        // text file ranges: directory to first person
};

enum class RecoveryResult {
  kNoJournal,   // nothing to do
  kUndone,      // an unfinished import was undone
  kDiscarded,   // a journal torn in its header: nothing had changed; it is removed
  kCannotUndo,  // a journal is there but the database cannot be written: nothing changed
  kFailed,      // undoing failed part way (error says why); the journal stays for another try
};

// On opening the database in dir: undoes an unfinished import, if any.
RecoveryResult RecoverJournal(const std::string& dir, std::string& error);

// The host path of a database file in dir: the file found in any letter
// case, else the name as written.
std::string DatabaseFilePath(const std::string& dir, std::string_view name);

}  // namespace rw
