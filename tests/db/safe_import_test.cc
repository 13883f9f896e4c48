// The real program on a copy of the example database: an import that is
// stopped at any point - at each of its writes, by SIGKILL, by one of its
// own stop reports, by a full disk - leaves the database and its message
// text files as they were before it or as a complete import leaves them;
// and a run never works on a database another run holds.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db/database.h"
#include "host/database_lock.h"
#include "host/write_hook.h"
#include "support/crash_support.h"
#include "support/records.h"
#include "support/samples.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::ReadFile;
using test::Snapshot;
using test::TempDir;
using test::WriteFile;
using Files = std::map<std::string, std::string>;

constexpr const char* kImportAnswers = "A\nC\ndb\nIN.GED\ndb\\\n1\n1\nY\n";
constexpr const char* kExportAnswers = "C\nC\ndb\nOUT.GED\nY\n";
constexpr const char* kUndone = "The import was undone - the database is as it was before.";
constexpr const char* kRecovered =
    "An unfinished import was undone - the database is as it was before it.";
constexpr const char* kInUse = "The database is in use by another run - try again later.";

struct Limits {
  std::vector<std::pair<std::string, std::string>> env;
  rlim_t file_size = RLIM_INFINITY;
  bool as_nobody = false;  // run as the unprivileged user (test::BecomeNobody)
};

// Starts the program in dir with its answers on a pipe; Finish() closes the
// pipe (after more answers, if given) and waits. What the program shows is
// read from a pipe too, so a file size limit bears on the database only.
class ProgramRun {
 public:
  ProgramRun(const std::string& dir, const std::string& answers, const Limits& limits = {}) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      if (chdir(dir.c_str()) != 0) _exit(126);
      if (limits.as_nobody && !test::BecomeNobody()) _exit(125);
      for (const auto& [name, value] : limits.env) setenv(name.c_str(), value.c_str(), 1);
      if (limits.file_size != RLIM_INFINITY) {
        struct rlimit limit = {limits.file_size, limits.file_size};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      // The test build: some runs stop at a chosen write.
      execl(RW_TEST_BINARY, RW_TEST_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    reader_ = std::thread([this, fd = out[0]] {
      char buffer[4096];
      ssize_t n;
      while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        std::lock_guard<std::mutex> hold(mutex_);
        output_.append(buffer, static_cast<size_t>(n));
      }
      close(fd);
    });
    Send(answers);
  }
  ~ProgramRun() {
    if (pid_ > 0) Finish();
  }

  void Send(const std::string& text) {
    if (!text.empty() && write(in_, text.data(), text.size()) < 0) std::abort();
  }
  void Kill() { kill(pid_, SIGKILL); }
  // Input ended: every pause then ends at once.
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  int Finish(const std::string& more = "") {
    Send(more);
    CloseInput();
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    reader_.join();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string Output() {
    std::lock_guard<std::mutex> hold(mutex_);
    return output_;
  }
  // Waits (without a deadline of its own: ctest has one) until the output shows text.
  void WaitFor(const std::string& text) {
    while (Output().find(text) == std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::string output_;
};

struct Ended {
  int status;
  std::string output;
};

Ended RunToEnd(const std::string& dir, const std::string& answers, const Limits& limits = {}) {
  ProgramRun run(dir, answers, limits);
  int status = run.Finish();
  return {status, run.Output()};
}

// A person with 30 note lines (five message records, then F1N and F2N text
// files), her husband, their family, and a family named that never comes.
std::string NotesGedcom() {
  std::vector<std::string> lines = {"0 HEAD",      "1 SOUR TEST",
                                    "0 @I1@ INDI", "1 NAME Nora /Notes/",
                                    "1 SEX F",     "1 NOTE The first line of her notes."};
  for (int i = 2; i <= 30; ++i) lines.push_back("2 CONT Note line " + std::to_string(i) + ".");
  for (const char* line : {"1 FAMS @F1@", "0 @I2@ INDI", "1 NAME Ned /Notes/", "1 SEX M", "1 BIRT",
                           "2 DATE 1 MAY 1901", "2 PLAC Leeds", "1 FAMS @F1@", "1 FAMS @F9@",
                           "0 @F1@ FAM", "1 HUSB @I2@", "1 WIFE @I1@", "0 TRLR"}) {
    lines.push_back(line);
  }
  return test::Gedcom(lines);
}

class SafeImport : public ::testing::Test {
 protected:
  // A run directory holding IN.GED and db/, a copy of the example database
  // whose first marriage lost its wife (so the import's marriage check
  // rewrites that stored record) and with a stale text file of the number
  // the import's first person gets (so it is emptied and must come back).
  std::string MakeRun(const std::string& name, const std::string& gedcom) {
    std::string dir = root_ / name;
    std::filesystem::create_directories(dir + "/db");
    test::CopyTree(RW_TEST_DATA "/../../examples/database", dir + "/db");
    std::string marriages = ReadFile(dir + "/db/MARRFILE.DT4");
    marriages.replace(7, 2, "  ");
    WriteFile(dir + "/db/MARRFILE.DT4", marriages);
    int first = static_cast<int>(ReadFile(dir + "/db/FAMLFILE.DT4").size() / 230) + 1;
    WriteFile(dir + "/db/F1N" + std::to_string(first) + ".TXT", "stale notes\r\n");
    WriteFile(dir + "/IN.GED", gedcom);
    return dir;
  }

  Files Db(const std::string& dir) const { return Snapshot(dir + "/db"); }

  TempDir root_;
};

// The state a complete import of the fixture leaves.
Files CompleteImport(const std::string& dir) {
  Ended done = RunToEnd(dir, kImportAnswers);
  EXPECT_EQ(done.status, 0) << done.output;
  EXPECT_NE(done.output.find("All done!"), std::string::npos) << done.output;
  return Snapshot(dir + "/db");
}

TEST_F(SafeImport, CompleteImportRewritesAnOldMarriageAndEmptiesAStaleTextFile) {
  std::string dir = MakeRun("complete", NotesGedcom());
  Files before = Db(dir);
  Files after = CompleteImport(dir);
  EXPECT_NE(after.at("MARRFILE.DT4").substr(0, 98), before.at("MARRFILE.DT4").substr(0, 98));
  EXPECT_NE(after.at("F1N10.TXT"), before.at("F1N10.TXT"));
  EXPECT_EQ(after.count("F2N10.TXT"), 1u);
  EXPECT_EQ(after.count("RWGEDCOM.JNL") + after.count("RWGEDCOM.LCK"), 0u);
  // F9 never came: its number is kept by a cleared record, and no record is a hole.
  for (const auto& [name, bytes] : after) {
    EXPECT_EQ(bytes.find(std::string(8, '\0')), std::string::npos) << name;
  }
}

TEST_F(SafeImport, StoppedAtAnyWriteIsUndoneByTheNextRun) {
  std::string complete = MakeRun("reference", NotesGedcom());
  const Files before = Db(complete);
  const Files after = CompleteImport(complete);
  int undone = 0;
  int writes = 0;
  for (int n = 1;; ++n) {
    SCOPED_TRACE("stopped at write " + std::to_string(n));
    std::string dir = MakeRun("crash" + std::to_string(n), NotesGedcom());
    Ended crashed =
        RunToEnd(dir, kImportAnswers, {{{"RWGEDCOM_TEST_CRASH_AT_WRITE", std::to_string(n)}}});
    if (crashed.status == 0) {
      EXPECT_EQ(Db(dir), after);
      writes = n - 1;
      break;
    }
    ASSERT_EQ(crashed.status, kCrashExitStatus) << crashed.output;
    // The next run (an export) puts the database right before it reads it.
    Ended next = RunToEnd(dir, kExportAnswers);
    EXPECT_EQ(next.status, 0) << next.output;
    Files now = Db(dir);
    if (now == before) {
      ++undone;
    } else {
      EXPECT_EQ(now, after) << next.output;
    }
    ASSERT_LT(n, 2000) << "the import never completed";
  }
  std::cout << "[   INFO   ] " << writes << " write points, " << undone << " undone\n";
  EXPECT_GT(undone, 0);
  EXPECT_GT(writes, 10);
}

TEST_F(SafeImport, KilledAtAnyMomentOfALargeImportIsUndoneByTheNextRun) {
  RW_SAMPLES_OR_SKIP(samples);
  const std::string sample = samples + "/royal92.ged";
  if (!test::FileExists(sample)) GTEST_SKIP() << "no GEDCOM sample at " << sample;
  const std::string gedcom = ReadFile(sample);
  std::string complete = MakeRun("reference", gedcom);
  const Files before = Db(complete);
  const Files after = CompleteImport(complete);
  int undone = 0;
  int kept = 0;
  for (int delay_ms : {0, 1, 2, 3, 4, 6, 8, 10, 13, 16, 20, 25, 30, 40, 60, 100}) {
    SCOPED_TRACE("killed after " + std::to_string(delay_ms) + " ms");
    std::string dir = MakeRun("kill" + std::to_string(delay_ms), gedcom);
    ProgramRun run(dir, kImportAnswers);
    run.CloseInput();
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    run.Kill();
    int status = run.Finish();
    Ended next = RunToEnd(dir, kExportAnswers);
    EXPECT_EQ(next.status, 0) << next.output;
    Files now = Db(dir);
    EXPECT_TRUE(now == before || now == after) << "status " << status << "\n" << next.output;
    (now == before ? undone : kept) += 1;
  }
  std::cout << "[   INFO   ] " << undone << " kills undone, " << kept << " after the end\n";
}

TEST_F(SafeImport, ALeftJournalIsUndoneAndReported) {
  std::string dir = MakeRun("left", NotesGedcom());
  Ended crashed = RunToEnd(dir, kImportAnswers, {{{"RWGEDCOM_TEST_CRASH_AT_WRITE", "12"}}});
  ASSERT_EQ(crashed.status, kCrashExitStatus);
  ASSERT_TRUE(test::FileExists(dir + "/db/RWGEDCOM.JNL"));
  Ended next = RunToEnd(dir, "S\n");  // the menu's stop: the database is not opened
  EXPECT_TRUE(test::FileExists(dir + "/db/RWGEDCOM.JNL"));
  next = RunToEnd(dir, kImportAnswers);
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_NE(next.output.find(std::string("\n") + kRecovered + "\n"), std::string::npos)
      << next.output;
  // The recovered database took the whole import again.
  std::string reference = MakeRun("reference", NotesGedcom());
  EXPECT_EQ(Db(dir), CompleteImport(reference));
}

// The export runs as nobody, for whom the read-only directory is read-only.
TEST_F(SafeImport, AJournalThatCannotBeUndoneChangesNothing) {
  std::string dir = MakeRun("readonly", NotesGedcom());
  ASSERT_EQ(RunToEnd(dir, kImportAnswers, {{{"RWGEDCOM_TEST_CRASH_AT_WRITE", "12"}}}).status,
            kCrashExitStatus);
  const Files left = Db(dir);
  test::ShareWithAll(dir);
  std::filesystem::permissions(dir + "/db",
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  Limits as_nobody;
  as_nobody.as_nobody = true;
  Ended next = RunToEnd(dir, kExportAnswers, as_nobody);
  std::filesystem::permissions(dir + "/db", std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(next.status, 1);
  EXPECT_NE(next.output.find("An unfinished import cannot be undone here"), std::string::npos)
      << next.output;
  EXPECT_EQ(Db(dir), left);
}

// Each way the import stops itself: the report as it always was, the undo line,
// status 1, and the database as it was.
TEST_F(SafeImport, StopReportsUndoTheImport) {
  std::string many = "0 HEAD\r\n";
  for (int i = 1; i <= 13001; ++i) {
    many += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME A /B" + std::to_string(i) + "/\r\n";
  }
  many += "0 TRLR\r\n";
  struct Case {
    const char* name;
    std::string gedcom;
    std::string report;
    rlim_t file_size = RLIM_INFINITY;
  };
  const Case cases[] = {
      {"too_many", many, "TOO MANY TO ADD"},
      {"full_disk", NotesGedcom(), "File too large", 2100},
      {"wrong_dialect", "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME A /B/\r\n0 EOF\r\n", "2.0 format file."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string dir = MakeRun(k.name, k.gedcom);
    const Files before = Db(dir);
    Limits limits;
    limits.file_size = k.file_size;
    Ended run = RunToEnd(dir, kImportAnswers, limits);
    EXPECT_EQ(run.status, 1) << run.output;
    size_t report = run.output.find(k.report);
    size_t undone = run.output.find(kUndone);
    EXPECT_NE(report, std::string::npos) << run.output;
    EXPECT_NE(undone, std::string::npos) << run.output;
    EXPECT_LT(report, undone);
    EXPECT_EQ(Db(dir), before);
  }
}

TEST_F(SafeImport, RecordLimitUndoesTheImport) {
  std::string dir = root_ / "limit";
  std::filesystem::create_directories(dir + "/db");
  std::string names;
  for (int i = 0; i < 32766; ++i) names += test::BlankRecord(230);
  WriteFile(dir + "/db/FAMLFILE.DT4", names);
  WriteFile(dir + "/IN.GED", NotesGedcom());
  const Files before = Db(dir);
  Ended run = RunToEnd(dir, kImportAnswers);
  EXPECT_EQ(run.status, 1) << run.output.substr(run.output.size() - 500);
  EXPECT_NE(run.output.find("cannot hold more than 32767 people"), std::string::npos);
  EXPECT_NE(run.output.find(kUndone), std::string::npos);
  EXPECT_EQ(Db(dir), before);  // the three files the import created are gone again
}

TEST_F(SafeImport, MessageTextFileThatCannotBeCreatedUndoesTheImport) {
  struct Case {
    const char* name;
    std::string message_path;
    bool symlink;
  };
  for (const Case& k : {Case{"missing_dir", "nowhere", false}, Case{"symlink", "db", true}}) {
    SCOPED_TRACE(k.name);
    std::string dir = MakeRun(k.name, NotesGedcom());
    WriteFile(dir + "/target.txt", "not to be touched\r\n");
    if (k.symlink) {
      std::filesystem::remove(dir + "/db/F1N10.TXT");
      std::filesystem::create_symlink(dir + "/target.txt", dir + "/db/F1N10.TXT");
    }
    const Files before = Db(dir);
    Ended run = RunToEnd(dir, "A\nC\ndb\nIN.GED\n" + k.message_path + "\\\n1\n1\nY\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot create message text file " + k.message_path + "\\F1N10.TXT"),
              std::string::npos)
        << run.output;
    if (k.symlink) {
      EXPECT_NE(run.output.find("symbolic link"), std::string::npos);
    }
    EXPECT_NE(run.output.find(kUndone), std::string::npos);
    EXPECT_EQ(Db(dir), before);
    EXPECT_EQ(ReadFile(dir + "/target.txt"), "not to be touched\r\n");
  }
}

TEST_F(SafeImport, AnsweringNoLeavesTheDirectoryAsItWas) {
  std::string dir = root_ / "no";
  std::filesystem::create_directories(dir + "/db");
  WriteFile(dir + "/IN.GED", NotesGedcom());
  Ended run = RunToEnd(dir, "A\nC\ndb\nIN.GED\ndb\n1\n1\nN\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(Db(dir).empty());
}

// A second run while one holds the database: refused, nothing changed; the
// first goes on to the end.
TEST_F(SafeImport, OneRunAtATime) {
  struct Case {
    const char* name;
    const char* first;  // up to where the first run waits for its next answer
    const char* rest;   // what it is then given
    const char* waits;  // the question it waits at
    const char* second;
    bool refused;
  };
  const char* import_rest = "db\\\n1\n1\nY\n";
  const char* text_question = "the message text file created on?";
  const char* census = "Rootwell files currently contain:";
  const Case cases[] = {
      {"import_import", "A\nC\ndb\nIN.GED\n", import_rest, text_question, kImportAnswers, true},
      {"import_export", "A\nC\ndb\nIN.GED\n", import_rest, text_question, kExportAnswers, true},
      // The export holds its lock from the opening of the files; waiting at the
      // census, before the screen's pauses, keeps the test from sitting through them.
      {"export_import", "C\nC\ndb\nOUT.GED\n", "Y\n", census, kImportAnswers, true},
      {"export_export", "C\nC\ndb\nOUT.GED\n", "Y\n", census, "C\nC\ndb\nOTHER.GED\nY\n", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::string dir = MakeRun(k.name, NotesGedcom());
    const Files before = Db(dir);
    ProgramRun first(dir, k.first);
    first.WaitFor(k.waits);
    Ended second = RunToEnd(dir, k.second);
    if (k.refused) {
      EXPECT_EQ(second.status, 1) << second.output;
      EXPECT_TRUE(second.output.ends_with(std::string(kInUse) + "\n")) << second.output;
      EXPECT_EQ(Db(dir).size(), before.size() + 1);  // the first run's lock file
    } else {
      EXPECT_EQ(second.status, 0) << second.output;
    }
    EXPECT_EQ(first.Finish(k.rest), 0) << first.Output();
    EXPECT_EQ(Db(dir).count("RWGEDCOM.LCK"), 0u);
  }
}

// --- The export: what a stored "$$" line or field can make it write ---

class SafeExport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(db_dir_);
    db_ = test::OpenDatabase(console_, db_dir_);
  }

  // Person 1 with the given occupation and message lines.
  void Person(std::string_view occupation, const std::vector<std::string>& messages) {
    for (size_t i = 0; i < messages.size(); ++i) {
      int k = static_cast<int>(i) + 1;
      Record<MessageRecord> m = NewRecord<MessageRecord>(k);
      m.SetNum5(MessageRecord::owner, 1);
      m.SetText(MessageRecord::text, messages[i]);
      db_->db.messages.Write(k, m);
    }
    Record<NameRecord> n = NewRecord<NameRecord>(1);
    n.SetText(NameRecord::name, "Ann Lee");
    n.SetText(NameRecord::occupation, occupation);
    for (size_t i = 0; i < messages.size(); ++i) {
      n.SetNum2(NameRecord::messages, static_cast<int>(i) + 1, static_cast<int>(i) + 1);
    }
    db_->db.names.Write(1, n);
    db_->CloseFiles();
  }

  Ended Export(const std::string& answers) { return RunToEnd(root_.path(), answers); }

  // The lines of the GEDCOM written, without their CR LF.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::string text = ReadFile(root_ / "OUT.GED");
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  TempDir root_;
  const std::string db_dir_ = root_ / "db";
  ScriptedConsole console_;
  std::unique_ptr<Conversion> db_;
};

TEST_F(SafeExport, OnlyMessageTextFilesAreCopied) {
  WriteFile(db_dir_ + "/F1N1.TXT", "a note of her own\r\n");
  WriteFile(root_ / "host.secret", "not for the GEDCOM\r\n");
  std::filesystem::create_symlink(root_ / "host.secret", db_dir_ + "/LINK.TXT");
  std::filesystem::create_hard_link(db_dir_ + "/FAMLFILE.DT4", db_dir_ + "/NAMES.TXT");
  // (A "$$" line naming the GEDCOM file itself makes the export refuse to
  // write it at all; the command line's tests show that.)
  const std::vector<std::string> refused = {"\\etc\\passwd", "\\proc\\self\\status", "host.secret",
                                            "db\\LINK.TXT", "db\\NAMES.TXT"};
  std::vector<std::string> messages = {"$$db\\f1n1.txt"};
  for (const std::string& name : refused) messages.push_back("$$" + name);
  Person("", messages);
  Ended run = Export(kExportAnswers);
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "1 NOTE a note of her own"), lines.end());
  for (const std::string& name : refused) {
    EXPECT_NE(run.output.find("\a\nError trying to open textfile called: " + name + "\n"),
              std::string::npos)
        << name << "\n"
        << run.output;
  }
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("root:"), std::string::npos) << line;
    EXPECT_EQ(line.find("not for the GEDCOM"), std::string::npos) << line;
    EXPECT_EQ(line.find("0 HEAD", 1), std::string::npos) << line;
  }
  EXPECT_EQ(lines.size(), 10u);  // header, the person with her one note, trailer
}

// A text file the import may well write (a long note gives megabytes) is
// copied whole; only past 64 MB is one cut, and told beside the screen.
TEST_F(SafeExport, ATextFileIsCopiedWholeUpTo64MegabytesAndLinesAt255Characters) {
  WriteFile(db_dir_ + "/LONG.TXT", std::string(3 << 20, 'x') + "\r\nafter\r\n");
  std::string many;
  while (many.size() < (3 << 20)) many += std::string(99, 'y') + "\r\n";
  WriteFile(db_dir_ + "/MANY.TXT", many);
  // 64 MB of nothing (a hole), then a line past the cap.
  {
    std::ofstream huge(db_dir_ + "/HUGE.TXT", std::ios::binary);
    huge.seekp((int64_t{64} << 20) - 1);
    huge << "\nbeyond\r\n";
  }
  Person("", {"$$db\\LONG.TXT", "$$db\\MANY.TXT", "$$db\\HUGE.TXT"});
  Ended run = Export(kExportAnswers);
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
  std::vector<std::string> lines = Lines();
  size_t long_lines = 0;
  size_t many_lines = 0;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 7u + 255u);
    long_lines += line.find("xxxx") != std::string::npos;
    many_lines += line.find("yyyy") != std::string::npos;
  }
  EXPECT_EQ(long_lines, 1u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "2 CONT after"), lines.end());
  EXPECT_EQ(many_lines, many.size() / 101);
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "2 CONT beyond"), lines.end());
  EXPECT_NE(run.output.find("HUGE.TXT cut: only its first 64 MB were copied"), std::string::npos)
      << run.output.substr(0, 2000);
}

TEST_F(SafeExport, LineBreaksAndNulsInFieldsAreWrittenAsBlanks) {
  Person(std::string("Occ\r\n0 TRLR", 11), {std::string("x\n0 @I9@ INDI\0y", 15)});
  Ended run = Export(kExportAnswers);
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0 TRLR"), 1);
  EXPECT_EQ(lines.back(), "0 TRLR");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "1 OCCU Occ  0 TRLR"), lines.end());
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& line) { return line.starts_with("1 NOTE x 0 @I9@ INDI y"); }),
            1);
  for (const std::string& line : lines) EXPECT_FALSE(line.starts_with("0 @I9@")) << line;
}

TEST_F(SafeExport, ADatabaseFileIsRefusedAsTheGedcomName) {
  Person("", {});
  const Files before = Snapshot(db_dir_);
  Ended run =
      Export("C\nC\ndb\ndb\\famlfile.dt4\n" + (root_ / "db/MARRFILE.DT4") + "\nOUT.GED\nY\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string refused = "\aThat is a database file - type another name.\n";
  size_t first = run.output.find(refused);
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_NE(run.output.find(refused, first + 1), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("OPENING OUT.GED"), std::string::npos);
  EXPECT_EQ(Snapshot(db_dir_), before);
  EXPECT_FALSE(Lines().empty());
}

// Message text files are the database's too: one of the database directory
// is asked for again, and one a "$$" line names elsewhere ends the export
// before anything is written.
TEST_F(SafeExport, AMessageTextFileIsRefusedAsTheGedcomName) {
  std::filesystem::create_directories(root_ / "NOTES");
  WriteFile(root_ / "NOTES/DIARY.TXT", "kept\r\n");
  Person("", {"$$NOTES\\DIARY.TXT"});
  const Files before = Snapshot(root_.path());
  Ended run = Export("C\nC\ndb\ndb\\f1n1.txt\nNOTES\\diary.txt\nY\n");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("\aThat is a database file - type another name.\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("NOTES\\diary.txt is a message text file of the database - nothing "
                            "was written.\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(Snapshot(root_.path()), before);
}

TEST_F(SafeExport, ADeclinedExportKeepsTheEarlierFile) {
  Person("", {});
  WriteFile(root_ / "OUT.GED", "the earlier export, more than ten bytes");
  Ended run = Export("C\nC\ndb\nOUT.GED\nW\nN\n");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(root_ / "OUT.GED"), "the earlier export, more than ten bytes");
  Files left = Snapshot(root_.path());
  for (const auto& [name, bytes] : left) EXPECT_FALSE(name.ends_with(".TMP")) << name;
}

}  // namespace
}  // namespace rw
