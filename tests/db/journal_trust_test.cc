// What the journal of an unfinished import is trusted with, through the real
// binary: it is applied only to the database it was written for (a folder
// moved whole is that database; a copy, another database, or files put back
// from a backup are not), never when it is damaged, whatever the letter case
// of its name; "recover --force" applies it on the user's word; and an undo
// on a full disk puts the database back before anything that needs space.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "host/write_hook.h"
#include "support/crash_support.h"
#include "support/test_support.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;
using test::ReadFile;
using test::RunBinary;
using test::WriteFile;

constexpr const char* kUndone =
    "An unfinished import was undone - the database is as it was before it.";
constexpr const char* kGedcom = RW_EXAMPLES "/hartley-paf21.ged";

// Notes of an earlier import, longer than the ones the import writes in
// their place.
std::string StaleNotes() {
  std::string notes;
  for (int i = 1; i <= 200; ++i) notes += "stale note line " + std::to_string(i) + "\r\n";
  return notes;
}

// The example database with its first marriage missing its wife (so the
// import rewrites that stored record) and a stale text file of the number
// the import's first person gets (so the import empties it).
void MakeDatabase(const std::string& db) {
  fs::create_directories(db);
  test::CopyTree(RW_EXAMPLES "/database", db);
  std::string marriages = ReadFile(db + "/MARRFILE.DT4");
  marriages.replace(7, 2, "  ");
  WriteFile(db + "/MARRFILE.DT4", marriages);
  int first = static_cast<int>(ReadFile(db + "/FAMLFILE.DT4").size() / 230) + 1;
  WriteFile(db + "/F1N" + std::to_string(first) + ".TXT", StaleNotes());
}

// The import of the example file into run/db (its notes go beside the
// records), stopped at write stop (0: not stopped) by the test build.
int Import(const std::string& run, int stop) {
  std::vector<std::string> args = {RW_BINARY, "import", "--db", "db", kGedcom};
  if (stop == 0) return RunBinary(args, "", run).status;
  args[0] = RW_TEST_BINARY;
  test::ScopedEnv crash("RWGEDCOM_TEST_CRASH_AT_WRITE", std::to_string(stop));
  return RunBinary(args, "", run).status;
}

// The files of a database directory. The lock file a stopped run leaves is
// the run's, not the database's: the next run takes it and removes it.
Files Db(const std::string& dir) {
  Files files = test::Snapshot(dir);
  files.erase("RWGEDCOM.LCK");
  return files;
}

// The program (or its test build, for a run with a test setting) in dir.
test::RunResult Rw(const std::vector<std::string>& args, const std::string& dir,
                   const char* binary = RW_BINARY) {
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  return RunBinary(all, "", dir);
}

// The journal's CRC-32, to write a journal of the earlier version.
uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : bytes) {
    crc ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

std::string Number(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A frame of the earlier version: kind, length, payload, CRC-32 of them.
std::string OldFrame(char kind, const std::string& payload) {
  std::string frame = std::string(1, kind) + Number(payload.size(), 4) + payload;
  return frame + Number(Crc32(frame), 4);
}

// The last write at which the import can stop (found once): after it the
// journal holds every kind of change (text files created and emptied, a
// stored record rewritten) and the records are all appended.
int LastStop() {
  static const int last = [] {
    test::TempDir scratch;
    int last_stop = 0;
    for (int stop = 1; stop < 500; ++stop) {
      std::string run = scratch / std::to_string(stop);
      MakeDatabase(run + "/db");
      if (Import(run, stop) != kCrashExitStatus) break;  // it completed
      last_stop = stop;
    }
    return last_stop;
  }();
  return last;
}

class JournalTrust : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_GT(LastStop(), 5); }

  // A run directory whose db/ an import left unfinished at write stop.
  std::string Stopped(const std::string& name, int stop = LastStop()) {
    std::string run = root_ / name;
    MakeDatabase(run + "/db");
    before_ = Db(run + "/db");
    EXPECT_EQ(Import(run, stop), kCrashExitStatus);
    EXPECT_TRUE(fs::exists(run + "/db/RWGEDCOM.JNL"));
    EXPECT_NE(Db(run + "/db"), before_);
    return run;
  }

  test::TempDir root_;
  Files before_;  // the database before the import
};

TEST_F(JournalTrust, OnlyItsOwnDatabaseTakesTheJournal) {
  struct Case {
    const char* what;
    // Changes the stopped run; returns the database the next run opens.
    std::function<std::string(const std::string& run, const Files& before)> prepare;
    std::string refusal;  // "" when the next run undoes the import
  };
  auto flip = [](const std::string& journal, size_t at) {
    std::string bytes = ReadFile(journal);
    bytes[at] ^= 0x01;
    WriteFile(journal, bytes);
  };
  const std::string mismatch = " does not match this database: ";
  const std::string mismatch_end =
      ". Nothing was changed; \"rwgedcom recover --db DIR --force\" applies it all the same.";
  const std::string damaged_end =
      ". Nothing was changed; put the database back from a backup, then remove the journal.";
  const std::string another = "it was written for another directory - a copy, or another database";
  const Case cases[] = {
      {"the directory moved whole",
       [](const std::string& run, const Files&) {
         fs::rename(run + "/db", run + "/moved");
         return run + "/moved";
       },
       ""},
      {"a copy of the directory",
       [](const std::string& run, const Files&) {
         test::CopyTree(run + "/db", run + "/copy");
         return run + "/copy";
       },
       mismatch + another + mismatch_end},
      {"the journal of another database",
       [](const std::string& run, const Files&) {
         MakeDatabase(run + "/other");
         fs::copy_file(run + "/db/RWGEDCOM.JNL", run + "/other/RWGEDCOM.JNL");
         return run + "/other";
       },
       mismatch + another + mismatch_end},
      {"the name file put back in place from an older backup",
       [](const std::string& run, const Files& before) {
         std::string older = before.at("FAMLFILE.DT4");
         older.resize(older.size() - 230);
         WriteFile(run + "/db/FAMLFILE.DT4", older);  // the same file, shorter
         return run + "/db";
       },
       mismatch + "FAMLFILE.DT4 is shorter than when the import began (1840 bytes, then 2070)" +
           mismatch_end},
      {"the name file put back from a backup as a new file",
       [](const std::string& run, const Files& before) {
         WriteFile(run + "/restored", before.at("FAMLFILE.DT4"));
         fs::rename(run + "/restored", run + "/db/FAMLFILE.DT4");
         return run + "/db";
       },
       mismatch + "FAMLFILE.DT4 is not the file it was written for" + mismatch_end},
      {"a journal of the earlier version",
       [](const std::string& run, const Files&) {
         WriteFile(run + "/db/RWGEDCOM.JNL", "RWJNL1\r\n" + OldFrame('H', std::string(40, '\0')));
         return run + "/db";
       },
       mismatch + "it was written by an earlier version, which did not record its database" +
           mismatch_end},
      {"a bit flipped in the header",
       [&flip](const std::string& run, const Files&) {
         flip(run + "/db/RWGEDCOM.JNL", 20);
         return run + "/db";
       },
       " is damaged: its header fails its check" + damaged_end},
      {"a bit flipped in an entry in the middle",
       [&flip](const std::string& run, const Files&) {
         // The stale text file's name, in the entry of the text files the
         // import may create: the first after the header.
         std::string journal = ReadFile(run + "/db/RWGEDCOM.JNL");
         flip(run + "/db/RWGEDCOM.JNL", journal.find("F1N10.TXT"));
         return run + "/db";
       },
       " is damaged: the entry at byte HEADER_END fails its check" + damaged_end},
      {"the last entry cut short",
       [](const std::string& run, const Files&) {
         // The run stopped while it wrote one more entry.
         std::string journal = ReadFile(run + "/db/RWGEDCOM.JNL");
         WriteFile(run + "/db/RWGEDCOM.JNL", journal + journal.substr(8, 40));
         return run + "/db";
       },
       ""},
      {"the journal's name in small letters",
       [](const std::string& run, const Files&) {
         fs::rename(run + "/db/RWGEDCOM.JNL", run + "/db/rwgedcom.jnl");
         return run + "/db";
       },
       ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string run = Stopped(test::CaseName(k.what));
    const Files stopped = Db(run + "/db");
    const std::string header = ReadFile(run + "/db/RWGEDCOM.JNL").substr(0, 13);
    const std::string db = k.prepare(run, before_);
    const Files prepared = Db(db);
    test::RunResult next = Rw({"export", "--db", db, run + "/OUT.GED"}, run);
    if (k.refusal.empty()) {
      EXPECT_EQ(next.status, 0) << next.output;
      EXPECT_EQ(next.output, std::string(kUndone) + "\n");
      EXPECT_EQ(Db(db), before_);
      continue;
    }
    std::string refusal = k.refusal;
    if (size_t at = refusal.find("HEADER_END"); at != std::string::npos) {
      // The header frame: magic(8), kind(1), length(4), head check(4), payload, check(4).
      size_t length = static_cast<uint8_t>(header[9]) + 256u * static_cast<uint8_t>(header[10]);
      refusal.replace(at, 10, std::to_string(8 + 9 + length + 4));
    }
    const std::string journal = db + "/RWGEDCOM.JNL";
    EXPECT_EQ(next.status, 1) << next.output;
    EXPECT_EQ(next.output, "rwgedcom: The import journal " + journal + refusal + "\n");
    EXPECT_EQ(Db(db), prepared);  // nothing changed, the journal kept
    EXPECT_FALSE(fs::exists(run + "/OUT.GED"));
    if (db != run + "/db") {
      EXPECT_EQ(Db(run + "/db"), stopped);
    }
    // The check tells of it, and so does every further run.
    test::RunResult check = Rw({"check", "--db", db}, run);
    EXPECT_EQ(check.status, 1);
    bool damage = refusal.starts_with(" is damaged");
    std::string detail = refusal.substr(refusal.find(": ") + 2);
    detail.resize(detail.find(". Nothing was changed"));
    EXPECT_NE(check.output.find(std::string("\nRWGEDCOM.JNL: ") +
                                (damage ? "a damaged import journal (never applied)"
                                        : "an import journal that does not match the database "
                                          "(never applied)") +
                                ": 1 (" + detail + ")\n"),
              std::string::npos)
        << check.output;
    test::RunResult import = Rw({"import", "--db", db, kGedcom}, run);
    EXPECT_EQ(import.status, 1);
    EXPECT_NE(import.output.find("rwgedcom: The import journal " + journal + refusal + "\n"),
              std::string::npos)
        << import.output;
    EXPECT_EQ(Db(db), prepared);
  }
}

// "recover --force" applies a journal that does not match, on the user's
// word: the copy's own files are put back (its note paths lie within it),
// and the original is not touched.
TEST_F(JournalTrust, RecoverForceAppliesTheJournalOnTheUsersWord) {
  const std::string run = Stopped("copied");
  const Files stopped = Db(run + "/db");
  test::CopyTree(run + "/db", run + "/copy");
  test::RunResult plain = Rw({"recover", "--db", run + "/copy"}, run);
  EXPECT_EQ(plain.status, 1);
  EXPECT_TRUE(plain.output.starts_with("rwgedcom: The import journal " + run +
                                       "/copy/RWGEDCOM.JNL does not match this database"))
      << plain.output;
  EXPECT_EQ(Db(run + "/copy"), stopped);
  test::RunResult forced = Rw({"recover", "--db", run + "/copy", "--force"}, run);
  EXPECT_EQ(forced.status, 0) << forced.output;
  EXPECT_EQ(forced.output, std::string(kUndone) + "\n");
  EXPECT_EQ(Db(run + "/copy"), before_);
  EXPECT_EQ(Db(run + "/db"), stopped);
  test::RunResult again = Rw({"recover", "--db", run + "/copy"}, run);
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.output, "No unfinished import in " + run + "/copy.\n");
  // The original's own journal still matches it.
  test::RunResult own = Rw({"recover", "--db", run + "/db"}, run);
  EXPECT_EQ(own.status, 0) << own.output;
  EXPECT_EQ(Db(run + "/db"), before_);
}

// Even on the user's word no file is made longer than it is: a record the
// journal kept that lies past the end of a file put back from an older
// backup is not written (it would leave a hole of NUL bytes before it).
TEST_F(JournalTrust, RecoverForceMakesNoFileLonger) {
  const std::string run = Stopped("older");
  WriteFile(run + "/db/MARRFILE.DT4", "");  // put back in place, from before any marriage
  test::RunResult plain = Rw({"recover", "--db", "db"}, run);
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.output.find("MARRFILE.DT4 is shorter than when the import began (0 bytes, then "
                              "392)"),
            std::string::npos)
      << plain.output;
  test::RunResult forced = Rw({"recover", "--db", "db", "--force"}, run);
  EXPECT_EQ(forced.status, 0) << forced.output;
  Files now = Db(run + "/db");
  EXPECT_EQ(now.at("MARRFILE.DT4"), "");
  now.erase("MARRFILE.DT4");
  Files others = before_;
  others.erase("MARRFILE.DT4");
  EXPECT_EQ(now, others);
}

// A journal of the earlier version (absolute paths, no identity) is refused,
// and applied by "recover --force" as that version wrote it.
TEST_F(JournalTrust, AJournalOfTheEarlierVersionIsAppliedOnlyWhenForced) {
  const std::string run = Stopped("earlier");
  const std::string db = fs::absolute(run + "/db").string();
  std::string header;
  for (const char* name :
       {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "alphfile.DT4"}) {
    header += Number(before_.at(name).size(), 8);
  }
  header += before_.at("alphfile.DT4");
  const std::string stale = "F1N10.TXT";
  std::string range = Number(10, 4) + Number(db.size(), 4) + db + stale + '\0';
  std::string emptied =
      Number(db.size() + 1 + stale.size(), 4) + db + "/" + stale + before_.at(stale);
  std::string record =
      std::string(1, '\1') + Number(0, 8) + before_.at("MARRFILE.DT4").substr(0, 98);
  WriteFile(db + "/RWGEDCOM.JNL", "RWJNL1\r\n" + OldFrame('H', header) + OldFrame('P', range) +
                                      OldFrame('E', emptied) + OldFrame('R', record));
  const Files left = Db(db);
  test::RunResult plain = Rw({"export", "--db", db, run + "/OUT.GED"}, run);
  EXPECT_EQ(plain.status, 1);
  EXPECT_NE(plain.output.find("it was written by an earlier version"), std::string::npos)
      << plain.output;
  EXPECT_EQ(Db(db), left);
  test::RunResult forced = Rw({"recover", "--db", db, "--force"}, run);
  EXPECT_EQ(forced.status, 0) << forced.output;
  EXPECT_EQ(Db(db), before_);
}

// The lock in small letters, as names come from DOS media, is the lock.
TEST_F(JournalTrust, TheLockIsFoundInAnyLetterCase) {
  const std::string db = root_ / "db";
  MakeDatabase(db);
  int fd = open((db + "/rwgedcom.lck").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);  // a run that holds the database
  const Files held = Db(db);
  test::RunResult run = Rw({"import", "--db", db, kGedcom}, root_.path());
  close(fd);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "rwgedcom: The database is in use by another run - try again later.\n");
  EXPECT_EQ(Db(db), held);
}

// A full disk, from one write of the import on, and full it stays: the
// import fails, and its undo puts every record file back first (that frees
// space and needs none); a text file that needs space to get its bytes back
// is named, its journal kept, and the next run finishes the undo.
TEST_F(JournalTrust, AnUndoOnAFullDiskPutsTheRecordsBackFirst) {
  int undone = 0;
  int unfinished = 0;
  for (int full = 1; full <= LastStop(); ++full) {
    SCOPED_TRACE("the disk full from write " + std::to_string(full));
    const std::string run = root_ / ("full" + std::to_string(full));
    MakeDatabase(run + "/db");
    const Files before = Db(run + "/db");
    test::RunResult failed;
    {
      test::ScopedEnv disk_full("RWGEDCOM_TEST_DISK_FULL_AT_WRITE", std::to_string(full));
      failed = Rw({"import", "--db", "db", kGedcom}, run, RW_TEST_BINARY);
    }
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("No space left on device"), std::string::npos) << failed.output;
    Files now = Db(run + "/db");
    for (const char* name :
         {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4", "alphfile.DT4"}) {
      EXPECT_EQ(now.at(name), before.at(name)) << name;
    }
    if (now.count("RWGEDCOM.JNL") == 0) {
      EXPECT_EQ(now, before);
      ++undone;
      continue;
    }
    ++unfinished;
    EXPECT_NE(failed.output.find("rwgedcom: The import could not be undone: db/F1N10.TXT: No "
                                 "space left on device\nrwgedcom: It will be undone when the "
                                 "program next opens this database.\n"),
              std::string::npos)
        << failed.output;
    test::RunResult next = Rw({"export", "--db", "db", "OUT.GED"}, run);
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_EQ(next.output, std::string(kUndone) + "\n");
    EXPECT_EQ(Db(run + "/db"), before);
  }
  std::cout << "[   INFO   ] " << undone << " undone at once, " << unfinished
            << " finished by the next run\n";
  EXPECT_GT(undone, 0);
  EXPECT_GT(unfinished, 0);
}

// An import stopped after it appended its records and wrote fewer notes
// into the stale text file than it held; the next run finds the disk full:
// it puts the records back, cannot refill the text file, names it and keeps
// the journal; the run after it finishes the undo.
TEST_F(JournalTrust, ARecoveryOnAFullDiskIsFinishedByTheNextRun) {
  const std::string run = Stopped("stopped");
  ASSERT_LT(fs::file_size(run + "/db/F1N10.TXT"), StaleNotes().size());
  ASSERT_GT(fs::file_size(run + "/db/FAMLFILE.DT4"), before_.at("FAMLFILE.DT4").size());
  test::RunResult full;
  {
    test::ScopedEnv disk_full("RWGEDCOM_TEST_DISK_FULL_AT_WRITE", "1");
    full = Rw({"export", "--db", "db", "OUT.GED"}, run, RW_TEST_BINARY);
  }
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.output,
            "rwgedcom: Undoing an unfinished import stopped (db/F1N10.TXT: No space left on "
            "device) - the journal db/RWGEDCOM.JNL is kept, and the next run finishes the "
            "undo.\n");
  Files now = Db(run + "/db");
  EXPECT_NE(now.at("F1N10.TXT"), StaleNotes());
  EXPECT_EQ(now.count("RWGEDCOM.JNL"), 1u);
  now.erase("F1N10.TXT");
  now.erase("RWGEDCOM.JNL");
  Files records = before_;
  records.erase("F1N10.TXT");
  EXPECT_EQ(now, records);  // everything else is back already
  test::RunResult next = Rw({"export", "--db", "db", "OUT.GED"}, run);
  EXPECT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(next.output, std::string(kUndone) + "\n");
  EXPECT_EQ(Db(run + "/db"), before_);
}

}  // namespace
}  // namespace rw
