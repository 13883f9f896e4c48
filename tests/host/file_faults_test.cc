// What the host can put where the program expects its files: a lock file it
// may not write, or one that is no file at all; read-only files an import
// would change; FIFOs where files should be; files far larger than any
// database holds; too little memory. Each case runs the real program on a
// copy of the example database and checks the exact line it ends with and
// the database byte for byte. Cases that need a user whom permissions refuse
// run as nobody (65534) in a child, so they run as root too; cases with a
// FIFO have a deadline, so an open that waits fails instead of hanging.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "check/check.h"
#include "db/records.h"
#include "dialogue/program.h"
#include "host/database_lock.h"
#include "host/files.h"
#include "host/host_file.h"
#include "host/write_hook.h"
#include "support/crash_support.h"
#include "support/records.h"
#include "support/scripted_console.h"
#include "support/shortcuts.h"
#include "support/test_support.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr unsigned kDeadline = 60;  // seconds; the runs take milliseconds

// Bytes this process has read so far (Linux); -1 when it cannot tell.
int64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// Whether output holds line (ended by its line end) as a whole line.
bool HasLine(const std::string& output, const std::string& line) {
  return ("\n" + output).find("\n" + line) != std::string::npos;
}

class FileFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(db_);
    test::CopyTree(RW_EXAMPLES "/database", db_);
    test::WriteFile(root_ / "IN.GED", test::ReadFile(RW_EXAMPLES "/hartley-paf21.ged"));
    original_ = test::Snapshot(db_);
    first_person_ = static_cast<int>(test::ReadFile(db_ + "/FAMLFILE.DT4").size() / 230) + 1;
    ASSERT_EQ(first_person_, 10);  // the note file cases name F1N10.TXT
  }

  // The program in the run folder, with standard error in its output.
  test::RunResult Run(std::vector<std::string> args, const test::ChildOptions& options = {}) {
    args.insert(args.begin(), RW_BINARY);
    return test::RunBinary(args, "", root_.path(), true, options);
  }
  test::RunResult Import(const test::ChildOptions& options = {}) {
    return Run({"import", "--db", "db", "IN.GED"}, options);
  }
  test::RunResult Export(const test::ChildOptions& options = {}) {
    return Run({"export", "--db", "db", "--force", "OUT.GED"}, options);
  }

  // An import by the test build stopped at its fifth write: its journal (and
  // lock file) left.
  void Crash() {
    test::ScopedEnv crash("RWGEDCOM_TEST_CRASH_AT_WRITE", "5");
    ASSERT_EQ(test::RunBinary({RW_TEST_BINARY, "import", "--db", "db", "IN.GED"}, "", root_.path())
                  .status,
              kCrashExitStatus);
    ASSERT_TRUE(test::FileExists(db_ + "/RWGEDCOM.JNL"));
  }

  std::string LockPath() const { return db_ + "/" + DatabaseLock::kFileName; }

  test::TempDir root_;
  const std::string db_ = root_ / "db";
  Files original_;
  int first_person_ = 0;
};

// --- The lock before any undo ---

enum class After { kAsItWas, kUndone };

struct LockCase {
  const char* name;
  std::function<void(const std::string& lock)> make;  // the lock file, with the journal there
  bool held_by_another;                               // another run holds it
  bool as_nobody;
  std::vector<std::string> command;
  int status;
  std::string line;
  After after;
};

void AnotherUsersLockFile(const std::string& lock) {
  test::WriteFile(lock, "");  // made by a root run with umask 022
  chmod(lock.c_str(), 0644);
}

const std::vector<std::string> kExport = {"export", "--db", "db", "--force", "OUT.GED"};
const std::vector<std::string> kImport = {"import", "--db", "db", "IN.GED"};
const std::vector<std::string> kCheck = {"check", "--db", "db"};

// Passed on at once, as the dialogue shows it (the check's report lines too).
const std::string kUndoneLine =
    "An unfinished import was undone - the database is as it was before it.\n";

std::string NotUndone(const std::string& why) {
  return "rwgedcom: An unfinished import cannot be undone here (db/RWGEDCOM.LCK" + why +
         ") - nothing was changed.\n";
}

void PrintTo(const LockCase& k, std::ostream* out) { *out << k.name; }

class LockFaults : public FileFaults, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockFaults, NoUndoWithoutTheExclusiveLock) {
  const LockCase& k = GetParam();
  Crash();
  test::ShareWithAll(root_.path());
  fs::remove_all(LockPath());
  k.make(LockPath());
  const Files stopped = test::Snapshot(db_);
  DatabaseLock other_run;
  std::string error;
  if (k.held_by_another) {
    ASSERT_EQ(other_run.Acquire(db_, LockMode::kExclusive, error), LockResult::kAcquired) << error;
  }
  test::RunResult run = Run(k.command, {.as_nobody = k.as_nobody, .timeout_seconds = kDeadline});
  other_run.Release();
  EXPECT_EQ(run.status, k.status) << run.output;
  EXPECT_TRUE(HasLine(run.output, k.line)) << run.output;
  if (k.after == After::kUndone) {
    EXPECT_EQ(test::Snapshot(db_), original_);
  } else {
    EXPECT_EQ(test::Snapshot(db_), stopped);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockFaults,
    ::testing::Values(
        // The import that made the lock file is still running: the export waits its turn.
        LockCase{"another user's lock file held", AnotherUsersLockFile, true, true, kExport, 1,
                 "rwgedcom: The database is in use by another run - try again later.\n",
                 After::kAsItWas},
        // A lock file that may only be read still takes the lock, and the undo runs under it.
        LockCase{"another user's lock file free", AnotherUsersLockFile, false, true, kExport, 0,
                 kUndoneLine, After::kUndone},
        LockCase{"an unreadable lock file",
                 [](const std::string& lock) {
                   test::WriteFile(lock, "");
                   chmod(lock.c_str(), 0);
                 },
                 false, true, kExport, 1, NotUndone(": Permission denied"), After::kAsItWas},
        LockCase{"a lock file in a read-only folder",
                 [](const std::string& lock) { chmod(fs::path(lock).parent_path().c_str(), 0555); },
                 false, true, kExport, 1, NotUndone(": Permission denied"), After::kAsItWas},
        LockCase{"a lock file in a read-only folder checked",
                 [](const std::string& lock) { chmod(fs::path(lock).parent_path().c_str(), 0555); },
                 false, true, kCheck, 1,
                 "The database cannot be locked (db/RWGEDCOM.LCK: Permission denied) "
                 "and an import journal is there - nothing was checked.\n",
                 After::kAsItWas},
        LockCase{"a symlink",
                 [](const std::string& lock) { fs::create_symlink("../elsewhere", lock); }, false,
                 false, kExport, 1, NotUndone(": it is a symbolic link - it is not followed"),
                 After::kAsItWas},
        LockCase{"a directory", [](const std::string& lock) { fs::create_directory(lock); }, false,
                 false, kExport, 1, NotUndone(": it is a directory"), After::kAsItWas},
        LockCase{"a FIFO", [](const std::string& lock) { mkfifo(lock.c_str(), 0666); }, false,
                 false, kExport, 1, NotUndone(": it is a FIFO, not a regular file"),
                 After::kAsItWas},
        LockCase{"a FIFO imported", [](const std::string& lock) { mkfifo(lock.c_str(), 0666); },
                 false, false, kImport, 1,
                 "rwgedcom: The database cannot be locked: db/RWGEDCOM.LCK: it is a FIFO, not a "
                 "regular file\n",
                 After::kAsItWas},
        LockCase{"a FIFO checked", [](const std::string& lock) { mkfifo(lock.c_str(), 0666); },
                 false, false, kCheck, 1,
                 "The database cannot be locked (db/RWGEDCOM.LCK: it is a FIFO, not a "
                 "regular file) - nothing was checked.\n",
                 After::kAsItWas}),
    [](const ::testing::TestParamInfo<LockCase>& param) {
      return test::CaseName(param.param.name);
    });

// Without a journal a reader may read where no lock file can be made, and says so.
TEST_F(FileFaults, AReaderOfReadOnlyMediaReadsWithoutALockAndSaysSo) {
  test::ShareWithAll(root_.path());
  chmod(db_.c_str(), 0555);
  const std::string notice =
      "rwgedcom: The database is read without a lock (db/RWGEDCOM.LCK: Permission denied).\n";
  test::RunResult run = Export({.as_nobody = true});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(HasLine(run.output, notice)) << run.output;
  EXPECT_NE(test::ReadFile(root_ / "OUT.GED").find("0 TRLR"), std::string::npos);
  run = Run(kCheck, {.as_nobody = true});
  EXPECT_TRUE(HasLine(run.output, notice)) << run.output;
  EXPECT_NE(run.output.find("Database db: "), std::string::npos) << run.output;
  EXPECT_EQ(test::Snapshot(db_), original_);
}

// Another user's lock file, which this user may not write, serves an import:
// no "directory cannot be written" for a directory that can be.
TEST_F(FileFaults, AnImportTakesTheLockOfALockFileItMayOnlyRead) {
  test::ShareWithAll(root_.path());
  AnotherUsersLockFile(LockPath());
  test::RunResult run = Import({.as_nobody = true});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Added to the database:"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("cannot be written"), std::string::npos) << run.output;
  EXPECT_EQ(test::Snapshot(db_).count("RWGEDCOM.JNL"), 0u);
}

// --- Check before you change ---

struct ReadOnlyCase {
  const char* name;
  std::function<void(FileFaults& f, const std::string& root)> make;  // after the sharing
  std::vector<std::string> command;
  std::vector<std::string> lines;
};

void PrintTo(const ReadOnlyCase& k, std::ostream* out) { *out << k.name; }

class ReadOnlyFiles : public FileFaults, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyFiles, AreNamedBeforeAnythingChanges) {
  const ReadOnlyCase& k = GetParam();
  test::WriteFile(db_ + "/F1N" + std::to_string(first_person_) + ".TXT", "stale notes\r\n");
  fs::create_directory(db_ + "/notes");
  test::ShareWithAll(root_.path());
  k.make(*this, root_.path());
  const Files before = test::Snapshot(root_.path());
  test::RunResult run = Run(k.command, {.as_nobody = true});
  EXPECT_EQ(run.status, 1) << run.output;
  for (const std::string& line : k.lines) {
    EXPECT_TRUE(HasLine(run.output, line)) << line << run.output;
  }
  EXPECT_EQ(run.output.find("undone"), std::string::npos) << run.output;  // nothing to undo
  EXPECT_EQ(test::Snapshot(root_.path()), before);
  // Nothing is left for the next run to refuse.
  run = Export({.as_nobody = true});
  EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyFiles,
    ::testing::Values(
        ReadOnlyCase{"alpha file",
                     [](FileFaults&, const std::string& root) {
                       chmod((root + "/db/alphfile.DT4").c_str(), 0444);
                     },
                     kImport,
                     {"rwgedcom: Error - the import cannot change db/alphfile.DT4: Permission "
                      "denied - nothing was changed.\n"}},
        ReadOnlyCase{"note file",
                     [](FileFaults&, const std::string& root) {
                       chmod((root + "/db/F1N10.TXT").c_str(), 0444);  // the first new person's
                     },
                     kImport,
                     {"rwgedcom: Error - the import cannot change db/F1N10.TXT: Permission "
                      "denied - nothing was changed.\n"}},
        ReadOnlyCase{
            "notes folder",
            [](FileFaults&, const std::string& root) { chmod((root + "/db/notes").c_str(), 0555); },
            {"import", "--db", "db", "--notes", "notes\\", "IN.GED"},
            {"rwgedcom: Error - the import cannot change db/notes: Permission denied - "
             "nothing was changed.\n"}},
        // The design's open-files report stays; the file and the reason follow it.
        ReadOnlyCase{"record file",
                     [](FileFaults&, const std::string& root) {
                       chmod((root + "/db/MARRFILE.DT4").c_str(), 0444);
                     },
                     kImport,
                     {"rwgedcom: db/MARRFILE.DT4: Permission denied\n",
                      "rwgedcom: in your CONFIG.SYS file. Then reboot and start again.\n"}}),
    [](const ::testing::TestParamInfo<ReadOnlyCase>& param) {
      return test::CaseName(param.param.name);
    });

// The dialogue's screen stays as designed; the file and the reason are
// told beside it.
TEST_F(FileFaults, TheOpenFilesReportIsFollowedByTheFileAndTheReason) {
  fs::remove(db_ + "/MESSFILE.DT4");
  fs::create_directory(db_ + "/MESSFILE.DT4");
  ScriptedConsole console({"A", "C", db_, root_ / "IN.GED", ""});
  EXPECT_EQ(RunDialogue(console, StandardConverters()), ExitStatus::kFailed);
  const std::string db = db_ + "\\";
  EXPECT_TRUE(console.transcript().ends_with(
      "\nOPENING " + db + "FAMLFILE.DT4\nOPENING " + db + "MARRFILE.DT4\nOPENING " + db +
      "MESSFILE.DT4\n\nError - you need the line\n\nFILES=12\n\nin your CONFIG.SYS file. Then "
      "reboot and start again.\n\nProgram stopped - no merging done\n\npush enter<IN >\n"))
      << console.transcript();
  EXPECT_EQ(console.notes(), db + "MESSFILE.DT4: it is a directory\n");
}

// A GEDCOM name on a drive with no directory set: the screen's line as it
// was, and beside it the name and why it leads nowhere.
TEST_F(FileFaults, AGedcomNameOnADriveWithoutADirectorySaysWhy) {
  ScriptedConsole console({"C", "C", db_, "Q:\\OUT.GED", ""});
  EXPECT_EQ(RunDialogue(console, StandardConverters()), ExitStatus::kFailed);
  EXPECT_TRUE(console.transcript().ends_with(
      "\nOPENING Q:\\OUT.GED\n\nError trying to open file: Q:\\OUT.GED\n\nProgram stopped - no "
      "merging done\n\npush enter<IN >\n"))
      << console.transcript();
  EXPECT_EQ(console.notes(), "Q:\\OUT.GED: no directory is set for drive Q: (RWGEDCOM_DRIVE_Q)\n");
}

// --- Only regular files ---

struct FifoCase {
  const char* name;
  const char* fifo;  // in the run folder
  bool crashed_first;
  std::vector<std::string> command;
  std::string line;
};

void PrintTo(const FifoCase& k, std::ostream* out) { *out << k.name; }

class Fifos : public FileFaults, public ::testing::WithParamInterface<FifoCase> {};

TEST_P(Fifos, AreRefusedByNameWithoutWaiting) {
  const FifoCase& k = GetParam();
  if (k.crashed_first) {
    Crash();
    fs::remove(LockPath());  // the stopped run's; a run that ends in order removes it
  }
  fs::remove(root_ / k.fifo);
  ASSERT_EQ(mkfifo((root_ / k.fifo).c_str(), 0666), 0);
  const Files before = test::Snapshot(db_);
  test::RunResult run = Run(k.command, {.timeout_seconds = kDeadline});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(HasLine(run.output, k.line)) << run.output;
  EXPECT_EQ(test::Snapshot(db_), before);
  EXPECT_EQ(fs::status(root_ / k.fifo).type(), fs::file_type::fifo);
}

const std::string kJournalFifo =
    "rwgedcom: An unfinished import cannot be undone here (db/RWGEDCOM.JNL: it is a FIFO, not a "
    "regular file) - nothing was changed.\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Fifos,
    ::testing::Values(
        FifoCase{"journal exported", "db/RWGEDCOM.JNL", true, kExport, kJournalFifo},
        FifoCase{"journal imported", "db/RWGEDCOM.JNL", true, kImport, kJournalFifo},
        FifoCase{"output", "OUT.GED", false, kExport,
                 "rwgedcom: OUT.GED: it is a FIFO, not a regular file\n"},
        FifoCase{"name file", "db/FAMLFILE.DT4", false, kExport,
                 "rwgedcom: db/FAMLFILE.DT4: it is a FIFO, not a regular file\n"},
        FifoCase{"message file", "db/MESSFILE.DT4", false, kImport,
                 "rwgedcom: db/MESSFILE.DT4: it is a FIFO, not a regular file\n"},
        FifoCase{"alpha file", "db/alphfile.DT4", false, kImport,
                 "rwgedcom: Error - the import cannot change db/alphfile.DT4: it is a FIFO, not a "
                 "regular file - nothing was changed.\n"},
        FifoCase{"GEDCOM file read", "IN.GED", false, kImport,
                 "rwgedcom: IN.GED: it is a FIFO, not a regular file\n"}),
    [](const ::testing::TestParamInfo<FifoCase>& param) {
      return test::CaseName(param.param.name);
    });

TEST(RegularFiles, EachWayOfOpeningRefusesAFifoAtOnce) {
  test::TempDir dir;
  const std::string fifo = dir / "F";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  const std::string reason = "it is a FIFO, not a regular file";
  const std::vector<std::pair<const char*, std::function<std::string()>>> opens = {
      {"HostFile read",
       [&] {
         HostFile f;
         std::string e;
         return f.Open(fifo, HostFile::Mode::kRead, e) ? "" : e;
       }},
      {"HostFile replace",
       [&] {
         HostFile f;
         std::string e;
         return f.Open(fifo, HostFile::Mode::kReplace, e) ? "" : e;
       }},
      {"RandomFile",
       [&] {
         RandomFile f;
         std::string e;
         return f.Open(fifo, e) ? "" : fifo + ": " + e;
       }},
      {"TextReader",
       [&] {
         TextReader f;
         std::string e;
         return f.Open(fifo, e) ? "" : fifo + ": " + e;
       }},
      {"TextWriter",
       [&] {
         TextWriter f;
         std::string e;
         return f.Create(fifo, e) ? "" : fifo + ": " + e;
       }},
  };
  for (const auto& way : opens) {
    SCOPED_TRACE(way.first);
    const std::function<std::string()>& open = way.second;
    int status = test::RunInChild([&] { return open() == fifo + ": " + reason ? 0 : 1; },
                                  {.timeout_seconds = kDeadline});
    EXPECT_EQ(status, 0);
  }
}

// --- Files far larger than a database holds ---

// A "$$" file without a line end is read only to the cap (1 MiB and the last
// line begun before it), whatever its size: a sparse file of a terabyte.
TEST_F(FileFaults, ATextFileOfATerabyteIsReadOnlyToTheCap) {
  const std::string big = db_ + "/BIG.TXT";
  test::WriteFile(big, "The first line\r\n");
  // A terabyte where the file system allows it, else 20 GiB.
  if (truncate(big.c_str(), int64_t{1} << 40) != 0) {
    ASSERT_EQ(truncate(big.c_str(), int64_t{20} << 30), 0);
  }

  TextReader reader;
  std::string error;
  ASSERT_TRUE(reader.Open(big, error)) << error;
  reader.set_max_line(255);
  reader.set_end((1 << 20) + 257);
  const int64_t read_before = BytesRead();
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  const int64_t read = BytesRead() - read_before;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "The first line");
  EXPECT_EQ(lines[1], std::string(255, '\0'));
  if (read_before >= 0) {
    EXPECT_LE(read, (1 << 20) + 257 + 4096);  // and /proc/self/io itself
  }

  // The export of a person whose note names it.
  {
    ScriptedConsole console;
    std::unique_ptr<Conversion> c = test::OpenDatabase(console, db_);
    const int k = c->next_message_number;
    Record<MessageRecord> message = NewRecord<MessageRecord>(k);
    message.SetNum5(MessageRecord::owner, 1);
    message.SetText(MessageRecord::text, "$$db\\BIG.TXT");
    c->db.messages.Write(k, message);
    Record<NameRecord> person = c->db.names.Read(1);
    for (int slot = 1; slot <= NameRecord::messages.count; ++slot) {
      person.SetNum2(NameRecord::messages, slot == 1 ? k : 0, slot);
    }
    c->db.names.Write(1, person);
    c->CloseFiles();
  }
  test::RunResult run = test::RunBinary({RW_BINARY}, "C\nC\ndb\nOUT.GED\nY\n", root_.path(), true,
                                        {.timeout_seconds = kDeadline});
  EXPECT_EQ(run.status, 0) << run.output.substr(0, 2000);
  EXPECT_NE(test::ReadFile(root_ / "OUT.GED").find("1 NOTE The first line\r\n"), std::string::npos);
}

// A name file of over 2 GiB (sparse): counted by its size, read no further
// than the records a database can number.
TEST_F(FileFaults, TheCheckCountsAFileOfOverTwoGigabytesWhole) {
  const std::string names = db_ + "/FAMLFILE.DT4";
  const int64_t size = (int64_t{2} << 30) + 3 * 230 + 17;
  ASSERT_EQ(truncate(names.c_str(), size), 0);
  const int64_t records = size / 230;
  const int64_t read_before = BytesRead();
  CheckResult result = CheckDatabase(db_);
  const int64_t read = BytesRead() - read_before;
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.people, records);
  EXPECT_EQ(test::CountOf(result, FaultKind::kTooManyRecords), records - 32767);
  EXPECT_EQ(test::CountOf(result, FaultKind::kPartialRecord), 1);
  const std::string report = FormatCheckReport("db", result);
  EXPECT_TRUE(report.starts_with("Database db: " + std::to_string(records) + " people, "))
      << report;
  EXPECT_NE(report.find("FAMLFILE.DT4: partial last record: 1 (record " +
                        std::to_string(records + 1) + ")\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("FAMLFILE.DT4: more than 32767 records: " +
                        std::to_string(records - 32767) + " (records 32768, ...)\n"),
            std::string::npos)
      << report;
  if (read_before >= 0) {
    EXPECT_LT(read, int64_t{64} << 20);
  }
  EXPECT_FALSE(test::FileExists(db_ + "/RWGEDCOM.LCK"));
}

// --- Too little memory ---

#if defined(__SANITIZE_ADDRESS__)
#define RW_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RW_NO_ADDRESS_LIMIT 1
#endif
#endif

// An import under address-space limits from too little to start to enough:
// each ends with a clean line and status 1 (the import undone) or completes;
// never an abort.
TEST_F(FileFaults, TooLittleMemoryEndsCleanlyAndUndoesTheImport) {
#ifdef RW_NO_ADDRESS_LIMIT
  GTEST_SKIP() << "the address sanitizer needs far more address space than any limit here";
#endif
  test::TempDir reference;
  fs::create_directory(reference / "db");
  test::CopyTree(db_, reference / "db");
  test::CopyTree(root_ / "IN.GED", reference / "IN.GED");
  ASSERT_EQ(
      test::RunBinary({RW_BINARY, "import", "--db", "db", "IN.GED"}, "", reference.path()).status,
      0);
  const Files complete = test::Snapshot(reference / "db");
  std::vector<size_t> limits;
  for (size_t kib = 4096; kib <= 24576; kib += 256) limits.push_back(kib << 10);
  for (size_t mib : {32u, 48u, 64u, 128u, 256u}) limits.push_back(mib << 20);
  int undone = 0;
  int completed = 0;
  for (size_t limit : limits) {
    SCOPED_TRACE("address space " + std::to_string(limit >> 10) + " KiB");
    fs::remove_all(db_);
    fs::create_directory(db_);
    test::CopyTree(RW_EXAMPLES "/database", db_);
    test::RunResult run = Import({.timeout_seconds = kDeadline, .address_space = limit});
    EXPECT_EQ(run.output.find("terminate"), std::string::npos) << run.output;
    if (run.status == 127) {  // no room to start it (exec, or the loader's libraries): nothing ran
      EXPECT_EQ(test::Snapshot(db_), original_);
    } else if (run.status == 1) {
      EXPECT_NE(run.output.find("rwgedcom: Out of memory - the program stops.\n"),
                std::string::npos)
          << run.output;
      EXPECT_EQ(test::Snapshot(db_), original_) << run.output;
      undone += run.output.find("The import was undone") != std::string::npos;
    } else {
      ASSERT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(test::Snapshot(db_), complete);
      ++completed;
    }
  }
  EXPECT_GT(undone, 0);
  EXPECT_GT(completed, 0);
}

}  // namespace
}  // namespace rw
