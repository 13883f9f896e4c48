/*
 * Exercises the locking and writing of files against a real file system: who may hold a database
 * lock at once, which names a create refuses, and what a replaced file holds before and after its
 * commit. Each test works in a temporary directory of its own and compares results and file
 * contents there. Where a case needs a killed process, another user, a size limit or a deadline, a
 * child process plays it, and its exit status or the files it leaves carry the finding back to the
 * parent.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "host/database_lock.h"
#include "host/files.h"
#include "host/host_file.h"
#include "host/replacing_writer.h"
#include "host/write_hook.h"
#include "support/crash_support.h"
#include "support/shortcuts.h"
#include "support/test_support.h"

namespace rw {
namespace {

// The three lock objects live in one process and still shut each other out. A lock owned by the
// process as a whole, as fcntl record locks are, would let the second Acquire through, so this
// test pins down that the lock belongs to the open.
TEST(DatabaseLocks, SeparateOpensConflictAsTwoRunsWould) {
  test::TempDir dir;
  std::string error;
  DatabaseLock importer;
  DatabaseLock other;
  ASSERT_EQ(importer.Acquire(dir.path(), LockMode::kExclusive, error), LockResult::kAcquired)
      << error;
  EXPECT_EQ(other.Acquire(dir.path(), LockMode::kExclusive, error), LockResult::kBusy);
  EXPECT_EQ(other.Acquire(dir.path(), LockMode::kShared, error), LockResult::kBusy);
  // The exclusive lock has to go before the shared half of the test. The refused attempts must
  // also leave "other" usable, since the same object takes a shared lock further down.
  importer.Release();

  DatabaseLock reader;
  ASSERT_EQ(reader.Acquire(dir.path(), LockMode::kShared, error), LockResult::kAcquired);
  EXPECT_EQ(other.Acquire(dir.path(), LockMode::kShared, error), LockResult::kAcquired);
  // Two shared locks, of reader and other, stand at this point, so the exclusive request is
  // refused although importer has itself held the lock before.
  EXPECT_EQ(importer.Acquire(dir.path(), LockMode::kExclusive, error), LockResult::kBusy);
  EXPECT_TRUE(test::FileExists(dir / DatabaseLock::kFileName));
}

// The child takes the lock and never releases it: SIGKILL runs no destructor, so only the system's
// own closing of the child's files can free the database.
TEST(DatabaseLocks, AKilledHolderLeavesTheDatabaseFree) {
  test::TempDir dir;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DatabaseLock lock;
    std::string error;
    char held =
        lock.Acquire(dir.path(), LockMode::kExclusive, error) == LockResult::kAcquired ? 'y' : 'n';
    // The parent blocks in read until this byte comes, so it does not try the lock before the
    // child has it. The byte also says whether the child got it.
    if (write(ready[1], &held, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  // With the parent's copy of the write end closed, a child that dies before writing makes the
  // read return 0 and the test fail. With the copy open, the read would wait forever.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, 'y');
  std::string error;
  DatabaseLock lock;
  EXPECT_EQ(lock.Acquire(dir.path(), LockMode::kShared, error), LockResult::kBusy);
  kill(child, SIGKILL);
  // The kill only sends the signal. Waiting for the child makes sure that its files are closed,
  // and the lock with them, before the next Acquire; without the wait the result would depend on
  // timing.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(lock.Acquire(dir.path(), LockMode::kExclusive, error), LockResult::kAcquired) << error;
}

// Two ways for the lock file to have no place: the database directory is missing, or its name
// belongs to a plain file, under which nothing can be created. The error must name the path, and
// the object must not count as holding a lock afterwards.
TEST(DatabaseLocks, NoLockFileCanBeMade) {
  test::TempDir dir;
  test::WriteFile(dir / "plain", "x");
  std::string error;
  DatabaseLock lock;
  EXPECT_EQ(lock.Acquire(dir / "missing", LockMode::kShared, error), LockResult::kCannotCreate);
  EXPECT_EQ(lock.Acquire(dir / "plain", LockMode::kExclusive, error), LockResult::kCannotCreate);
  EXPECT_NE(error.find("plain"), std::string::npos) << error;
  EXPECT_FALSE(lock.held());
}

// A user who may not write: run as nobody in a child, so that root is refused too.
TEST(DatabaseLocks, ALockFileThatMayOnlyBeReadStillLocks) {
  test::TempDir dir;
  std::string error;
  {
    DatabaseLock made;  // an earlier run of another user left the lock file
    ASSERT_EQ(made.Acquire(dir.path(), LockMode::kShared, error), LockResult::kAcquired);
  }
  test::TempDir bare;
  test::ShareWithAll(dir.path());
  test::ShareWithAll(bare.path());
  // The modes are set last, so that these are what the child meets: a lock file that can be read
  // but not written, in a directory where nobody can add or replace a file. The second directory
  // is as closed but has no lock file in it.
  chmod((dir / DatabaseLock::kFileName).c_str(), 0444);
  chmod(dir.path().c_str(), 0555);
  chmod(bare.path().c_str(), 0555);
  // A failed expectation inside a forked child would not reach the parent's test result, so each
  // step that can go wrong has a status of its own and the parent compares just that number.
  enum Found { kAsExpected = 0, kSharedNotTaken, kExclusiveNotTaken, kCreatedInReadOnly, kTaken };
  int found = test::RunInChild(
      [&] {
        DatabaseLock lock;
        std::string why;
        if (lock.Acquire(dir.path(), LockMode::kShared, why) != LockResult::kAcquired) {
          return kSharedNotTaken;
        }
        lock.Release();
        // An exclusive lock must be had through a file opened for reading only. An fcntl write
        // lock would not do here, as it needs a descriptor open for writing.
        if (lock.Acquire(dir.path(), LockMode::kExclusive, why) != LockResult::kAcquired) {
          return kExclusiveNotTaken;
        }
        DatabaseLock other;
        if (other.Acquire(bare.path(), LockMode::kShared, why) != LockResult::kCannotCreate) {
          return kCreatedInReadOnly;
        }
        // Held by this run, the read-only lock file keeps out the next one.
        DatabaseLock next;
        // The exclusive lock taken above is still held by "lock", so even a shared request has to
        // be turned away.
        if (next.Acquire(dir.path(), LockMode::kShared, why) != LockResult::kBusy) return kTaken;
        return kAsExpected;
      },
      {.as_nobody = true});
  EXPECT_EQ(found, kAsExpected);
}

TEST(DatabaseLocks, ALockFileThatIsNoRegularFileIsRefusedByName) {
  test::TempDir dir;
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    const char* reason;
  };
  const Case cases[] = {
      {"symlink", [](const std::string& path) { symlink("elsewhere", path.c_str()); },
       ": it is a symbolic link - it is not followed"},
      {"directory", [](const std::string& path) { mkdir(path.c_str(), 0777); },
       ": it is a directory"},
      {"fifo", [](const std::string& path) { mkfifo(path.c_str(), 0666); },
       ": it is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string db = dir / c.name;
    // Each kind of entry gets a database directory of its own, so the lock name is free when the
    // case puts its symlink, directory or FIFO there.
    ASSERT_EQ(mkdir(db.c_str(), 0777), 0);
    const std::string lock_path = db + "/" + DatabaseLock::kFileName;
    c.make(lock_path);
    for (LockMode mode : {LockMode::kShared, LockMode::kExclusive}) {
      // In a child with a deadline: an open that waits on the FIFO fails the test.
      int status = test::RunInChild(
          [&] {
            DatabaseLock lock;
            std::string error;
            LockResult result = lock.Acquire(db, mode, error);
            // The whole message is compared, path first and then the reason, so a change of
            // wording in the refusal has to be made in the table above too.
            return result == LockResult::kRefused && error == lock_path + c.reason ? 0 : 1;
          },
          {.timeout_seconds = 30});
      EXPECT_EQ(status, 0);
    }
    EXPECT_FALSE(test::FileExists(dir / "elsewhere"));
  }
}

// One link leads to an existing file and one to nothing. An open that followed them would empty
// the first target and create the second, which is why both targets are looked at in the end.
TEST(NoFollowCreate, SymlinksAreRefusedAndTheirTargetsKept) {
  test::TempDir dir;
  test::WriteFile(dir / "target", "precious");
  ASSERT_EQ(symlink((dir / "target").c_str(), (dir / "F1N1.TXT").c_str()), 0);
  ASSERT_EQ(symlink((dir / "nowhere").c_str(), (dir / "F1N2.TXT").c_str()), 0);
  bool asked = false;
  // The assignment is also the return value, so this callback would allow the create. A refusal
  // can therefore only come from Create itself.
  auto before = [&](const std::string&, bool, std::string&) { return asked = true; };
  for (const char* name : {"F1N1.TXT", "F1N2.TXT"}) {
    TextWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Create(dir / name, error, before)) << name;
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  }
  EXPECT_FALSE(asked);  // refused before anything was noted or changed
  EXPECT_EQ(test::ReadFile(dir / "target"), "precious");
  EXPECT_FALSE(test::FileExists(dir / "nowhere"));
}

TEST(NoFollowCreate, TellsWhetherAFileWasThereBeforeEmptyingIt) {
  test::TempDir dir;
  test::WriteFile(dir / "OLD.TXT", "old lines\r\n");
  struct Case {
    const char* name;
    bool existed;
  };
  for (Case c : {Case{"OLD.TXT", true}, Case{"NEW.TXT", false}}) {
    std::string seen_path;
    // Starts as the opposite of what is expected, so a callback that is never called fails the
    // comparison instead of passing by chance.
    bool seen_existed = !c.existed;
    std::string contents_then;
    auto before = [&](const std::string& path, bool existed, std::string&) {
      seen_path = path;
      seen_existed = existed;
      // Reading the file inside the callback shows the order: OLD.TXT must still hold its old line
      // when the callback runs, so the emptying comes after it.
      contents_then = test::ReadFile(path);
      return true;
    };
    TextWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(dir / c.name, error, before)) << error;
    ASSERT_TRUE(writer.WriteLine("new", error));
    ASSERT_TRUE(writer.Close(error));
    EXPECT_EQ(seen_path, dir / c.name);
    EXPECT_EQ(seen_existed, c.existed) << c.name;
    EXPECT_EQ(contents_then, c.existed ? "old lines\r\n" : "");
    EXPECT_EQ(test::ReadFile(dir / c.name), "new\r\n");
  }
  // The callback can stop the create: nothing is made.
  TextWriter writer;
  std::string error;
  // What the callback puts into its string comes back unchanged as the error of Create.
  auto refuse = [](const std::string&, bool, std::string& why) {
    why = "journal full";
    return false;
  };
  EXPECT_FALSE(writer.Create(dir / "NOT.TXT", error, refuse));
  EXPECT_EQ(error, "journal full");
  EXPECT_FALSE(test::FileExists(dir / "NOT.TXT"));
}

TEST(ReplacingWriters, CommitReplacesAndKeepsPermissions) {
  test::TempDir dir;
  test::WriteFile(dir / "out.ged", "old");
  chmod((dir / "out.ged").c_str(), 0640);
  ReplacingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(dir / "OUT.GED", error)) << error;  // the lower-case file is replaced
  EXPECT_EQ(writer.target(), dir / "out.ged");
  ASSERT_TRUE(writer.WriteLine("0 HEAD", error));
  EXPECT_EQ(test::ReadFile(dir / "out.ged"), "old");  // not yet
  ASSERT_TRUE(writer.WriteLine("0 TRLR", error));
  ASSERT_TRUE(writer.Commit(error)) << error;
  // Comparing the whole directory also shows that the temporary file is gone and that no second
  // file named OUT.GED was made beside the lower-case one.
  EXPECT_EQ(test::Snapshot(dir.path()),
            (std::map<std::string, std::string>{{"out.ged", "0 HEAD\r\n0 TRLR\r\n"}}));
  struct stat st;
  ASSERT_EQ(stat((dir / "out.ged").c_str(), &st), 0);
  // The replacement takes over the mode of the file it replaces. A newly created file would
  // otherwise get its mode from the defaults and the umask, and 0640 could widen or narrow.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(ReplacingWriters, ADeclinedOrFailedWriteKeepsTheOldFile) {
  test::TempDir dir;
  test::WriteFile(dir / "OUT.GED", "old");
  {
    ReplacingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(dir / "OUT.GED", error));
    ASSERT_TRUE(writer.WriteLine("0 HEAD", error));
    EXPECT_TRUE(test::FileExists(writer.temporary()));
  }  // gone without a commit
  {
    ReplacingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(dir / "OUT.GED", error));
    writer.Abandon();
  }
  EXPECT_EQ(test::Snapshot(dir.path()), (std::map<std::string, std::string>{{"OUT.GED", "old"}}));

  // A full disk, as a file size limit gives it, in a child process.
  test::ChildOptions full_disk;
  // Each line below is 41 characters and a line end of two, 43 bytes, so the 96th passes 4096
  // bytes and the whole loop would come to 4,300,000.
  full_disk.file_size = 4096;
  EXPECT_EQ(test::RunInChild(
                [&dir] {
                  ReplacingWriter writer;
                  std::string error;
                  if (!writer.Create(dir / "OUT.GED", error)) return 2;
                  for (int i = 0; i < 100000; ++i) {
                    if (!writer.WriteLine("1 NOTE a line of text that fills the disk", error)) {
                      return 0;
                    }
                  }
                  // A writer may hold bytes back, so the failure may show in WriteLine or only in
                  // Commit, and either gives 0. A status of 3 means that a cut-off file was
                  // committed, 2 that the test never got started.
                  return writer.Commit(error) ? 3 : 0;
                },
                full_disk),
            0);
  EXPECT_EQ(test::Snapshot(dir.path()), (std::map<std::string, std::string>{{"OUT.GED", "old"}}));

  ReplacingWriter writer;
  std::string error;
  EXPECT_FALSE(writer.Create(dir / "no-such-dir/OUT.GED", error));
}

// A name as typed on a command line: exactly that file, whatever else the
// directory holds in another letter case.
TEST(ReplacingWriters, AnExactNameIsWrittenBesideOneOfAnotherCase) {
  test::TempDir dir;
  test::WriteFile(dir / "smith.ged", "old");
  ReplacingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.CreateAt(dir / "SMITH.GED", error)) << error;
  EXPECT_EQ(writer.target(), dir / "SMITH.GED");
  // Write adds no line end and changes none: the lone newline comes out as it went in, where
  // WriteLine would end the text with "\r\n".
  ASSERT_TRUE(writer.Write("bytes\nas they are", error));
  ASSERT_TRUE(writer.Commit(error)) << error;
  EXPECT_EQ(test::Snapshot(dir.path()),
            (std::map<std::string, std::string>{{"SMITH.GED", "bytes\nas they are"},
                                                {"smith.ged", "old"}}));
}

// A name as long as a directory entry may be still gets a temporary name
// beside it that fits.
TEST(ReplacingWriters, ALongNameGetsAShortTemporaryName) {
  test::TempDir dir;
  // A temporary name adds a dot, a process id, a dash, a number and ".TMP", at least 8 characters.
  // A name of 200 leaves room for that, while 250 and 255 would pass the limit of 255 and must be
  // shortened.
  for (size_t length : {200u, 236u, 237u, 238u, 250u, 255u}) {
    const std::string name(length, 'n');
    ReplacingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.CreateAt(dir / name, error)) << length << ": " << error;
    const std::string temporary = writer.temporary();
    EXPECT_EQ(DirectoryOf(temporary), dir.path());
    EXPECT_LE(FileNameOf(temporary).size(), 255u);
    EXPECT_TRUE(temporary.ends_with(".TMP"));
    ASSERT_TRUE(writer.WriteLine("0 HEAD", error));
    ASSERT_TRUE(writer.Commit(error)) << error;
    EXPECT_EQ(test::ReadFile(dir / name), "0 HEAD\r\n");
  }
  // Two long names alike in their first part get temporary names of their own.
  ReplacingWriter a, b;
  std::string error;
  ASSERT_TRUE(a.CreateAt(dir / (std::string(250, 'x') + "a"), error));
  ASSERT_TRUE(b.CreateAt(dir / (std::string(250, 'x') + "b"), error));
  // Merely cutting these names would leave nothing but x's at the front of both. Only the first
  // 240 characters are compared, because the endings could differ by their number alone.
  EXPECT_NE(FileNameOf(a.temporary()).substr(0, 240), FileNameOf(b.temporary()).substr(0, 240));
}

// What a killed writer left is removed by the next writer of that name;
// a running writer's file, and files of other forms, are left alone.
TEST(ReplacingWriters, LeftoversOfAProcessThatIsGoneAreRemoved) {
  test::TempDir dir;
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  // The child must be reaped and not just ended: a zombie still has its process id and would look
  // alive to a check by signal 0.
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  // The parent of the test process is sure to be another process that is running, so a file
  // bearing its id stands for a writer still at work.
  const std::string alive = std::to_string(getppid());
  const std::string long_name(250, 'L');
  test::WriteFile(dir / "OUT.GED", "old");
  test::WriteFile(dir / ("OUT.GED." + dead + "-0.TMP"), "killed");
  test::WriteFile(dir / ("OUT.GED." + dead + "-7.TMP"), "killed too");
  test::WriteFile(dir / ("OUT.GED." + alive + "-0.TMP"), "running");
  test::WriteFile(dir / ("OUT.GED." + dead + "-0.TMP.keep"), "other form");
  test::WriteFile(dir / ("OUT.GED." + dead + ".TMP"), "other form");
  test::WriteFile(dir / ("OTHER.GED." + dead + "-0.TMP"), "another name's");
  // A directory whose name fits the pattern exactly, with the id of a dead process, must stay as
  // well. The map below has no entry for it, so it is checked separately.
  std::filesystem::create_directory(dir / ("OUT.GED." + dead + "-1.TMP"));
  {
    ReplacingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.CreateAt(dir / "OUT.GED", error)) << error;
    ASSERT_TRUE(writer.Commit(error)) << error;
  }
  EXPECT_EQ(test::Snapshot(dir.path()), (std::map<std::string, std::string>{
                                            {"OUT.GED", ""},
                                            {"OUT.GED." + alive + "-0.TMP", "running"},
                                            {"OUT.GED." + dead + "-0.TMP.keep", "other form"},
                                            {"OUT.GED." + dead + ".TMP", "other form"},
                                            {"OTHER.GED." + dead + "-0.TMP", "another name's"}}));
  EXPECT_TRUE(std::filesystem::is_directory(dir / ("OUT.GED." + dead + "-1.TMP")));

  // The same for a long name, whose temporary name is shortened.
  std::string leftover;
  {
    ReplacingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.CreateAt(dir / long_name, error)) << error;
    leftover = writer.temporary();
    // The last dot, of ".TMP", stands at size - 4, so a search back from size - 5 finds the one
    // before the process id. In "LLL.123-0.TMP", 13 characters long, it starts at 8 and finds 3;
    // "LLL" is kept and the dead id put after it.
    size_t dot = leftover.rfind('.', leftover.size() - 5);
    leftover = leftover.substr(0, dot) + "." + dead + "-0.TMP";
  }
  test::WriteFile(leftover, "killed");
  ReplacingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.CreateAt(dir / long_name, error)) << error;
  // Checked before any commit: creating the second writer is what clears the leftover.
  EXPECT_FALSE(test::FileExists(leftover));
}

TEST(HostFiles, ReadWholeFileStopsAtItsCap) {
  test::TempDir dir;
  test::WriteFile(dir / "A.TXT", "0123456789");
  std::string bytes;
  bool more = true;
  std::string error;
  ASSERT_TRUE(ReadWholeFile(dir / "A.TXT", 4, bytes, more, error));
  EXPECT_EQ(bytes, "0123");
  EXPECT_TRUE(more);
  // A cap equal to the size reads everything and must set "more" back to false. The bytes of the
  // first call are replaced, not added to.
  ASSERT_TRUE(ReadWholeFile(dir / "A.TXT", 10, bytes, more, error));
  EXPECT_EQ(bytes, "0123456789");
  EXPECT_FALSE(more);
  EXPECT_FALSE(ReadWholeFile(dir.path(), 10, bytes, more, error));
  EXPECT_FALSE(ReadWholeFile(dir / "none", 10, bytes, more, error));
}

TEST(HostFiles, SameFileSeesThroughSpellingsAndLinks) {
  test::TempDir dir;
  test::WriteFile(dir / "FAMLFILE.DT4", "x");
  test::WriteFile(dir / "MARRFILE.DT4", "x");
  ASSERT_EQ(symlink((dir / "FAMLFILE.DT4").c_str(), (dir / "link.ged").c_str()), 0);
  ASSERT_EQ(link((dir / "FAMLFILE.DT4").c_str(), (dir / "hard.ged").c_str()), 0);
  EXPECT_TRUE(SameFile(dir / "FAMLFILE.DT4", dir.path() + "/./FAMLFILE.DT4"));
  EXPECT_TRUE(SameFile(dir / "FAMLFILE.DT4", dir / "link.ged"));
  EXPECT_TRUE(SameFile(dir / "FAMLFILE.DT4", dir / "hard.ged"));
  EXPECT_FALSE(SameFile(dir / "FAMLFILE.DT4", dir / "MARRFILE.DT4"));
  EXPECT_FALSE(SameFile(dir / "FAMLFILE.DT4", dir / "OUT.GED"));  // not there yet
}

TEST(HostFiles, TruncateAndRemove) {
  test::TempDir dir;
  test::WriteFile(dir / "F", "abcdef");
  std::string error;
  ASSERT_TRUE(test::TruncateFile(dir / "F", 2, error)) << error;
  EXPECT_EQ(test::ReadFile(dir / "F"), "ab");
  ASSERT_TRUE(RemoveFile(dir / "F", error));
  EXPECT_FALSE(test::FileExists(dir / "F"));
  // Removing what is not there counts as success, so a caller may repeat it. A directory is still
  // an error, and truncating a missing file fails rather than creating it.
  EXPECT_TRUE(RemoveFile(dir / "F", error));  // already gone
  EXPECT_FALSE(RemoveFile(dir.path(), error));
  EXPECT_FALSE(test::TruncateFile(dir / "F", 0, error));
}

// Run only as a child of the test below, with the crash setting in its environment.
TEST(CrashHookChild, DISABLED_WritesThreeTimes) {
  const char* path = std::getenv("RW_CHILD_FILE");
  ASSERT_NE(path, nullptr);
  HostFile file;
  std::string error;
  ASSERT_TRUE(file.Open(path, HostFile::Mode::kCreate, error)) << error;
  // The crash setting counts these four calls in order, the truncate being the third. The writes
  // follow on from each other, so the file's length tells how far the run came.
  ASSERT_TRUE(file.WriteAt(0, "aaaa", 4, error));
  ASSERT_TRUE(file.WriteAt(4, "bbbb", 4, error));
  ASSERT_TRUE(file.Truncate(8, error));
  ASSERT_TRUE(file.WriteAt(8, "cccccccc", 8, error));
}

TEST(CrashHook, TheNthWriteIsTornAndTheProcessEnds) {
  test::TempDir dir;
  struct Case {
    const char* at;
    int status;
    const char* bytes;
  };
  // A write stopped at leaves its first half: stopping at 2 gives "aaaa" and two of four b's, 6
  // bytes, and stopping at 4 gives the 8 bytes before it and four of eight c's.
  const Case cases[] = {
      {"1", kCrashExitStatus, "aa"},
      {"2", kCrashExitStatus, "aaaabb"},
      {"3", kCrashExitStatus, "aaaabbbb"},  // a truncate stopped at is not made
      {"4", kCrashExitStatus, "aaaabbbbcccc"},
      {"5", 0, "aaaabbbbcccccccc"},  // fewer writes than that: the run completes
      {"", 0, "aaaabbbbcccccccc"},
  };
  for (const Case& c : cases) {
    // Each case writes to a file of its own, so no bytes of an earlier run can pass for those of
    // this one.
    std::string path = dir / (std::string("out") + c.at);
    int status =
        test::RunChildTest("CrashHookChild.DISABLED_WritesThreeTimes",
                           {{"RWGEDCOM_TEST_CRASH_AT_WRITE", c.at}, {"RW_CHILD_FILE", path}});
    EXPECT_EQ(status, c.status) << c.at;
    EXPECT_EQ(test::ReadFile(path), c.bytes) << c.at;
  }
}

}  // namespace
}  // namespace rw
