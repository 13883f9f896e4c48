/*
 * Checks that a journal kept beside a database can put an interrupted import back, byte for byte.
 * The tests build a small tree, change it as an import would, then either commit, undo in the same
 * run, or leave the journal file behind for RecoverJournal to read. Old bytes must be saved in the
 * journal before they are overwritten. Most verdicts compare snapshots of the whole tree, so a
 * journal left over or missing shows up as a difference too. The last test stops a child process
 * at successive writes and accepts just two outcomes: the tree from before the import or the one
 * from after it.
 */
#include "db/journal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "crash_support.h"
#include "db/records.h"
#include "host/files.h"
#include "host/write_hook.h"
#include "support/records.h"
#include "support/test_support.h"

namespace rw {
namespace {

using Files = std::map<std::string, std::string>;

// Different fills keep records apart in a snapshot: Record(n, 'q') starts with "qqqqq", which the
// commit test looks for.
std::string Record(int length, char fill) {
  std::string record = test::BlankRecord(length);
  record.replace(0, 5, 5, fill);
  return record;
}

// A small database with a message text directory beside it.
void MakeDatabase(const std::string& root) {
  std::filesystem::create_directories(root + "/db");
  std::filesystem::create_directories(root + "/notes");
  // Two records, so offset 2 * kLength is the end of the file. The tests use that offset for a new
  // record and smaller ones for records that need saving.
  test::WriteFile(root + "/db/FAMLFILE.DT4",
                  Record(NameRecord::kLength, 'a') + Record(NameRecord::kLength, 'b'));
  test::WriteFile(root + "/db/MARRFILE.DT4",
                  Record(MarriageRecord::kLength, 'm') + Record(MarriageRecord::kLength, 'n'));
  test::WriteFile(root + "/db/MESSFILE.DT4", Record(MessageRecord::kLength, 'x'));
  // Copied from DOS media in lower case.
  test::WriteFile(root + "/db/locatefl.dt4", Record(LocationRecord::kLength, 'l'));
  // 20 bytes. The tests write over this file without a call to save it first, so undoing depends
  // on Begin having kept its contents.
  test::WriteFile(root + "/db/alphfile.DT4", "ADAM SMITHBELLAJONES");
  test::WriteFile(root + "/notes/F1N1.TXT", "an old note\r\n");
}

// Throws, so a failing step ends the helper at once even outside a test body. The error is taken
// by reference: in Check(file.Open(path, error), error) the message filled in by the call is the
// one thrown.
void Check(bool ok, const std::string& error) {
  if (!ok) throw ProgramEnd{1, error};
}

// Writes straight to the file and tells the journal nothing. When the bytes at the offset were
// there at Begin, the caller must call SaveRecord first, or an undo has no copy to restore. An
// offset at the end of the file appends.
void WriteRecord(const std::string& path, int64_t offset, const std::string& bytes) {
  RandomFile file;
  std::string error;
  Check(file.Open(path, error), error);
  Check(file.WriteAt(offset, bytes.data(), bytes.size(), error), error);
  Check(file.Sync(error), error);
}

void WriteText(const std::string& path, Journal& journal, const std::string& line) {
  TextWriter writer;
  std::string error;
  // Tells the journal how to reverse the creation: a new file is noted by name so that it can be
  // removed, while one that existed has its contents saved so that they can be written back.
  auto keep = [&journal](const std::string& host_path, bool existed, std::string& why) {
    if (!existed) return journal.NoteCreatedFile(host_path, why);
    std::string contents;
    bool more = false;
    return ReadWholeFile(host_path, 1 << 20, contents, more, why) &&
           journal.SaveEmptiedFile(host_path, contents, why);
  };
  Check(writer.Create(path, error, keep), error);
  // The line goes out twice, so a file written with "a new note" holds "a new note\r\na new
  // note\r\n".
  Check(writer.WriteLine(line, error) && writer.WriteLine(line, error), error);
  Check(writer.Sync(error) && writer.Close(error), error);
}

// What an import does to the files, in the order it does it, journaled.
void ImportInto(const std::string& root, bool commit) {
  const std::string db = root + "/db";
  Journal journal;
  std::string error;
  Check(journal.Begin(db, error), error);
  // This and the next three writes start where each file ended at Begin, so nothing old is lost
  // and no SaveRecord is needed.
  WriteRecord(db + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'c'));
  WriteRecord(db + "/MESSFILE.DT4", MessageRecord::kLength, Record(MessageRecord::kLength, 'y'));
  WriteRecord(db + "/locatefl.dt4", LocationRecord::kLength, Record(LocationRecord::kLength, 'k'));
  WriteRecord(db + "/MARRFILE.DT4", 2 * MarriageRecord::kLength,
              Record(MarriageRecord::kLength, 'o'));
  // The marriage check links a placeholder into an existing marriage, twice.
  for (char fill : {'p', 'q'}) {
    // The first pass saves the 'm' record. On the second pass the file already holds 'p', which
    // must not replace that copy; after the loop the file holds 'q'.
    Check(journal.SaveRecord(DatabaseFile::kMarriages, 0, MarriageRecord::kLength, error), error);
    WriteRecord(db + "/MARRFILE.DT4", 0, Record(MarriageRecord::kLength, fill));
  }
  // A new record rewritten again needs nothing kept.
  Check(
      journal.SaveRecord(DatabaseFile::kNames, 2 * NameRecord::kLength, NameRecord::kLength, error),
      error);
  WriteRecord(db + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'd'));
  WriteText(root + "/notes/F1N1.TXT", journal, "emptied and written again");
  WriteText(root + "/notes/F1N3.TXT", journal, "a new note");
  // Replaces the 20 bytes with 30, so an undo has to shorten the file as well as restore it.
  WriteRecord(db + "/alphfile.DT4", 0, "ADAM SMITHBELLAJONESCARL BROWN");
  // F1N3.TXT is a new directory entry, so the directories are synced before the commit gives up
  // the means of undoing.
  Check(SyncDirectory(root + "/notes", error) && SyncDirectory(db, error), error);
  // Without the commit the Journal object simply goes out of scope and its file stays on disk, as
  // after a run that stopped.
  if (commit) Check(journal.Commit(error), error);
}

class Journals : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDatabase(dir_.path());
    // Taken before any Begin, so it holds no journal. A tree equal to it has had its journal
    // removed as well.
    before_ = test::Snapshot(dir_.path());
  }
  std::string db() const { return dir_ / "db"; }
  std::string journal_path() const { return dir_ / "db/RWGEDCOM.JNL"; }

  test::TempDir dir_;
  Files before_;
};

TEST_F(Journals, UndoPutsEveryByteBack) {
  ImportInto(dir_.path(), /*commit=*/false);
  Files changed = test::Snapshot(dir_.path());
  EXPECT_NE(changed, before_);
  EXPECT_EQ(changed.count("db/RWGEDCOM.JNL"), 1u);
  EXPECT_EQ(changed.at("notes/F1N1.TXT"),
            "emptied and written again\r\nemptied and written again\r\n");

  std::string error;
  // The Journal object is gone by now, so recovery works from the journal file alone. The second
  // call finds none, since undoing removed it.
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kUndone) << error;
  EXPECT_EQ(test::Snapshot(dir_.path()), before_);
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kNoJournal);
}

TEST_F(Journals, UndoInTheSameRun) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error)) << error;
  EXPECT_EQ(journal.OriginalSize(DatabaseFile::kMarriages), 2 * MarriageRecord::kLength);
  ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kMarriages, MarriageRecord::kLength,
                                 MarriageRecord::kLength, error));
  WriteRecord(db() + "/MARRFILE.DT4", MarriageRecord::kLength,
              Record(MarriageRecord::kLength, 'z'));
  // Ten bytes over the first ten leave the size at 20, so restoring the length would not be
  // enough.
  WriteRecord(db() + "/alphfile.DT4", 0, "CARL BROWN");
  // A file the import made and then emptied again goes in the end.
  WriteText(dir_ / "notes/F1N5.TXT", journal, "first");
  // The file exists this time, so its "first" contents are saved as if it were an old file. The
  // journal then has two entries for one path, and the earlier one, that the import created it,
  // must win.
  WriteText(dir_ / "notes/F1N5.TXT", journal, "second");
  Journal second;
  EXPECT_FALSE(second.Begin(db(), error));  // one import at a time
  ASSERT_TRUE(journal.Undo(error)) << error;
  EXPECT_EQ(test::Snapshot(dir_.path()), before_);
}

TEST_F(Journals, CommitKeepsTheImport) {
  ImportInto(dir_.path(), /*commit=*/true);
  Files after = test::Snapshot(dir_.path());
  EXPECT_EQ(after.count("db/RWGEDCOM.JNL"), 0u);
  EXPECT_EQ(after.at("notes/F1N3.TXT"), "a new note\r\na new note\r\n");
  // 'q' is the fill of the second pass in ImportInto, so the later rewrite is the one that stays.
  EXPECT_EQ(after.at("db/MARRFILE.DT4").substr(0, 5), "qqqqq");
  std::string error;
  EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kNoJournal);
  EXPECT_EQ(test::Snapshot(dir_.path()), after);
}

TEST_F(Journals, NewRecordsAreNeverCopied) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error));
  auto size = [this] { return std::filesystem::file_size(journal_path()); };
  // Size straight after Begin, the base for telling whether a SaveRecord call added an entry.
  uintmax_t header = size();
  // Past the end the file had at the start, or in a file that was not there.
  ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kNames, 2 * NameRecord::kLength, NameRecord::kLength,
                                 error));
  EXPECT_EQ(size(), header);
  ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kNames, 0, NameRecord::kLength, error));
  uintmax_t one = size();
  // An entry is larger than its record because it also carries a head and a checksum.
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
  // -1 marks a file that was absent, which an undo removes; a size of 0 would mean an empty file
  // to be kept.
  EXPECT_EQ(journal.OriginalSize(DatabaseFile::kNames), -1);
  for (const char* name :
       {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "alphfile.DT4"}) {
    WriteRecord(empty / "db/" + name, 0, "new");
  }
  ASSERT_TRUE(journal.Undo(error)) << error;
  EXPECT_EQ(test::Snapshot(empty.path()), Files{});
}

TEST_F(Journals, ATornLastEntryIsLeftOut) {
  // The change of the last entry was never made: the run ended while writing it.
  struct Damage {
    const char* what;
    // Bytes dropped from the end of the journal; 0 in this and the next two fields means that
    // damage is not done.
    int cut;
    // Bytes of the last entry that remain, counted from its start.
    int keep;
    // Distance from the end of the journal to the byte changed: 2 picks the second to last.
    int flip;
  };
  const Damage damages[] = {{"cut by one byte", 1, 0, 0},
                            {"cut to its first byte", 0, 1, 0},
                            {"cut inside its head", 0, 3, 0},
                            {"a changed byte in the saved record", 0, 0, 20},
                            {"a changed checksum", 0, 0, 2}};
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    Journal journal;
    std::string error;
    ASSERT_TRUE(journal.Begin(db(), error)) << error;
    ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kNames, 0, NameRecord::kLength, error));
    WriteRecord(db() + "/FAMLFILE.DT4", 0, Record(NameRecord::kLength, 'z'));
    WriteRecord(db() + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'w'));
    // The journal ends here before the last entry is added, so keep = 3 leaves last_start + 3
    // bytes.
    size_t last_start = test::ReadFile(journal_path()).size();
    ASSERT_TRUE(journal.SaveRecord(DatabaseFile::kMarriages, MarriageRecord::kLength,
                                   MarriageRecord::kLength, error));
    std::string bytes = test::ReadFile(journal_path());
    size_t end = bytes.size();
    if (damage.cut > 0) bytes.resize(end - static_cast<size_t>(damage.cut));
    if (damage.keep > 0) bytes.resize(last_start + static_cast<size_t>(damage.keep));
    // Uses the length from before the cuts, which holds because rows with a flip have cut and keep
    // at 0.
    if (damage.flip > 0) bytes[end - static_cast<size_t>(damage.flip)] ^= 0x20;
    test::WriteFile(journal_path(), bytes);

    // The whole first entry still restores name record 0, and the appended 'w' record is cut off.
    // The marriage record was saved but not written, so losing its entry costs nothing. The next
    // round starts from this restored tree.
    EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kUndone) << error;
    EXPECT_EQ(test::Snapshot(dir_.path()), before_);
  }
}

TEST_F(Journals, ATornHeaderMeansNothingChanged) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error));
  ASSERT_TRUE(journal.Commit(error));
  // Build the header again to damage it.
  ASSERT_TRUE(journal.Begin(db(), error));
  std::string whole = test::ReadFile(journal_path());
  ASSERT_TRUE(journal.Commit(error));
  // Keeps the cuts at 3, 8 and 12 bytes shorter than the header, and the index size - 10 in range.
  ASSERT_GT(whole.size(), 60u);
  std::vector<std::string> torn = {"", whole.substr(0, 3), whole.substr(0, 8), whole.substr(0, 12),
                                   whole.substr(0, whole.size() - 1)};
  std::string changed = whole;
  // The length stays right here, so the damage can be noticed only from the contents.
  changed[whole.size() - 10] ^= 0x01;  // inside the alpha bytes
  torn.push_back(changed);
  for (const std::string& bytes : torn) {
    SCOPED_TRACE(bytes.size());
    test::WriteFile(journal_path(), bytes);
    EXPECT_EQ(RecoverJournal(db(), error), RecoveryResult::kDiscarded);
    EXPECT_EQ(test::Snapshot(dir_.path()), before_);  // nothing cut or restored, journal gone
  }
}

TEST_F(Journals, AJournalThatCannotBeUndoneIsKept) {
  Journal journal;
  std::string error;
  ASSERT_TRUE(journal.Begin(db(), error));
  WriteRecord(db() + "/FAMLFILE.DT4", 2 * NameRecord::kLength, Record(NameRecord::kLength, 'w'));
  // The directory "gone" does not exist, so these contents cannot be written back.
  ASSERT_TRUE(journal.SaveEmptiedFile(dir_ / "gone/F1N1.TXT", "text", error));
  Files stopped = test::Snapshot(dir_.path());
  // The appended 'w' record could be cut off, but must stay: an undo that cannot finish may not do
  // half the work.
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
  // Clears all bits, then grants read and search without write, so entries in the directory, the
  // journal among them, cannot be removed.
  std::filesystem::permissions(db(), std::filesystem::perms::all,
                               std::filesystem::perm_options::remove);
  std::filesystem::permissions(
      db(),
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
          std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
      std::filesystem::perm_options::add);
  // The child hands its result back as an int, hence the casts on both sides.
  int result = test::RunInChild(
      [&] {
        std::string why;
        return static_cast<int>(RecoverJournal(db(), why));
      },
      {.as_nobody = true});
  EXPECT_EQ(result, static_cast<int>(RecoveryResult::kCannotUndo));
  EXPECT_EQ(test::Snapshot(dir_.path()), stopped);
}

// Run only as a child of the test below: an import of the tree in RW_CHILD_DIR.
TEST(JournalChild, DISABLED_Import) {
  // The DISABLED_ prefix keeps this out of a normal run, where the variable need not be set and
  // getenv gives null.
  const char* root = std::getenv("RW_CHILD_DIR");
  ASSERT_NE(root, nullptr);
  ImportInto(root, /*commit=*/true);
}

TEST(JournalCrashes, EveryWriteStopsAtBeforeOrAfter) {
  test::TempDir work;
  MakeDatabase(work / "original");
  const Files before = test::Snapshot(work / "original");
  test::CopyTree(work / "original", work / "complete");
  // One run with no stop gives the finished tree that later runs are compared with.
  ASSERT_EQ(
      test::RunChildTest("JournalChild.DISABLED_Import", {{"RW_CHILD_DIR", work / "complete"}}), 0);
  const Files after = test::Snapshot(work / "complete");
  ASSERT_NE(before, after);

  int undone = 0;
  int stop = 1;
  // Each round starts from a fresh copy and stops one write later. The loop ends when the child
  // exits with 0, having finished before reaching its stop: with 40 write points that is round 41,
  // and stop - 1 gives 40.
  for (;; ++stop) {
    // Bounds the loop in case the child never exits with 0.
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
    // Snapshots include the journal, so one left behind by recovery matches neither tree.
    EXPECT_TRUE(now == before || now == after) << "stopped at write " << stop;
    // Comes after the checks, so the completed run is compared as well.
    if (status == 0) break;
  }
  // Stops inside the import (not only in the header or after the commit) were undone.
  RecordProperty("write_points", stop - 1);
  RecordProperty("undone", undone);
  EXPECT_GE(undone, 10);
  // At least one run, such as the completed one, must have ended without an undo.
  EXPECT_GT(stop, undone);
}

}  // namespace
}  // namespace rw
