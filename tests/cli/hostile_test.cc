// Hostile input for the whole program, run as the real binary with piped
// answers: each case must end with a clear message and the right exit
// status, and never change a record the database held before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "base/text.h"
#include "db/num_codes.h"
#include "db/records.h"
#include "support/records.h"
#include "support/test_support.h"

namespace rw {
namespace {

using test::ReadFile;
using test::WriteFile;

constexpr const char* kFiles[] = {"FAMLFILE.DT4", "MARRFILE.DT4", "MESSFILE.DT4", "LOCATEFL.DT4"};

// Two people married to each other, a child, a note line and a place.
void WriteSmallDatabase(const std::string& dir) {
  using N = NameRecord;
  using test::Record;
  test::WriteRecords(dir + "/FAMLFILE.DT4",
                     {Record::Name(1)
                          .Text(N::name, "John Smith")
                          .Num2(N::marriages, 1)
                          .Num2(N::messages, 1)
                          .Num2(N::birth_place, 1),
                      Record::Name(2).Text(N::name, "Mary Jones").Num2(N::marriages, 1),
                      Record::Name(3).Text(N::name, "Ann Smith").Num2(N::parents_marriage, 1)});
  test::WriteRecords(dir + "/MARRFILE.DT4", {Record::Marriage(1)
                                                 .Num2(MarriageRecord::husband, 1)
                                                 .Num2(MarriageRecord::wife, 2)
                                                 .Num2(MarriageRecord::children, 3)});
  test::WriteRecords(dir + "/MESSFILE.DT4", {Record::Message(1, 1, "Came from Leeds.")});
  test::WriteRecords(dir + "/LOCATEFL.DT4", {Record::Location(1, 1, "Leeds, England", 1)});
}

struct Snapshot {
  std::string files[4];
};

Snapshot Take(const std::string& dir) {
  Snapshot s;
  for (int i = 0; i < 4; ++i) s.files[i] = ReadFile(dir + "/" + kFiles[i]);
  return s;
}

// Every record there before is still there, byte for byte (the small
// database has no marriage that the marriage check would complete).
void ExpectKept(const Snapshot& before, const std::string& dir) {
  Snapshot after = Take(dir);
  for (int i = 0; i < 4; ++i) {
    ASSERT_GE(after.files[i].size(), before.files[i].size()) << kFiles[i];
    EXPECT_EQ(after.files[i].substr(0, before.files[i].size()), before.files[i]) << kFiles[i];
  }
}

class Hostile : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::string db_ = dir_ / "db";
  std::string ged_ = dir_ / "IN.GED";

  void SetUp() override {
    std::filesystem::create_directory(db_);
    WriteSmallDatabase(db_);
  }

  test::RunResult Import(int dialect, const std::string& gedcom_name = "") {
    std::string name = gedcom_name.empty() ? ged_ : gedcom_name;
    std::string answers = "A\nC\n" + db_ + "\n" + name + "\n" + dir_.path() + "/\n" +
                          std::to_string(dialect) + "\n" + (dialect == 0 ? "2\n" : "") + "1\nY\n";
    return test::RunBinary({RW_BINARY}, answers, dir_.path());
  }
  test::RunResult Export(const std::string& gedcom_name) {
    return test::RunBinary({RW_BINARY}, "C\nC\n" + db_ + "\n" + gedcom_name + "\nW\nY\n",
                           dir_.path());
  }
};

// Files that are not GEDCOM at all, or are cut short, or have odd line ends:
// each import ends by itself with status 0 or 1 and keeps the old records.
TEST_F(Hostile, BadGedcomFilesEndCleanlyAndKeepTheDatabase) {
  std::mt19937 random(1994);
  std::string binary(65536, '\0');
  for (char& ch : binary) ch = static_cast<char>(random());
  std::string long_line = "0 HEAD\r\n1 NOTE " + std::string(1 << 20, 'x') + "\r\n0 TRLR\r\n";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"random binary", binary},
      {"a 1 MB line", long_line},
      {"NUL bytes", std::string("0 HEAD\r\n0 @I1@ INDI\r\n1 NAME A\0B /C/\r\n0 TRLR\r\n", 43)},
      {"no trailer", "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Cut /Short/\r\n1 BIRT\r\n2 DATE 1 JAN 19"},
      {"CR only", "0 HEAD\r0 @I1@ INDI\r1 NAME Cr /Only/\r0 TRLR\r"},
      {"LF only", "0 HEAD\n0 @I1@ INDI\n1 NAME Lf /Only/\n0 TRLR\n"},
      {"200-character identifiers", "0 HEAD\r\n0 @I" + std::string(200, '7') +
                                        "@ INDI\r\n1 FAMS @F" + std::string(200, '8') +
                                        "@\r\n0 @F" + std::string(200, '8') + "@ FAM\r\n1 HUSB @I" +
                                        std::string(200, '7') + "@\r\n0 TRLR\r\n"},
      {"10,000-character identifiers, @@@@@, @VOID@ records, a shared note naming itself",
       "0 HEAD\r\n0 @I" + std::string(10000, '7') + "@ INDI\r\n1 FAMS @@@@@\r\n1 FAMC @VOID@\r\n" +
           "1 FAMS @" + std::string(10000, '@') + "\r\n1 SNOTE @N1@\r\n0 @@@@@ INDI\r\n" +
           "0 @VOID@ INDI\r\n1 FAMS @F1@\r\n0 @N1@ SNOTE @N1@\r\n1 SNOTE @N1@\r\n0 TRLR\r\n"},
      {"references above every limit",
       "0 HEAD\r\n0 @99999@INDI\r\n1 FAMI\r\n2 @99999@\r\n0 @I99999999@ INDI\r\n"
       "1 FAMS @F99999999@\r\n0 EOF\r\n"},
  };
  for (const Case& c : cases) {
    for (int dialect : {0, 1}) {
      SCOPED_TRACE(std::string(c.what) + ", dialect " + std::to_string(dialect));
      Snapshot before = Take(db_);
      WriteFile(ged_, c.bytes);
      test::RunResult r = Import(dialect);
      EXPECT_TRUE(r.status == 0 || r.status == 1)
          << r.status << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
      ExpectKept(before, db_);
    }
  }
}

TEST_F(Hostile, TooSmallGedcomFilesAreRefusedBeforeAnythingIsWritten) {
  for (int size : {0, 19}) {
    SCOPED_TRACE(size);
    Snapshot before = Take(db_);
    WriteFile(ged_, std::string(static_cast<size_t>(size), 'x'));
    test::RunResult r = Import(1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(ged_ + " was empty"), std::string::npos) << r.output;
    Snapshot after = Take(db_);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after.files[i], before.files[i]);
  }
}

TEST_F(Hostile, TenThousandNoteLinesAreAllKept) {
  std::string gedcom = "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Long /Notes/\r\n";
  for (int i = 1; i <= 10000; ++i) {
    gedcom += (i == 1 ? "1 NOTE line " : "2 CONT line ") + std::to_string(i) + "\r\n";
  }
  WriteFile(ged_, gedcom + "0 TRLR\r\n");
  test::RunResult r = Import(1);
  ASSERT_EQ(r.status, 0) << r.output.substr(0, 3000);
  // Person 4: lines 1-5 in message records, 6-25 in F1N4.TXT, the rest in F2N4.TXT.
  std::string first = ReadFile(dir_ / "F1N4.TXT");
  std::string second = ReadFile(dir_ / "F2N4.TXT");
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 20);
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 10000 - 25);
  EXPECT_NE(second.find("line 10000\r\n"), std::string::npos);
}

TEST_F(Hostile, DirectoriesAndUnwritableFilesWhereFilesShouldBe) {
  std::filesystem::create_directory(dir_ / "A.GED");
  test::RunResult r = Import(1, dir_ / "A.GED");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Error trying to open file: " + (dir_ / "A.GED")), std::string::npos);
  r = Export(dir_ / "A.GED");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Error trying to open file: " + (dir_ / "A.GED")), std::string::npos);

  WriteFile(ged_, "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME New /Person/\r\n0 TRLR\r\n");
  Snapshot before = Take(db_);
  std::filesystem::remove(db_ + "/MESSFILE.DT4");
  std::filesystem::create_directory(db_ + "/MESSFILE.DT4");
  r = Import(1);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("FILES=12"), std::string::npos) << r.output;
  EXPECT_EQ(ReadFile(db_ + "/FAMLFILE.DT4"), before.files[0]);
  std::filesystem::remove(db_ + "/MESSFILE.DT4");
  WriteFile(db_ + "/MESSFILE.DT4", before.files[2]);

  // Read-only database files. Root may write anything, so as root the
  // program runs as nobody for this case.
  chmod((db_ + "/FAMLFILE.DT4").c_str(), 0444);
  chmod(db_.c_str(), 0777);
  chmod(dir_.path().c_str(), 0777);
  std::vector<std::string> as_user = {RW_BINARY};
  if (geteuid() == 0) {
    as_user = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", RW_BINARY};
  }
  std::string answers = "A\nC\n" + db_ + "\n" + ged_ + "\n" + dir_.path() + "/\n1\n1\nY\n";
  r = test::RunBinary(as_user, answers, dir_.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("Error trying to open file: " + db_ + "\\FAMLFILE.DT4"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(ReadFile(db_ + "/FAMLFILE.DT4"), before.files[0]);
  // A database on read-only media can still be exported.
  r = test::RunBinary(as_user, "C\nC\n" + db_ + "\n" + (dir_ / "OUT.GED") + "\nY\n", dir_.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(ReadFile(dir_ / "OUT.GED").find("1 NAME John  /Smith/\r\n"), std::string::npos);
}

TEST_F(Hostile, APartialLastRecordIsNeitherLostNorCounted) {
  std::string names = ReadFile(db_ + "/FAMLFILE.DT4");
  WriteFile(db_ + "/FAMLFILE.DT4", names + std::string(100, 'p'));  // under half a record
  WriteFile(ged_, "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME New /Person/\r\n0 TRLR\r\n");
  test::RunResult r = Import(1);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find(" 3 people"), std::string::npos);
  std::string now = ReadFile(db_ + "/FAMLFILE.DT4");
  EXPECT_EQ(now.substr(0, names.size()), names);
  EXPECT_EQ(now.substr(3 * 230, 5), "4    ");  // the new person takes the partial record's place
}

// A disk that fills up in the middle of an import: the write fails with a
// message naming the file, and the program ends with status 1.
TEST_F(Hostile, AFullDiskEndsTheImportWithAMessage) {
  std::string gedcom = "0 HEAD\r\n";
  for (int i = 1; i <= 2000; ++i) {
    gedcom += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME Person /Number" + std::to_string(i) +
              "/\r\n1 BIRT\r\n2 PLAC Leeds\r\n";
  }
  WriteFile(ged_, gedcom + "0 TRLR\r\n");
  Snapshot before = Take(db_);
  std::string answers = "A\nC\n" + db_ + "\n" + ged_ + "\n\n1\n1\nY\n";
  // ulimit -f counts 1024-byte blocks: the name file may grow to 100 KiB.
  // The screen goes through a pipe, which the limit does not touch.
  test::RunResult r = test::RunBinary(
      {"/bin/bash", "-c", "set -o pipefail; (ulimit -f 100; exec \"$0\") | cat", RW_BINARY},
      answers, dir_.path());
  EXPECT_EQ(r.status, 1) << r.output.substr(r.output.size() > 1000 ? r.output.size() - 1000 : 0);
  EXPECT_NE(r.output.find("Error writing record"), std::string::npos)
      << r.output.substr(r.output.size() > 400 ? r.output.size() - 400 : 0);
  EXPECT_NE(r.output.find("FAMLFILE.DT4"), std::string::npos);
  EXPECT_EQ(r.output.find("All done!"), std::string::npos);  // the failure is not hidden behind it
  ExpectKept(before, db_);
}

TEST_F(Hostile, AFullDiskEndsTheExportWithAMessage) {
  std::string names = ReadFile(db_ + "/FAMLFILE.DT4");
  std::string many;
  for (int i = 0; i < 3000; ++i) many += names.substr(0, 230);
  WriteFile(db_ + "/FAMLFILE.DT4", many);
  test::RunResult r = test::RunBinary(
      {"/bin/bash", "-c", "set -o pipefail; (ulimit -f 50; exec \"$0\") | cat", RW_BINARY},
      "C\nC\n" + db_ + "\n" + (dir_ / "OUT.GED") + "\nY\n", dir_.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Error writing " + (dir_ / "OUT.GED")), std::string::npos)
      << r.output.substr(r.output.size() > 500 ? r.output.size() - 500 : 0);
}

}  // namespace
}  // namespace rw
