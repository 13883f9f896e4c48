// The PAF 2.1 import of the family fixture: records, marriages, children,
// placeholders, limits and malformed references.

#include <gtest/gtest.h>

#include "import21/import21_support.h"

namespace rw {
namespace {

// Feeds GEDCOM text to a fresh Paf21Run and compares the records it leaves and the screen
// transcript with values worked out by hand. An import returns an empty optional when it runs to
// its end and a ProgramEnd when it stops early, so the tests first check which of the two
// happened. Individuals take person numbers in file order, their FAMS and FAMC lines hand out
// marriage numbers, and FAM records then fill those marriages. A last pass over the marriage file
// adds placeholder people for absent spouses, which is why placeholders take the numbers after the
// imported people.
TEST(Import21, FixtureIntoAnEmptyDatabaseRecordByRecordAndOnScreen) {
  Paf21Run run;
  ASSERT_FALSE(run.ImportFile(RW_TEST_DATA "/import21/family.ged"));
  FixtureRecords want = FixtureExpected(Start{}, 5);
  // The fixture's four people take numbers 1 to 4. Marriage 2 has no wife, so the closing check
  // creates person 5 for it.
  want.names.push_back(Placeholder(5, "F", 2));
  EXPECT_EQ(run.Names(), want.names);
  EXPECT_EQ(run.Marriages(), want.marriages);
  EXPECT_EQ(run.Messages(), want.messages);
  EXPECT_EQ(run.Locations(), want.locations);
  Conversion& c = run.conversion();
  // Each counter stands one past the last number handed out. The placeholder counts too: four
  // people plus person 5 leave 6 as the next person number.
  EXPECT_EQ(c.next_person_number, 6);
  EXPECT_EQ(c.next_marriage_number, 3);
  EXPECT_EQ(c.next_message_number, 3);
  EXPECT_EQ(c.next_location_number, 5);

  // The key is padded to 8 and followed by 62 blanks, which wipes 70 columns of the row before the
  // cursor goes back to column 8 for the number.
  auto person = [](const char* key, int n) {
    return "<COL 1>" + Padded(key, 8) + std::string(62, ' ') + "<COL 8>new num is " + NumberText(n);
  };
  auto family = [](const char* key, int m) {
    return "<COL 1>" + Padded(key, 8) + std::string(30, ' ') + "<COL 10>new number is " +
           NumberText(m);
  };
  // Family 9 is shown with number 0 because no individual refers to it. It has no marriage to
  // fill, so the message follows and the family leaves no record. The numbers at the end are the
  // marriages being checked: 1 is complete, 2 gets its wife.
  std::string shown = "\n\nWriting to Rootwell NAME file\n\n" + person("1", 1) +
                      "<COL 70><COL 70><COL 70>" + person("2", 2) + person("3", 3) +
                      person("4", 4) + "<PAUSE 2>\n\nWRITING NEW MARRIAGE FILE\n\n" +
                      family("1", 1) + "<COL 70>" + family("2", 2) + family("9", 0) +
                      "<BEL>\nThe marriage number is in the GEDCOM file, but the husband and "
                      "wife are not!\nThe marriage will be ignored.\n<PAUSE 5>"
                      "\n<PAUSE 1>\nCopying is complete  \n<PAUSE 1>\nChecking new marriage "
                      "file\n\n<COL 1> 1 <COL 1> 2 Adding person number 5 as a wife\n";
  EXPECT_EQ(run.transcript(), shown);
}

TEST(Import21, FixtureIntoADatabaseThatHoldsPeopleAndMarriages) {
  Paf21Run run;
  using N = NameRecord;
  using M = MarriageRecord;
  // The old records carry values the import has no reason to touch, such as "ab" in the third
  // reserved pair. They are compared whole afterwards, so a rewrite that dropped such a field
  // would show.
  Records old_names = {
      Record::Name(1)
          .Text(N::name, "Old Husband")
          .Text(N::sex, "M")
          .Num2(N::marriages, 1)
          .Text(N::reserved_pairs, "ab", 3),
      Record::Name(2).Text(N::name, "Old Wife").Text(N::sex, "F").Num2(N::marriages, 1),
      Record::Name(3).Text(N::name, "Old Child").Num2(N::parents_marriage, 1).Num2(N::marriages, 2),
  };
  // Marriage 2 has a husband but no wife. The closing check covers the whole file, not just the
  // new marriages, so this old record is changed as well.
  Records old_marriages = {
      Record::Marriage(1).Num2(M::husband, 1).Num2(M::wife, 2).Num2(M::children, 3),
      Record::Marriage(2).Num2(M::husband, 3),
  };
  Records old_messages = {Record::Message(1, 1, "old note")};
  Records old_locations = {Record::Location(1, 1, "Old Place", 1)};
  // A data file here is simply its records one after another, with no header, so a record's place
  // follows from its number.
  auto write = [&](const char* name, const Records& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    WriteFile(run.dir() / name, bytes);
  };
  write("FAMLFILE.DT4", old_names);
  write("MARRFILE.DT4", old_marriages);
  write("MESSFILE.DT4", old_messages);
  write("LOCATEFL.DT4", old_locations);

  ASSERT_FALSE(run.ImportFile(RW_TEST_DATA "/import21/family.ged"));
  // Numbering continues after the old files: people from 4, marriages from 3, messages and
  // locations from 2. The four imported people become 4 to 7, the old marriage's placeholder takes
  // 8, and 9 is left for the imported marriage without a wife.
  FixtureRecords want = FixtureExpected(Start{4, 3, 2, 2}, 9);
  Records names = old_names;
  names.insert(names.end(), want.names.begin(), want.names.end());
  names.push_back(Placeholder(8, "F", 2));  // the old marriage without a wife
  names.push_back(Placeholder(9, "F", 4));
  // Only the wife field of old marriage 2 may differ from what was written before the import.
  Records marriages = {old_marriages[0], Record::Marriage(2).Num2(M::husband, 3).Num2(M::wife, 8)};
  marriages.insert(marriages.end(), want.marriages.begin(), want.marriages.end());
  EXPECT_EQ(run.Names(), names);
  EXPECT_EQ(run.Marriages(), marriages);
  old_messages.insert(old_messages.end(), want.messages.begin(), want.messages.end());
  EXPECT_EQ(run.Messages(), old_messages);
  old_locations.insert(old_locations.end(), want.locations.begin(), want.locations.end());
  EXPECT_EQ(run.Locations(), old_locations);
  // Marriages are checked in number order, so old marriage 2 gets person 8 before new marriage 4
  // gets person 9. Marriage 3 is complete and prints only its number.
  EXPECT_NE(run.transcript().find("<COL 1> 2 Adding person number 8 as a wife\n<COL 1> 3 "
                                  "<COL 1> 4 Adding person number 9 as a wife\n"),
            std::string::npos);
}

TEST(Import21, LineEndsAndAMissingTrailerGiveTheSameRecords) {
  // The fixture text uses CR LF. The loop turns each pair into a single LF in one copy and a
  // single CR in the other, and leaves all other bytes alone.
  std::string crlf = FixtureText();
  std::string lf, cr;
  for (size_t at = 0; at < crlf.size(); ++at) {
    if (crlf.compare(at, 2, "\r\n") == 0) {
      lf += '\n';
      cr += '\r';
      // Steps over the LF of the pair, since the loop's own increment only passes the CR.
      ++at;
    } else {
      lf += crlf[at];
      cr += crlf[at];
    }
  }
  // Cuts at the last "0 TRLR", so the text still ends with the line end of the line before it.
  std::string untrailed = crlf.substr(0, crlf.rfind("0 TRLR"));
  std::string unended = untrailed.substr(0, untrailed.size() - 2);  // no line end either
  FixtureRecords want = FixtureExpected(Start{}, 5);
  want.names.push_back(Placeholder(5, "F", 2));
  for (const std::string* text : {&lf, &cr, &untrailed, &unended}) {
    // A new run for each text gives each import an empty database. With a shared one the second
    // text would be numbered from 6 and could not match.
    Paf21Run run;
    ASSERT_FALSE(run.Import(*text));
    EXPECT_EQ(run.Names(), want.names);
    EXPECT_EQ(run.Marriages(), want.marriages);
    EXPECT_EQ(run.Locations(), want.locations);
  }
}

TEST(Import21, NinthFamilyOfAPersonIsNotLinkedButStillImported) {
  std::vector<std::string> lines = {"0 HEAD", "0 @I1@ INDI", "1 SEX M"};
  // The FAMS lines come first and in order, so family n gets marriage number n, and slot n of the
  // person must hold n.
  for (int f = 1; f <= 9; ++f) lines.push_back("1 FAMS @F" + std::to_string(f) + "@");
  for (int f = 1; f <= 9; ++f) {
    lines.push_back("0 @F" + std::to_string(f) + "@ FAM");
    lines.push_back("1 HUSB @I1@");
  }
  lines.push_back("0 TRLR");
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  for (int slot = 1; slot <= 8; ++slot) {
    EXPECT_EQ(run.NameField(1, NameRecord::marriages, slot), EncodeNum2(slot));
  }
  // Equal first and last positions mean the warning occurs no more than once. Two failed searches
  // would be equal too, so the next check makes sure it is there at all.
  EXPECT_EQ(run.transcript().find("<BEL>This person has over the RW limit of 8 spouses\n<PAUSE 7>"),
            run.transcript().rfind("<BEL>This person has over the RW limit of 8 spouses"));
  EXPECT_NE(run.transcript().find("over the RW limit"), std::string::npos);
  ASSERT_EQ(run.Marriages().size(), 9u);
  // The ninth marriage still names person 1 as husband: that link comes from the HUSB line of the
  // FAM record and does not depend on a free slot in the person.
  EXPECT_EQ(run.MarriageField(9, MarriageRecord::husband), EncodeNum2(1));
}

TEST(Import21, TwentyFifthChildIsNotLinkedAndTheOthersKeepTheirOrder) {
  std::vector<std::string> lines = {"0 @I1@ INDI", "1 SEX F", "1 FAMS @F1@"};
  // Persons 2 to 26 are 25 children, and each names the family through its own FAMC line.
  for (int i = 2; i <= 26; ++i) {
    lines.push_back("0 @I" + std::to_string(i) + "@ INDI");
    lines.push_back("1 FAMC @F1@");
  }
  lines.push_back("0 @F1@ FAM");
  lines.push_back("1 WIFE @I1@");
  lines.push_back("1 CHIL @I40@");  // no record: a blank slot, later children follow
  // The children are listed backwards so that slot order cannot be mistaken for person order. With
  // the unknown @I40@ in front this makes 25 CHIL lines, one more than the 24 slots.
  for (int i = 26; i >= 3; --i) lines.push_back("1 CHIL @I" + std::to_string(i) + "@");
  lines.push_back("0 TRLR");
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::children, 1), "  ");
  // Slot 1 is spent on @I40@, so slot 2 holds person 26 and slot 24 holds person 4 (28 - 24).
  // Person 3 is the one left over.
  for (int slot = 2; slot <= 24; ++slot) {
    EXPECT_EQ(run.MarriageField(1, MarriageRecord::children, slot), EncodeNum2(28 - slot));
  }
  const std::string message = "<BEL>This person has over the limit of 24 children\n<PAUSE 7>";
  size_t at = run.transcript().find(message);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(run.transcript().find(message, at + 1), std::string::npos);
  EXPECT_EQ(run.NameField(3, NameRecord::parents_marriage), EncodeNum2(1));  // still names it
}

TEST(Import21, A13001stIndividualEndsTheImportAndKeepsWhatWasWritten) {
  std::string text = "0 HEAD\r\n";
  // Writes one individual more than the key table holds, each with a distinct key.
  for (int i = 1; i <= paf21::kMaxIndividualKeys + 1; ++i) {
    text += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME P" + std::to_string(i) + " /X/\r\n";
  }
  text += "0 TRLR\r\n";
  Paf21Run run;
  std::optional<ProgramEnd> end = run.Import(text);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  // The text ends right after number 13000: the next key is refused before any number is shown for
  // it.
  EXPECT_TRUE(run.transcript().ends_with("new num is  13000 <BEL>TOO MANY TO ADD \n<PAUSE 4>"));
  Records names = run.Names();
  ASSERT_EQ(names.size(), static_cast<size_t>(paf21::kMaxIndividualKeys));
  // The last accepted person is complete on file, so the stop loses nothing already converted.
  // Without a SEX line the sex is stored as "?".
  EXPECT_EQ(names.back(),
            std::string(
                Record::Name(13000).Text(NameRecord::name, "P13000 X").Text(NameRecord::sex, "?")));
}

TEST(Import21, A7001stFamilyEndsTheImport) {
  std::string text = "0 @I1@ INDI\r\n";
  // One person's FAMC lines are enough to fill the family table, because a reference takes a
  // marriage number even when no FAM record exists.
  for (int f = 1; f <= paf21::kMaxFamilyKeys + 1; ++f)
    text += "1 FAMC @F" + std::to_string(f) + "@\r\n";
  text += "0 TRLR\r\n";
  Paf21Run run;
  std::optional<ProgramEnd> end = run.Import(text);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_TRUE(run.transcript().ends_with("<BEL>TOO MANY TO ADD \n<PAUSE 4>"));
  // All the allowed numbers were handed out and the refused family did not move the counter.
  EXPECT_EQ(run.conversion().next_marriage_number, paf21::kMaxFamilyKeys + 1);
}

TEST(Import21, APaf20FileEndsTheImportAfterWhatWasWritten) {
  Paf21Run run;
  // "0 EOF" where "0 TRLR" belongs is taken as the mark of a 2.0 file. Person 1 stands before it
  // and is written, while person 2 stands after it and is never reached.
  std::optional<ProgramEnd> end =
      run.Import(test::Gedcom({"0 HEAD", "0 @I1@ INDI", "1 NAME A /B/", "0 EOF", "0 @I2@ INDI"}));
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_TRUE(run.transcript().ends_with(
      "<BEL>\nERROR - Please restart this program and specify that the \n"
      "GEDCOM file is a 2.0 format file.\n<BEL><PAUSE 12>"));
  EXPECT_EQ(run.Names().size(), 1u);
  EXPECT_EQ(run.Marriages().size(), 0u);
}

TEST(Import21, MissingSpousesGetPlaceholdersHusbandFirst) {
  Paf21Run run;
  // F1 names a husband, @I40@, who has no record, and F2 names neither spouse. Both count as
  // missing.
  ASSERT_FALSE(run.Import(test::Gedcom({"0 @I1@ INDI", "1 SEX F", "1 FAMS @F1@", "1 FAMS @F2@",
                                        "0 @I2@ INDI", "1 FAMC @F2@", "0 @F1@ FAM", "1 HUSB @I40@",
                                        "1 WIFE @I1@", "0 @F2@ FAM", "1 CHIL @I2@", "0 TRLR"})));
  using M = MarriageRecord;
  // People 1 and 2 are imported, so placeholders start at 3. Marriage 1 takes 3 as husband, then
  // marriage 2 takes 4 as husband and 5 as wife.
  EXPECT_EQ(
      run.Marriages(),
      (Records{Record::Marriage(1).Num2(M::husband, 3).Num2(M::wife, 1),
               Record::Marriage(2).Num2(M::husband, 4).Num2(M::wife, 5).Num2(M::children, 2)}));
  Records names = run.Names();
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[2], std::string(Placeholder(3, "M", 1)));
  EXPECT_EQ(names[3], std::string(Placeholder(4, "M", 2)));
  EXPECT_EQ(names[4], std::string(Placeholder(5, "F", 2)));
}

TEST(Import21, AMarriageNumberWithoutAFamilyRecordIsKeptByAClearedRecord) {
  Paf21Run run;
  // The three FAMS lines reserve marriages 1 to 3, but only F2 has a record to fill its number.
  ASSERT_FALSE(run.Import(test::Gedcom({"0 @I1@ INDI", "1 FAMS @F1@", "1 FAMS @F2@", "1 FAMS @F3@",
                                        "0 @F2@ FAM", "1 HUSB @I1@", "1 WIFE @I1@", "0 TRLR"})));
  EXPECT_EQ(run.Names().size(), 1u);  // no placeholders for F1 and F3
  using M = MarriageRecord;
  // 1 and 3 are cleared records: no later import can hand their numbers out again.
  EXPECT_EQ(run.Marriages(),
            (Records{Record::Marriage(1), Record::Marriage(2).Num2(M::husband, 1).Num2(M::wife, 1),
                     Record::Marriage(3)}));
}

TEST(Import21, SameRecordsTwiceKeepTheirNumbersAndTheSecondCopyWins) {
  Paf21Run run;
  // A key seen again maps to the number it already has, so the second I1 record replaces person 1
  // and the second F1 record replaces marriage 1.
  ASSERT_FALSE(run.Import(
      test::Gedcom({"0 @I1@ INDI", "1 NAME A /First/", "1 FAMS @F1@", "0 @I2@ INDI", "1 FAMS @F1@",
                    "0 @I1@ INDI", "1 NAME A /Second/", "1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I2@",
                    "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "0 TRLR"})));
  // No placeholder wife appears although the first copy of F1 had none: spouses are checked only
  // after the whole file is read.
  ASSERT_EQ(run.Names().size(), 2u);
  EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("A Second", 40));
  ASSERT_EQ(run.Marriages().size(), 1u);
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::husband), EncodeNum2(1));
  EXPECT_EQ(run.MarriageField(1, MarriageRecord::wife), EncodeNum2(2));
}

// Each line whose identifier cannot be read is shown on the screen and is
// an entry of the report, at its line.
TEST(Import21, MalformedReferencesAreShownReportedAndSkipped) {
  // The first record has no usable key, so the lines under it are passed over too. Its FAMS @F1@
  // reserves no number, which leaves marriage 1 for F3.
  Paf21Run run;
  ASSERT_FALSE(run.Import(
      test::Gedcom({"0 @@ INDI", "1 NAME Not /Imported/", "1 FAMS @F1@", "0 @I1@ INDI", "1 FAMS",
                    "1 FAMS @F2", "1 FAMC @@@@@", "1 FAMS @F3@", "0 @F3@ FAM", "1 HUSB @I1",
                    "1 WIFE @I1@", "1 CHIL", "1 CHIL @I1@", "0 @ FAM", "0 TRLR"})));
  ASSERT_EQ(run.Names().size(), 2u);  // person 1 and the placeholder husband
  EXPECT_EQ(run.NameField(1, NameRecord::name), Padded("-----", 40));  // no name line
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 1), EncodeNum2(1));
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 2), "  ");
  EXPECT_EQ(run.NameField(1, NameRecord::parents_marriage), "  ");
  using M = MarriageRecord;
  // The HUSB line without a closing "@" is ignored, so the husband is placeholder 2. The bare CHIL
  // line takes no slot, unlike a readable key without a record, so person 1 is the first child.
  Records marriages = {
      Record::Marriage(1).Num2(M::husband, 2).Num2(M::wife, 1).Num2(M::children, 1)};
  EXPECT_EQ(run.Marriages(), marriages);
  using K = ImportReport::Kind;
  struct Shown {
    const char* screen;
    K kind;
    const char* what;
    int line;
  };
  // The rows follow the file, with lines counted from 1, because the report is compared as an
  // ordered list. The screen texts are only searched for.
  const Shown errors[] = {
      {"ERROR IN   0 INDI   LINE - the record is passed over\n0 @@ INDI\n\n<PAUSE 2>",
       K::kRecordPassedOver, "INDI without a usable identifier", 1},
      {"ERROR IN   1 FAMS    LINE\n1 FAMS\n\n<PAUSE 2>", K::kNoIdentifier, "INDI FAMS", 5},
      {"ERROR IN   1 FAMS    LINE\n1 FAMS @F2\n\n<PAUSE 2>", K::kNoIdentifier, "INDI FAMS", 6},
      {"ERROR IN   1 FAMC   LINE\n1 FAMC @@@@@\n\n<PAUSE 2>", K::kNoIdentifier, "INDI FAMC", 7},
      {"ERROR IN   1 HUSB   LINE\n1 HUSB @I1\n\n<PAUSE 2>", K::kNoIdentifier, "FAM HUSB", 10},
      {"ERROR IN   1 CHIL   LINE\n1 CHIL\n\n<PAUSE 2>", K::kNoIdentifier, "FAM CHIL", 12},
      {"ERROR IN   0 FAM   LINE - the record is passed over\n0 @ FAM\n\n<PAUSE 2>",
       K::kRecordPassedOver, "FAM without a usable identifier", 14},
  };
  std::vector<std::tuple<K, std::string, int>> expected, seen;
  for (const Shown& e : errors) {
    EXPECT_NE(run.transcript().find(e.screen), std::string::npos) << e.screen;
    expected.emplace_back(e.kind, e.what, e.line);
  }
  for (const ImportReport::Entry& e : run.conversion().report.entries()) {
    seen.emplace_back(e.kind, e.what, e.line);
  }
  EXPECT_EQ(seen, expected);
}

// "@@" stands for "@" in text; a value that holds one is text, so it links
// nothing, and the screen shows the line as the file writes it.
TEST(Import21, AnEscapedAtSignIsNoPointer) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(
      {"0 @I1@ INDI", "1 NAME A /B/", "1 FAMS @@F1@", "1 FAMC @@F1@", "0 @F1@ FAM", "0 TRLR"})));
  // A link to F1 would have made a marriage without spouses, and the check would have added two
  // people. One person shows that no marriage number was taken.
  ASSERT_EQ(run.Names().size(), 1u);
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 1), "  ");
  EXPECT_EQ(run.NameField(1, NameRecord::parents_marriage), "  ");
  EXPECT_NE(run.transcript().find("ERROR IN   1 FAMS    LINE\n1 FAMS @@F1@\n"), std::string::npos);
  EXPECT_NE(run.transcript().find("ERROR IN   1 FAMC   LINE\n1 FAMC @@F1@\n"), std::string::npos);
}

// A missing trailer reads as "0 TRLR", which is no sibling reference either.
TEST(Import21, ASiblingLineWithoutIdentifierStopsTheImport) {
  // The line after SIBL is in turn another field, the trailer and the end of the file. None of
  // them is a sibling reference, so all three must stop in the same way.
  const std::vector<std::string> files[] = {
      {"0 @I1@ INDI", "1 SIBL", "1 SEX M", "0 TRLR"},
      {"0 @I1@ INDI", "1 SIBL", "0 TRLR"},
      {"0 @I1@ INDI", "1 SIBL"},
  };
  for (const std::vector<std::string>& lines : files) {
    SCOPED_TRACE(lines.back());
    Paf21Run run;
    std::optional<ProgramEnd> end = run.Import(test::Gedcom(lines));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->status, ExitStatus::kFailed);
    EXPECT_EQ(end->message, "ERROR SIBL");
    EXPECT_TRUE(run.transcript().ends_with("new num is  1 \n"));  // the report starts a row
    // Person 1 already has a number on the screen, but the stop comes before the record is
    // complete, so nothing reaches the name file.
    EXPECT_EQ(run.Names().size(), 0u);
  }
}

TEST(Import21, ReadErrorsAndRecordNumbersPast32767EndTheImportWithAReport) {
  Paf21Run unreadable;
  std::optional<ProgramEnd> end = unreadable.ImportFile("/proc/self/mem");  // reads fail (EIO)
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_TRUE(end->message.starts_with("Error reading GEDCOM file /proc/self/mem: "))
      << end->message;

  Paf21Run full;
  WriteFile(full.dir() / "IN.GED",
            test::Gedcom({"0 @I1@ INDI", "1 NAME Last /One/", "0 @I2@ INDI", "0 TRLR"}));
  // Numbering starts at the highest record number, so the first person takes 32767 and the second
  // has none left.
  end = full.ImportFile(full.dir() / "IN.GED", 1, kMaxRecordNumber);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->status, ExitStatus::kFailed);
  EXPECT_NE(end->message.find("32767 people"), std::string::npos) << end->message;
  // Only one person was written, but a record lies at the place its number gives, so the file is
  // as long as if all the earlier ones existed.
  EXPECT_EQ(full.Names().size(), static_cast<size_t>(kMaxRecordNumber));
  EXPECT_EQ(full.NameField(kMaxRecordNumber, NameRecord::name), Padded("Last One", 40));
}

TEST(Import21, AHeaderAndTrailerAloneStillCheckTheOldMarriages) {
  Paf21Run run;
  // This marriage was on file before the run, so it gets both placeholders even though it is
  // blank. Blank records that a run itself makes for families without a FAM record get none.
  WriteFile(run.dir() / "MARRFILE.DT4", std::string(Record::Marriage(1)));
  ASSERT_FALSE(run.Import(test::Gedcom({"0 HEAD", "1 SOUR PAF", "0 TRLR"})));
  EXPECT_EQ(run.Names(), (Records{Placeholder(1, "M", 1), Placeholder(2, "F", 1)}));
}

}  // namespace
}  // namespace rw
