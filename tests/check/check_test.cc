/*
 * Runs the database check over sound, damaged and freshly imported databases. A fixture holds a
 * small sound database in memory as records; a test changes what it needs, writes the files to a
 * temporary directory and passes that directory to CheckDatabase. The damage table pairs each
 * change with the fault that must be reported first and the record it is reported at. Other tests
 * run the import program itself and expect a clean result, or look at whole files, the report's
 * text and its counts.
 */
#include "check/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "alpha/alpha_file.h"
#include "base/text.h"
#include "db/num_codes.h"
#include "db/records.h"
#include "support/records.h"
#include "support/shortcuts.h"
#include "support/test_support.h"

namespace rw {
namespace {

using N = NameRecord;
using M = MarriageRecord;
using L = LocationRecord;
using Msg = MessageRecord;

using test::Record;
using test::SetNum2;
using test::SetNum5;
using test::SetText;

// A small sound database, as the program writes and keeps one, held as
// records that a case may change before it is written out.
struct Fixture {
  // One string per record, in file order, so record n of a file is element n - 1 here.
  std::vector<std::string> names, marriages, messages, locations;
  bool alpha_from_names = true;
  std::string alpha;           // used when !alpha_from_names
  // In the order names, marriages, messages, locations. A few bytes here leave a file that ends in
  // the middle of a record.
  std::string extra_bytes[4];  // appended to the four files as they are written

  // This and the three below count from 1, as the links in the records do, and do not check the
  // range. The reference is lost once a record is added to the vector.
  std::string& Name(int n) { return names[static_cast<size_t>(n - 1)]; }
  std::string& Marriage(int n) { return marriages[static_cast<size_t>(n - 1)]; }
  std::string& Message(int n) { return messages[static_cast<size_t>(n - 1)]; }
  std::string& Location(int n) { return locations[static_cast<size_t>(n - 1)]; }

  static std::string Person(int n, std::string_view name, std::string_view sex) {
    return Record::Name(n).Text(N::name, name).Text(N::sex, sex);
  }

  Fixture() {
    // 1 John (husband of 1), 2 Mary (wife of 1 and 3), 3 Ann (their child),
    // 4 a person no longer used, 5 the "*Unknown" husband of marriage 3.
    names = {Person(1, "John Smith", "M"), Person(2, "Mary Brown", "F"),
             Person(3, "Ann Smith", "F"), Person(4, "Not used", " "), Person(5, "*Unknown", "M")};
    SetNum2(Name(1), N::marriages, 1);
    SetNum2(Name(1), N::messages, 1);
    // The last argument is the slot within a repeated field, so John's two message slots link
    // messages 1 and 2. Both of those name him as owner, since links are checked in both
    // directions.
    SetNum2(Name(1), N::messages, 2, 2);
    SetNum2(Name(1), N::birth_place, 1);
    SetNum2(Name(2), N::marriages, 1);
    SetNum2(Name(2), N::marriages, 3, 2);
    // Ann names marriage 1 as her parents' and marriage 1 lists her as its first child. Leaving
    // out either side would make the fixture unsound.
    SetNum2(Name(3), N::parents_marriage, 1);
    SetNum2(Name(5), N::marriages, 3);
    // Marriage 2 is out of use: its husband does not list it and nobody refers to it.
    for (int m = 1; m <= 3; ++m) marriages.push_back(Record::Marriage(m));
    SetNum2(Marriage(1), M::husband, 1);
    SetNum2(Marriage(1), M::wife, 2);
    SetNum2(Marriage(1), M::children, 3);
    SetNum2(Marriage(1), M::marriage_place, 2);
    SetNum2(Marriage(2), M::husband, 1);
    // The wife is the unused person 4, which would be a fault in a marriage still in use. The
    // sound fixture thus also proves that the check passes over a marriage nobody lists.
    SetNum2(Marriage(2), M::wife, 4);
    SetNum2(Marriage(3), M::husband, 5);
    SetNum2(Marriage(3), M::wife, 2);
    messages = {Record::Message(1, 1, "A note"), Record::Message(2, 1, "$$F1N1.TXT")};
    // The owner's number is read together with the slot: slot 1 is the birth place of person 1,
    // slot 6 the marriage place of marriage 1. Both places have owner 1 but belong to different
    // files.
    locations = {Record::Location(1, 1, "Leeds", 1), Record::Location(2, 1, "York", 6)};
  }

  void WriteTo(const std::string& dir) const {
    auto write = [&](const char* file, const std::vector<std::string>& records,
                     const std::string& extra) {
      std::string bytes;
      for (const std::string& r : records) bytes += r;
      test::WriteFile(dir + "/" + file, bytes + extra);
    };
    write("FAMLFILE.DT4", names, extra_bytes[0]);
    write("MARRFILE.DT4", marriages, extra_bytes[1]);
    write("MESSFILE.DT4", messages, extra_bytes[2]);
    write("LOCATEFL.DT4", locations, extra_bytes[3]);
    std::string keys = alpha;
    // By default the keys are made from the names as they stand after the damage, so a change to a
    // name does not also put the alpha file out of step. Cases about the alpha file switch this
    // off and supply their own keys.
    if (alpha_from_names) {
      keys.clear();
      // A name record starts with its number in five characters, and the name fills the next 40.
      // Unused people and placeholders get a key too, because key n has to belong to record n.
      for (const std::string& r : names) keys += AlphaKey(r.substr(5, 40));
    }
    test::WriteFile(dir + "/alphfile.DT4", keys);
  }
};

std::vector<std::filesystem::path> Listing(const std::string& dir) {
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) entries.push_back(entry);
  // A directory is listed in no set order; sorting lets two listings be compared entry by entry.
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(Check, ASoundDatabaseIsCleanAndLeftAsItWas) {
  test::TempDir dir;
  Fixture().WriteTo(dir.path());
  std::vector<std::string> before;
  // The bytes of every file are kept, not just their names, so a check that wrote to a file or
  // created one would show as a difference below.
  for (const auto& path : Listing(dir.path())) before.push_back(test::ReadFile(path));
  CheckResult result = CheckDatabase(dir.path());
  EXPECT_TRUE(result.clean()) << FormatCheckReport(dir.path(), result);
  EXPECT_EQ(result.status(), ExitStatus::kDone);
  // Records are counted, so the unused person and the placeholder are among the five, as marriage
  // 2 is among the three.
  EXPECT_EQ(result.people, 5);
  EXPECT_EQ(result.marriages, 3);
  EXPECT_EQ(FormatCheckReport("db", result),
            "Database db: 5 people, 3 marriages, 2 message lines, 2 locations\n"
            "No faults found.\n");
  std::vector<std::string> after;
  for (const auto& path : Listing(dir.path())) after.push_back(test::ReadFile(path));
  EXPECT_EQ(after, before);
}

struct FaultCase {
  const char* what;
  // Applied to a fresh sound fixture before it is written, so the cases cannot affect one another.
  std::function<void(Fixture&)> damage;
  FaultKind kind;
  const char* file;
  // The record, counted from 1, of the file in which the fault is reported. For a bad link that is
  // the record holding the link, not the one it points to.
  int first_record;
};

// Every database the importers write is clean: the examples, a family named
// but never given (kept by a cleared marriage), and each real sample file.
TEST(Check, WhatTheImportersWriteIsClean) {
  std::vector<std::string> files = {RW_TEST_DATA "/import21/family.ged",
                                    RW_TEST_DATA "/import20/family.ged"};
  const std::string samples = test::SamplesDir();
  // The samples may be absent; the test then runs on the two examples and the file written below.
  if (std::filesystem::is_directory(samples)) {
    for (const char* name : {"sample.ged", "TGC55C.ged", "royal92.ged", "Queen.ged"}) {
      files.push_back(samples + "/" + name);
    }
  }
  test::TempDir dir;
  // F2 and F3 are named by Adam but have no record, one as his marriage and one as his parents'.
  // F1 has its record, so the file mixes given and missing families.
  test::WriteFile(dir / "named.ged",
                  test::Gedcom({"0 HEAD", "0 @I1@ INDI", "1 NAME Adam /A/", "1 FAMS @F1@",
                                "1 FAMS @F2@", "1 FAMC @F3@", "0 @I2@ INDI", "1 FAMS @F1@",
                                "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "0 TRLR"}));
  files.push_back(dir / "named.ged");
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    // Each file gets an empty database of its own, so no import adds to the result of the one
    // before.
    std::string db = dir / ("db" + std::to_string(i));
    std::filesystem::create_directories(db);
    test::RunResult run =
        test::RunBinary({RW_BINARY, "import", "--db", db, files[i]}, "", dir.path());
    // A failed import ends the test here, since checking a half-made database would only hide the
    // cause.
    ASSERT_EQ(run.status, 0) << run.output;
    CheckResult result = CheckDatabase(db);
    EXPECT_TRUE(result.clean()) << FormatCheckReport(db, result);
  }
}

TEST(Check, OneFixturePerFaultKind) {
  // Every row starts from the numbers the fixture sets up: five people, three marriages, two
  // messages and two locations. Thus child 9, message 40 and owner 30 lie past the end, person 4
  // is the one no longer used and person 5 the placeholder. If the fixture grows, these numbers
  // and the expected records must be looked at again.
  const FaultCase cases[] = {
      {"a torn last person", [](Fixture& f) { f.extra_bytes[0] = "6    Half"; },
       FaultKind::kPartialRecord, "FAMLFILE.DT4", 6},
      {"a torn alpha file",
       [](Fixture& f) {
         f.alpha_from_names = false;
         for (std::string& r : f.names) f.alpha += AlphaKey(r.substr(5, 40));
         // Five whole keys and three bytes more: the sixth record is the torn one.
         f.alpha += "SMI";
       },
       FaultKind::kPartialRecord, "alphfile.DT4", 6},
      {"a hole of NULs among the marriages",
       [](Fixture& f) { f.Marriage(2) = std::string(M::kLength, '\0'); }, FaultKind::kNulRecord,
       "MARRFILE.DT4", 2},
      {"a record end lost",
       [](Fixture& f) { f.Location(2).replace(L::record_mark.offset, 1, " "); },
       FaultKind::kBadRecordEnd, "LOCATEFL.DT4", 2},
      {"a number that is not the position", [](Fixture& f) { SetNum5(f.Name(3), N::number, 7); },
       FaultKind::kNumberMismatch, "FAMLFILE.DT4", 3},
      {"a child past the end of the name file",
       [](Fixture& f) { SetNum2(f.Marriage(1), M::children, 9, 2); }, FaultKind::kLinkPastEnd,
       "MARRFILE.DT4", 1},
      {"a message slot past the end of the message file",
       [](Fixture& f) { SetNum2(f.Name(2), N::messages, 40); }, FaultKind::kLinkPastEnd,
       "FAMLFILE.DT4", 2},
      {"a location owned by a marriage past the end",
       [](Fixture& f) { SetNum5(f.Location(2), L::owner, 30); }, FaultKind::kLinkPastEnd,
       "LOCATEFL.DT4", 2},
      {"a child that is no longer used",
       [](Fixture& f) { SetNum2(f.Marriage(1), M::children, 4, 2); }, FaultKind::kLinkToNoPerson,
       "MARRFILE.DT4", 1},
      {"a placeholder as a child", [](Fixture& f) { SetNum2(f.Marriage(1), M::children, 5, 2); },
       FaultKind::kLinkToNoPerson, "MARRFILE.DT4", 1},
      {"a wife that does not list her marriage",
       [](Fixture& f) { SetNum2(f.Name(2), N::marriages, 0, 2); }, FaultKind::kSpouseNotListing,
       "MARRFILE.DT4", 3},
      {"a husband that no longer lists a marriage his wife still lists",
       [](Fixture& f) { SetNum2(f.Name(1), N::marriages, 0); }, FaultKind::kSpouseNotListing,
       "MARRFILE.DT4", 1},
      {"a person listing a marriage that names others",
       [](Fixture& f) { SetNum2(f.Name(3), N::marriages, 3); }, FaultKind::kMarriageNotNaming,
       "FAMLFILE.DT4", 3},
      {"a child the parents' marriage does not list",
       [](Fixture& f) { SetNum2(f.Marriage(1), M::children, 0); }, FaultKind::kChildNotListed,
       "FAMLFILE.DT4", 3},
      {"a note line its owner does not link",
       [](Fixture& f) { SetNum5(f.Message(2), Msg::owner, 2); }, FaultKind::kMessageOwner,
       "MESSFILE.DT4", 2},
      {"a place in a slot its owner does not link",
       [](Fixture& f) { SetText(f.Location(1), L::slot, "3"); }, FaultKind::kLocationOwner,
       "LOCATEFL.DT4", 1},
      {"a place with no such slot", [](Fixture& f) { SetText(f.Location(1), L::slot, "9"); },
       FaultKind::kLocationOwner, "LOCATEFL.DT4", 1},
      {"a birth place owned by another person",
       [](Fixture& f) { SetNum2(f.Name(2), N::birth_place, 1); }, FaultKind::kOwnedByAnother,
       "FAMLFILE.DT4", 2},
      {"a stale alpha entry",
       [](Fixture& f) {
         f.alpha_from_names = false;
         // The keys are taken before the name changes, and this order makes the entry stale. The
         // file keeps "SMITHANN S" while the name now gives "JONESANN J".
         for (std::string& r : f.names) f.alpha += AlphaKey(r.substr(5, 40));
         SetText(f.Name(3), N::name, "Ann Jones");
       },
       FaultKind::kAlphaOutOfStep, "alphfile.DT4", 3},
      {"an alpha file short of the last person",
       [](Fixture& f) {
         f.alpha_from_names = false;
         // Four whole keys are no torn file; the fault is that person 5 has none.
         for (int n = 1; n <= 4; ++n) f.alpha += AlphaKey(f.Name(n).substr(5, 40));
       },
       FaultKind::kAlphaOutOfStep, "alphfile.DT4", 5},
  };
  for (const FaultCase& c : cases) {
    test::TempDir dir;
    Fixture fixture;
    c.damage(fixture);
    fixture.WriteTo(dir.path());
    CheckResult result = CheckDatabase(dir.path());
    std::string report = FormatCheckReport(dir.path(), result);
    EXPECT_EQ(result.status(), ExitStatus::kFailed) << c.what << "\n" << report;
    // The test has to stop here if there are no faults, because front() of an empty vector is
    // undefined.
    ASSERT_FALSE(result.faults.empty()) << c.what;
    const Faults& first = result.faults.front();
    // Only the first fault is compared, so a row may set off others without failing, but the order
    // in which the check reports them matters.
    EXPECT_EQ(first.kind, c.kind) << c.what << "\n" << report;
    EXPECT_EQ(first.file, c.file) << c.what << "\n" << report;
    ASSERT_FALSE(first.first.empty()) << c.what;
    EXPECT_EQ(first.first[0], c.first_record) << c.what << "\n" << report;
  }
}

TEST(Check, FilesOfTheDirectory) {
  {
    test::TempDir dir;
    Fixture().WriteTo(dir.path());
    // Something else under the journal's name, in small letters: never applied.
    test::WriteFile(dir / "rwgedcom.jnl", "sizes of nothing");
    CheckResult result = CheckDatabase(dir.path());
    EXPECT_EQ(test::CountOf(result, FaultKind::kDamagedJournal), 1);
    // The journal is the only fault, so its presence does not keep the rest of the database from
    // being checked and found sound.
    EXPECT_EQ(result.faults.size(), 1u);
    EXPECT_NE(FormatCheckReport(dir.path(), result)
                  .find("rwgedcom.jnl: a damaged import journal (never applied): 1 (it does not "
                        "begin as an import journal)\n"),
              std::string::npos)
        << FormatCheckReport(dir.path(), result);
  }
  {
    test::TempDir dir;
    Fixture().WriteTo(dir.path());
    std::filesystem::remove(dir / "MESSFILE.DT4");
    CheckResult result = CheckDatabase(dir.path());
    EXPECT_EQ(test::CountOf(result, FaultKind::kMissingFile), 1);
    // A file that is not there counts as having no records, so John's links to messages 1 and 2
    // now point past its end.
    EXPECT_GE(test::CountOf(result, FaultKind::kLinkPastEnd), 1);  // John's note lines
    // The check must not create the file it misses.
    EXPECT_FALSE(test::FileExists(dir / "MESSFILE.DT4"));
  }
  {
    test::TempDir dir;  // nothing there: no database, and nothing made
    CheckResult result = CheckDatabase(dir.path());
    // Without a database the result carries an error text in place of faults, and its status is
    // still kFailed.
    EXPECT_EQ(result.error, "No Rootwell database in " + dir.path());
    EXPECT_EQ(result.status(), ExitStatus::kFailed);
    EXPECT_TRUE(Listing(dir.path()).empty());
  }
  {
    test::TempDir dir;
    test::WriteFile(dir / "file", "x");
    EXPECT_EQ(CheckDatabase(dir / "file").error, (dir / "file") + " is not a directory");
  }
}

TEST(Check, CountsEachFaultAndShowsTheFirstFew) {
  test::TempDir dir;
  Fixture fixture;
  // Records 6 to 20 are fifteen records of NULs, enough to go past the number the report lists one
  // by one.
  for (int n = 6; n <= 20; ++n) fixture.names.push_back(std::string(N::kLength, '\0'));
  fixture.WriteTo(dir.path());
  CheckResult result = CheckDatabase(dir.path());
  // The alpha file built from those names holds NUL keys too.
  EXPECT_EQ(test::CountOf(result, FaultKind::kNulRecord), 30);
  std::string report = FormatCheckReport("db", result);
  EXPECT_NE(report.find("alphfile.DT4: records of NUL bytes: 15 (records 6,"), std::string::npos);
  // The count covers all fifteen, but only the first eight record numbers are written out, 6 to
  // 13, and dots stand for the rest.
  EXPECT_NE(report.find("FAMLFILE.DT4: records of NUL bytes: 15 (records 6, 7, 8, 9, 10, 11, "
                        "12, 13, ...)\n"),
            std::string::npos)
      << report;
  // The closing line is 14 characters long with its line end, and nothing may follow it.
  EXPECT_EQ(report.substr(report.size() - 14), "Faults found.\n");
}

}  // namespace
}  // namespace rw
