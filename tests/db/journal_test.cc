/*
 * Checks that a journaled import ends whole or leaves no trace. MakeDatabase lays out a small
 * tree, ImportInto changes it as an import would, and the tests then commit, undo or spoil the
 * journal and compare snapshots of the tree byte for byte. The order under test is fixed: Begin
 * first, then for bytes that existed before the import a save ahead of the write, then Commit or
 * Undo. The crash test at the end repeats the import in child processes, stopping one write later
 * each time, and recovers after each stop.
 */
#include "db/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "db/records.h"
#include "host/files.h"
#include "host/write_hook.h"
#include "support/crash_support.h"
#include "support/records.h"
#include "support/test_support.h"

namespace rw {
namespace {

using Files = std::map<std::string, std::string>;

// Five bytes are replaced by five, so the record keeps its length; the fill letter shows in a
// snapshot which write a record came from.
std::string Record(int length, char fill) {
  std::string record = test::BlankRecord(length);
  record.replace(0, 5, 5, fill);
  return record;
}

// A small database with a message text directory beside it.
void MakeDatabase(const std::string& root) {
  // Succeeds when the directories are already there, so a test can call MakeDatabase again on one
  // root to reset the files between cases.
  std::filesystem::create_directories(root + "/db");
  std::filesystem::create_directories(root + "/notes");
  // Two names, so an offset of 2 * kLength is the first byte past the original end: a write there
  // appends, a write below it overwrites.
  test::WriteFile(root + "/db/FAMLFILE.DT4",
                  Record(NameRecord::kLength, 'a') + Record(NameRecord::kLength, 'b'));
  test::WriteFile(root + "/db/MARRFILE.DT4",
                  Record(MarriageRecord::kLength, 'm') + Record(MarriageRecord::kLength, 'n'));
  test::WriteFile(root + "/db/MESSFILE.DT4", Record(MessageRecord::kLength, 'x'));
  // Copied from DOS media in lower case.
  test::WriteFile(root + "/db/locatefl.dt4", Record(LocationRecord::kLength, 'l'));
  // Two names of ten bytes each, 20 in all. Tests write over this file without a SaveRecord call
  // and still expect the old bytes back.
  test::WriteFile(root + "/db/alphfile.DT4", "ADAM SMITHBELLAJONES");
  test::WriteFile(root + "/notes/F1N1.TXT", "an old note\r\n");
}

// Throws because a gtest ASSERT leaves just the function it stands in, while a failed step here
// has to end the whole import. The error is taken by reference, so in Check(f(error), error) it is
// read after f has filled it.
void Check(bool ok, const std::string& error) {
  if (!ok) throw ProgramEnd{ExitStatus::kFailed, error};
}

// Goes round the journal: the caller must have saved the old record first if the offset lies below
// the size the file had at Begin. The sync puts the change on disk before the next step starts.
void WriteRecord(const std::string& path, int64_t offset, const std::string& bytes) {
  RandomFile file;
  std::string error;
  Check(file.Open(path, error), error);
  Check(file.WriteAt(offset, bytes.data(), bytes.size(), error), error);
  Check(file.Sync(error), error);
}

// Creates or empties a text file through the keep callback, which journals what undo will need: a
// new file just by its name, an existing one with its contents. The callback reads the old bytes
// from the file itself, so it has to run before the file is emptied.
void WriteText(const std::string& path, Journal& journal, const std::string& line) {
  TextWriter writer;
  std::string error;
  auto keep = [&journal](const std::string& host_path, bool existed, std::string& why) {
    if (!existed) return journal.NoteCreatedFile(host_path, why);
    std::string contents;
    bool more = false;
    return ReadWholeFile(host_path, 1 << 20, contents, more, why) &&
           journal.SaveEmptiedFile(host_path, contents, why);
  };
  Check(writer.Create(path, error, keep), error);
  // The line goes in twice, so "a new note" gives "a new note\r\na new note\r\n". A failed first
  // write skips the second and leaves its own reason in error.
  Check(writer.WriteLine(line, error) && writer.WriteLine(line, error), error);
  Check(writer.Sync(error) && writer.Close(error), error);
}

// What an import does to the files, in the order it does it, journaled.
void ImportInto(const std::string& root, bool commit) {
  // Begin must precede the first write, since undo goes back to the sizes and contents found then.
  // The appends that follow need no SaveRecord: undo cuts the files to their old length.
  const std::string db = root + "/db";
  Journal journal;
  std::string error;
  Check(journal.Begin(db, error), error);
  WriteRecord(db + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'c'));
  WriteRecord(db + "/MESSFILE.DT4", MessageRecord::kLength, Record(MessageRecord::kLength, 'y'));
  WriteRecord(db + "/locatefl.dt4", LocationRecord::kLength, Record(LocationRecord::kLength, 'k'));
  WriteRecord(db + "/MARRFILE.DT4", 2 * MarriageRecord::kLength,
              Record(MarriageRecord::kLength, 'o'));
  // The marriage check links a placeholder into an existing marriage, twice.
  for (char fill : {'p', 'q'}) {
    // The second round saves a record that already holds "ppppp". Undo must still bring back
    // "mmmmm", so this later save may not replace the first copy.
    Check(journal.SaveRecord(DatabaseFile::kMarriages, 0, MarriageRecord::kLength, error), error);
    WriteRecord(db + "/MARRFILE.DT4", 0, Record(MarriageRecord::kLength, fill));
  }
  // A new record rewritten again needs nothing kept.
  Check(
      journal.SaveRecord(DatabaseFile::kNames, 2 * NameRecord::kLength, NameRecord::kLength, error),
      error);
  WriteRecord(db + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'd'));
  // F1N1.TXT exists and takes the SaveEmptiedFile path of the callback; F1N3.TXT does not and
  // takes NoteCreatedFile.
  WriteText(root + "/notes/F1N1.TXT", journal, "emptied and written again");
  WriteText(root + "/notes/F1N3.TXT", journal, "a new note");
  // The first 20 bytes are the old ones again and "CARL BROWN" adds ten, so the file grows from 20
  // to 30 bytes.
  WriteRecord(db + "/alphfile.DT4", 0, "ADAM SMITHBELLAJONESCARL BROWN");
  // Directory entries of new files reach the disk before the commit, because once the journal is
  // gone nothing could undo a half-stored import.
  Check(SyncDirectory(root + "/notes", error) && SyncDirectory(db, error), error);
  // Without a commit the journal object goes out of scope here and its file stays, which is the
  // state a stopped run leaves behind.
  if (commit) Check(journal.Commit(error), error);
}

// Gives each test a fresh database and, in before_, the snapshot that an undo has to reproduce
// exactly, with no journal left over.
class Journals : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDatabase(dir_.path());
    before_ = test::Snapshot(dir_.path());
  }
  std::string db() const { return dir_ / "db"; }
  std::string journal_path() const { return dir_ / "db/RWGEDCOM.JNL"; }

  test::TempDir dir_;
  Files before_;
};

// The checks before recovery prove there was something to undo. The second RecoverJournal finds no
// journal, so a finished undo cannot be applied twice.
TEST_F(Journals, UndoPutsEveryByteBack) {
  ImportInto(dir_.path(), /*commit=*/false);
  Files changed = test::Snapshot(dir_.path());
  EXPECT_NE(changed, before_);
  EXPECT_EQ(changed.count("db/RWGEDCOM.JNL"), 1u);
  EXPECT_EQ(changed.at("notes/F1N1.TXT"),
            "emptied and written again\r\nemptied and written again\r\n");

  std::string error;
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kUndone) << error;
  EXPECT_EQ(test::Snapshot(dir_.path()), before_);
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kNoJournal);
}

// Undo through the live Journal object instead of a later recovery. The first marriage is not
// saved because it is not touched.
TEST_F(Journals, UndoInTheSameRun) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error)) << error;
  EXPECT_EQ(journal.OriginalSize(DatabaseFile::kMarriages), 2 * MarriageRecord::kLength);
  ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kMarriages, MarriageRecord::kLength,
                                 MarriageRecord::kLength, error));
  WriteRecord(db() + "/MARRFILE.DT4", MarriageRecord::kLength,
              Record(MarriageRecord::kLength, 'z'));
  // Overwrites the first ten bytes in place with no save beforehand, so the old contents must have
  // been kept since Begin.
  WriteRecord(db() + "/alphfile.DT4", 0, "CARL BROWN");
  // A file the import made and then emptied again goes in the end.
  WriteText(dir_ / "notes/F1N5.TXT", journal, "first");
  // By now the file exists, so the journal holds both a note that it was created and a copy of its
  // "first" lines. Undo must end with the file gone, not with those lines restored.
  WriteText(dir_ / "notes/F1N5.TXT", journal, "second");
  Journal second;
  EXPECT_FALSE(second.Begin(db(), error));  // one import at a time
  ASSERT_TRUE(journal.Undo(error)) << error;
  EXPECT_EQ(test::Snapshot(dir_.path()), before_);
}

// After a commit, recovery has nothing to act on and must leave the imported files alone.
// MARRFILE.DT4 begins with "qqqqq", the later of the two rewrites.
TEST_F(Journals, CommitKeepsTheImport) {
  ImportInto(dir_.path(), /*commit=*/true);
  Files after = test::Snapshot(dir_.path());
  EXPECT_EQ(after.count("db/RWGEDCOM.JNL"), 0u);
  EXPECT_EQ(after.at("notes/F1N3.TXT"), "a new note\r\na new note\r\n");
  EXPECT_EQ(after.at("db/MARRFILE.DT4").substr(0, 5), "qqqqq");
  std::string error;
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kNoJournal);
  EXPECT_EQ(test::Snapshot(dir_.path()), after);
}

// Watches the journal's size to see whether a save wrote an entry. With two names stored at Begin,
// record 2 adds nothing and record 0 adds one entry, larger than the record because of its
// framing; saving record 0 again adds nothing.
TEST_F(Journals, NewRecordsAreNeverCopied) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error));
  auto size = [this] { return std::filesystem::file_size(journal_path()); };
  uintmax_t header = size();
  // Past the end the file had at the start, or in a file that was not there.
  ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kNames, 2 * NameRecord::kLength, NameRecord::kLength,
                                 error));
  EXPECT_EQ(size(), header);
  ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kNames, 0, NameRecord::kLength, error));
  uintmax_t one = size();
  EXPECT_GT(one, header + NameRecord::kLength);
  ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kNames, 0, NameRecord::kLength, error));
  EXPECT_EQ(size(), one);  // the first copy is the original
  ASSERT_TRUE(journal.Commit(error));
}

TEST_F(Journals, FilesThatWereAbsentAreRemoved) {
  test::TempDir empty;
  std::filesystem::create_directories(empty / "db");
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(empty / "db", error)) << error;
  // A missing file reports -1, which keeps it apart from an empty one with size 0: undo removes
  // the first and would cut the second to nothing.
  EXPECT_EQ(journal.OriginalSize(DatabaseFile::kNames), -1);
  // Each record file is created empty and its identity kept before it is written.
  std::vector<DatabaseFile> created;
  // The cast pairs name i with enumerator i, so kRecordFileNames and DatabaseFile must keep the
  // same order.
  for (int i = 0; i < 4; ++i) {
    test::WriteFile(empty / "db/" + kRecordFileNames[i], "");
    created.push_back(static_cast<DatabaseFile>(i));
  }
  ASSERT_TRUE(journal.NoteCreatedRecordFiles(created, error)) << error;
  for (const char* name :
       {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "alphfile.DT4"}) {
    WriteRecord(empty / "db/" + name, 0, "new");
  }
  ASSERT_TRUE(journal.Undo(error)) << error;
  EXPECT_EQ(test::Snapshot(empty.path()), Files{});
}

// A journal that stopped in the middle of a frame: the change of that frame
// was never made (each is synced before its change), so the rest is undone.
// Any other frame that fails its check is damage: nothing is applied or
// removed, and the reason says where.
TEST_F(Journals, ATearIsLeftOutAndDamageIsRefused) {
  // One way to spoil a journal that holds a header and two entries, with the outcome expected from
  // both inspection and recovery.
  struct Case {
    const char* what;
    // The journal's bytes, with where the header ends and the last entry begins.
    std::function<void(std::string& bytes, size_t header_end, size_t last_start)> change;
    RecoveryResult result;
    // LAST and MIDDLE stand for byte offsets known only once the journal is written; the loop puts
    // the numbers in.
    const char* detail;  // for damage: where
  };
  // Counts from the end of the file. An entry closes with a four-byte checksum, so flip(2) hits
  // the checksum and flip(20) a byte 16 before it, in the saved record.
  auto flip = [](size_t at) {
    return [at](std::string& bytes, size_t, size_t) { bytes[bytes.size() - at] ^= 0x20; };
  };
  // An entry starts with nine bytes: kind (1), length (4) and a check of these (4). So last + 7
  // cuts inside the head, header_end + 12 is in the payload and header_end + 2 is the length's
  // second byte. Flipping 0x40 there adds 16384, which would run past the end and pass for a tear
  // if the head had no check of its own.
  const Case cases[] = {
      {"the last entry cut by one byte",
       [](std::string& bytes, size_t, size_t) { bytes.pop_back(); }, RecoveryResult::kUndone, ""},
      {"the last entry cut to its first byte",
       [](std::string& bytes, size_t, size_t last) { bytes.resize(last + 1); },
       RecoveryResult::kUndone, ""},
      {"the last entry cut inside its head",
       [](std::string& bytes, size_t, size_t last) { bytes.resize(last + 7); },
       RecoveryResult::kUndone, ""},
      {"the last entry never on the disk: NUL bytes",
       [](std::string& bytes, size_t, size_t last) {
         // The file had grown but its data was not stored, so this counts as a tear like a short
         // file.
         std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(last), bytes.end(), '\0');
       },
       RecoveryResult::kUndone, ""},
      {"a changed byte in the last entry's saved record", flip(20), RecoveryResult::kDamaged,
       "the entry at byte LAST fails its check"},
      {"a changed checksum of the last entry", flip(2), RecoveryResult::kDamaged,
       "the entry at byte LAST fails its check"},
      {"a changed byte in the middle entry",
       [](std::string& bytes, size_t header_end, size_t) { bytes[header_end + 12] ^= 0x01; },
       RecoveryResult::kDamaged, "the entry at byte MIDDLE fails its check"},
      {"a changed length in the middle entry's head",
       [](std::string& bytes, size_t header_end, size_t) { bytes[header_end + 2] ^= 0x40; },
       RecoveryResult::kDamaged, "the entry at byte MIDDLE fails its check"},
      {"a changed byte in the header",
       [](std::string& bytes, size_t, size_t) { bytes[30] ^= 0x04; }, RecoveryResult::kDamaged,
       "its header fails its check"},
      {"another file by its name",
       [](std::string& bytes, size_t, size_t) { bytes.replace(0, 6, "GEDCOM"); },
       RecoveryResult::kDamaged, "it does not begin as an import journal"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The previous case changed the records or left them changed, so the files are written anew to
    // match before_ again.
    MakeDatabase(dir_.path());
    Journal journal;
    std::string error;
    ASSERT_TRUE(journal.Begin(db(), error)) << error;
    // Right after Begin the journal is its header alone, so its size is where the first entry, the
    // middle one of the cases, will start.
    size_t header_end = test::ReadFile(journal_path()).size();
    ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kNames, 0, NameRecord::kLength, error));
    WriteRecord(db() + "/FAMLFILE.DT4", 0, Record(NameRecord::kLength, 'z'));
    WriteRecord(db() + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'w'));
    size_t last_start = test::ReadFile(journal_path()).size();
    // The run ends while this entry is written: its change is not made.
    ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kMarriages, MarriageRecord::kLength,
                                   MarriageRecord::kLength, error));
    std::string bytes = test::ReadFile(journal_path());
    k.change(bytes, header_end, last_start);
    test::WriteFile(journal_path(), bytes);
    const Files stopped = test::Snapshot(dir_.path());

    // InspectJournal must reach the same verdict as the recovery below, and do so without changing
    // a file, or the later comparison with stopped would fail.
    EXPECT_EQ(InspectJournal(db()).state, k.result == RecoveryResult::kUndone
                                              ? JournalState::kUnfinished
                                              : JournalState::kDamaged);
    error.clear();
    EXPECT_EQ(RecoverJournal(db(), error), k.result) << error;
    if (k.result == RecoveryResult::kUndone) {
      EXPECT_EQ(test::Snapshot(dir_.path()), before_);
      continue;
    }
    std::string detail = k.detail;
    if (size_t at = detail.find("LAST"); at != std::string::npos) {
      detail.replace(at, 4, std::to_string(last_start));
    }
    if (size_t at = detail.find("MIDDLE"); at != std::string::npos) {
      detail.replace(at, 6, std::to_string(header_end));
    }
    EXPECT_EQ(error, detail);
    EXPECT_EQ(test::Snapshot(dir_.path()), stopped);  // nothing applied, the journal kept
    // Not even on the user's word.
    EXPECT_EQ(RecoverJournal(db(), JournalTrust::kOnTheUsersWord, error), k.result);
    EXPECT_EQ(test::Snapshot(dir_.path()), stopped);
    // A damaged journal is kept by recovery, so it is removed by hand before the next case begins
    // its own.
    std::filesystem::remove(journal_path());
  }
}

// One bit flipped at any byte of a journal, header or frame, first or last:
// never taken for a tear, never applied, nothing changed.
TEST_F(Journals, AFlippedBitAnywhereIsDamage) {
  // The files are not rebuilt between flips. That works because a refused recovery changes
  // nothing; a single one that did would show in the snapshot after the loop.
  ImportInto(dir_.path(), /*commit=*/false);
  const std::string journal = test::ReadFile(journal_path());
  const Files stopped = test::Snapshot(dir_.path());
  int damaged = 0;
  for (size_t at = 0; at < journal.size(); ++at) {
    std::string bytes = journal;
    // The bit moves with the offset, so all eight positions get their turn: byte 0 has bit 0
    // flipped, byte 11 has bit 3 (0x08).
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (at % 8)));
    test::WriteFile(journal_path(), bytes);
    std::string error;
    RecoveryResult result = RecoverJournal(db(), error);
    EXPECT_EQ(result, RecoveryResult::kDamaged) << "byte " << at << ": " << error;
    damaged += result == RecoveryResult::kDamaged;
  }
  test::WriteFile(journal_path(), journal);
  EXPECT_EQ(test::Snapshot(dir_.path()), stopped);
  RecordProperty("bytes_flipped", static_cast<int>(journal.size()));
  RecordProperty("damaged", damaged);
}

// The header is complete on disk before the first change, so a torn one proves the import had not
// touched the files. The journal is then just dropped, reported as kDiscarded rather than kUndone.
TEST_F(Journals, ATornHeaderMeansNothingChanged) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error));
  std::string whole = test::ReadFile(journal_path());
  ASSERT_TRUE(journal.Commit(error));
  // Keeps the cuts below real: the longest fixed one takes 17 bytes, the eight of the magic and
  // the nine of the frame head, with NUL bytes after it in place of the payload.
  ASSERT_GT(whole.size(), 60u);
  std::vector<std::string> torn = {"",
                                   whole.substr(0, 3),
                                   whole.substr(0, 8),
                                   whole.substr(0, 12),
                                   whole.substr(0, whole.size() - 1),
                                   whole.substr(0, 17) + std::string(whole.size() - 17, '\0')};
  for (const std::string& bytes : torn) {
    SCOPED_TRACE(bytes.size());
    test::WriteFile(journal_path(), bytes);
    EXPECT_EQ(InspectJournal(db()).state, JournalState::kTorn);
    EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kDiscarded);
    EXPECT_EQ(test::Snapshot(dir_.path()), before_);  // nothing cut or restored, journal gone
  }
}

// The journal names a text file in a directory that does not exist. Even the appended name record
// must stay, so recovery has to find the obstacle before it cuts the first file; otherwise the
// database would be left half undone.
TEST_F(Journals, AJournalThatCannotBeUndoneIsKept) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error));
  WriteRecord(db() + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'w'));
  ASSERT_TRUE(journal.SaveEmptiedFile(dir_ / "gone/F1N1.TXT", "text", error));
  Files stopped = test::Snapshot(dir_.path());
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kCannotUndo);
  EXPECT_NE(error.find("gone"), std::string::npos) << error;
  EXPECT_EQ(test::Snapshot(dir_.path()), stopped);  // nothing changed, the journal still there
}

// Run as nobody, for whom a read-only directory is read-only (root may write it).
TEST_F(Journals, AReadOnlyDatabaseCannotBeUndone) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error));
  WriteRecord(db() + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'w'));
  Files stopped = test::Snapshot(dir_.path());
  test::ShareWithAll(dir_.path());
  // Takes every permission away and then adds read and search for owner and others, so the child
  // can list and read the directory but not remove the journal from it.
  std::filesystem::permissions(db(), std::filesystem::perms::all,
                               std::filesystem::perm_options::remove);
  std::filesystem::permissions(
      db(),
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
          std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
      std::filesystem::perm_options::add);
  // The child's exit status carries the RecoveryResult back as an integer, hence the casts on both
  // sides.
  int result = test::RunInChild(
      [&] {
        std::string why;
        return static_cast<int>(RecoverJournal(db(), why));
      },
      {.as_nobody = true});
  EXPECT_EQ(result, static_cast<int>(RecoveryResult::kCannotUndo));
  EXPECT_EQ(test::Snapshot(dir_.path()), stopped);
}

// The commit cannot remove the journal (the directory has become read-only):
// it is emptied, so that no run undoes the complete import, and the run
// says so, with the name and the reason. Root may remove anything, so the
// commit runs as nobody in a child.
TEST_F(Journals, AJournalTheCommitCannotRemoveIsEmptiedAndSaysSo) {
  const std::string said = dir_ / "said.txt";
  // Lets the child, running under another user, create said.txt here.
  chmod(dir_.path().c_str(), 0777);
  if (geteuid() == 0) {
    // The child must own the directory to change its mode itself after Begin.
    ASSERT_EQ(chown(db().c_str(), 65534, 65534), 0);
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: once the user id is given up, the process may no longer change its
    // group. Exit codes 2 and 3 tell a failed setup from a failed commit (1).
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    Journal journal;
    std::string error;
    if (!journal.Begin(db(), error)) _exit(3);
    // Removing a file needs write permission on its directory, emptying it needs it on the file.
    // So from here the unlink fails while the truncation still works.
    chmod(db().c_str(), 0555);
    bool committed = journal.Commit(error);
    test::WriteFile(said, committed ? journal.note() : error);
    // _exit ends the forked copy at once, without running the parent's exit handlers or the rest
    // of the test program.
    _exit(committed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Makes the directory writable again, or the recovery below could not remove the emptied
  // journal.
  chmod(db().c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << test::ReadFile(said);
  EXPECT_EQ(test::ReadFile(said), "The import journal could not be removed (" + journal_path() +
                                      ": Permission denied) - it was emptied instead, and the "
                                      "import stays.");
  EXPECT_TRUE(test::FileExists(journal_path()));
  EXPECT_EQ(test::ReadFile(journal_path()), "");
  // An empty journal covers no change: the next run removes it, and that is all.
  std::string error;
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kDiscarded);
  // The message file lies inside the tree being compared and would count as a difference.
  std::filesystem::remove(said);
  EXPECT_EQ(test::Snapshot(dir_.path()), before_);
}

// Run only as a child of the test below: an import of the tree in RW_CHILD_DIR.
TEST(JournalChild, DISABLED_Import) {
  const char* root = std::getenv("RW_CHILD_DIR");
  ASSERT_NE(root, nullptr);
  // Runs through to the commit, so the numbered stops also fall on the commit's own writes.
  ImportInto(root, /*commit=*/true);
}

// Run n gets a fresh copy and is stopped at write n; when a run exits with 0, it had fewer than n
// write points and the loop ends. Each tree must then equal the original or the complete import.
// Neither of those holds a journal, so the comparison also shows that recovery removed it.
TEST(JournalCrashes, EveryWriteStopsAtBeforeOrAfter) {
  test::TempDir work;
  MakeDatabase(work / "original");
  const Files before = test::Snapshot(work / "original");
  test::CopyTree(work / "original", work / "complete");
  ASSERT_EQ(
      test::RunChildTest("JournalChild.DISABLED_Import", {{"RW_CHILD_DIR", work / "complete"}}), 0);
  const Files after = test::Snapshot(work / "complete");
  ASSERT_NE(before, after);

  int undone = 0;
  int stop = 1;
  for (;; ++stop) {
    // Ends the loop if the stop setting keeps striking or the import grows past 199 write points.
    ASSERT_LT(stop, 200) << "the import never completed";
    std::string root = work / ("run" + std::to_string(stop));
    test::CopyTree(work / "original", root);
    int status = test::RunChildTest(
        "JournalChild.DISABLED_Import",
        {{"RW_CHILD_DIR", root}, {"RWGEDCOM_TEST_CRASH_AT_WRITE", std::to_string(stop)}});
    ASSERT_TRUE(status == kCrashExitStatus || status == 0) << "write " << stop << ": " << status;
    std::string error;
    RecoveryResult result = RecoverJournal(root + "/db", error);
    ASSERT_NE(result, RecoveryResult::kFailed) << error;
    if (result == RecoveryResult::kUndone) ++undone;
    Files now = test::Snapshot(root);
    EXPECT_TRUE(now == before || now == after) << "stopped at write " << stop;
    if (status == 0) break;
  }
  // Stops inside the import (not only in the header or after the commit) were undone.
  RecordProperty("write_points", stop - 1);
  // With a loop that ends at stop 31, there were 30 write points. Stops in the header or after the
  // commit are not counted as undone, so the two numbers may differ.
  RecordProperty("undone", undone);
  EXPECT_GE(undone, 10);
  EXPECT_GT(stop, undone);
}

}  // namespace
}  // namespace rw
