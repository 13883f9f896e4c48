// The four main record files of one database, opened under one path.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "db/journal.h"
#include "db/record_file.h"
#include "db/records.h"

namespace rw {

// Where a database is, resolved once from the path as given: the prefix put
// in front of each file's name where a name is shown, and the host directory
// its files are opened in (and a relative name of a "$$" line is looked for
// first).
struct DatabaseLocation {
  // Empty, a DOS drive and/or directory ending in "\" (as the dialogue
  // takes it), or a host directory ending in "/" (as a command line gives it).
  std::string prefix;
  std::string dir;  // the host directory; "" for the working directory
  // False when a drive letter in prefix has no directory set: then nothing
  // can be opened, and unknown_reason says why.
  bool known = true;
  std::string unknown_reason;

  // A file's name as shown: the prefix, then the name.
  std::string Shown(std::string_view name) const { return prefix + std::string(name); }
  // The host path of a file of the database, found in any letter case.
  std::string FilePath(std::string_view name) const { return DatabaseFilePath(dir, name); }
};

// The location of a database path typed DOS-style: drive letters mapped,
// each backslash a directory separator.
DatabaseLocation LocateDatabase(const std::string& dos_path);
// The location of a host directory, taken as it is (a command line's).
DatabaseLocation DatabaseInDirectory(const std::string& host_dir);

struct Database {
  DatabaseLocation location;
  // The name file collects up to 4 MiB of new records (about 18000 people),
  // so that the further marriages a PAF 2.0 family pass adds to the people
  // of the import are rewritten in memory.
  RecordFileOf<NameRecord> names{4 << 20};  // FAMLFILE.DT4
  // The others collect up to 2 MiB, so that the program's own thread
  // mostly leaves storing them to the thread that stores them at the end
  // (or, for messages, while the later passes run).
  RecordFileOf<MarriageRecord> marriages;  // MARRFILE.DT4
  RecordFileOf<MessageRecord> messages;    // MESSFILE.DT4
  RecordFileOf<LocationRecord> locations;  // LOCATEFL.DT4
  // The four, in the order the journal keeps their sizes.
  std::array<RecordFile*, 4> files() { return {&names, &marriages, &messages, &locations}; }

  // Stores every record written so far, in all four files; a failure ends
  // the program with a report (after the other files are stored too).
  void Flush();
  // RecordFile::StartStoring() of all four, each on a thread of its own:
  // the first half of Flush(), while this thread only reads records.
  void StartStoring();
  // Flush(), then gives back the memory the four files collected records
  // in: for when the import stores no more.
  void FlushAndRelease();
  // Flush() and close all four; a failure is reported after all are closed.
  void Close();
  // Closes all four without storing what they collected.
  void Discard();
  // Syncs all four to the disk.
  bool Sync(std::string& error);

  // The undo record of an import (inactive outside one).
  Journal journal;
  // Begins the journal in dir (the host directory of location), creates the
  // files that are absent, and has every rewrite of a record the files held
  // wait until the new records of all four are stored and the record's old
  // bytes are in the journal.
  bool BeginImport(const std::string& dir, std::string& error);
};

// Whether an import can change what it will change of the database in dir
// (a host path): the directory (its journal, the files it creates) and each
// record file and the alpha file that is there. False with the file and the
// reason in error when not.
bool CanChangeDatabase(const std::string& dir, std::string& error);

// Whether host_path is one of the files of the database in dir (a host
// path): the record files, the alpha file, the journal or the lock file,
// found in any letter case, by any path that leads to them.
bool IsDatabaseFile(const std::string& dir, const std::string& host_path);
// The same looked up once for many names: the host paths of those files
// that are there, each found in any letter case.
std::vector<std::string> DatabaseFilesIn(const std::string& dir);
bool IsOneOfFiles(const std::vector<std::string>& files, const std::string& host_path);
// Whether host_path names a file of the database in dir whether it exists
// or not: one IsDatabaseFile finds, the name of one in any letter case in
// that directory, or a message text file there (F1N*.TXT, F2N*.TXT).
bool BelongsToDatabase(const std::string& dir, const std::string& host_path);

}  // namespace rw
