// The PAF 2.1 import: cross-reference pointers and identifiers of any form,
// the tables of their numbers, pointers to nothing and shared notes.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "import21/import21_support.h"

namespace rw {
namespace {

// --- Keys and tables ---

// An identifier is the whole text between its "@" signs, any first
// character included; the screen shows its key, the text after the first
// character, cut or padded to 8.
TEST(CrossRefPointer, TheWholeTextBetweenTheAtSignsAndItsScreenKey) {
  using paf21::PointerKind;
  struct Case {
    const char* line;
    PointerKind kind;
    const char* identifier;
    const char* key;
  };
  const Case cases[] = {
      {"0 @I12@ INDI", PointerKind::kIdentifier, "I12", "12      "},
      {"0 @X12@ INDI", PointerKind::kIdentifier, "X12", "12      "},
      {"1 HUSB @IJONES12345@", PointerKind::kIdentifier, "IJONES12345", "JONES123"},
      {"1 CHIL @Ia1@", PointerKind::kIdentifier, "Ia1", "a1      "},
      {"1 FAMS @F 7@", PointerKind::kIdentifier, "F 7", " 7      "},
      {"1 FAMS @F7 @", PointerKind::kIdentifier, "F7", "7       "},  // trailing blanks do not count
      {"1 FAMS @2@", PointerKind::kIdentifier, "2", "        "},
      {"1 FAMS @_@", PointerKind::kIdentifier, "_", "        "},
      {"1 FAMS @F@", PointerKind::kIdentifier, "F", "        "},
      {"2 @I12@", PointerKind::kIdentifier, "I12", "12      "},  // the line after "1 SIBL"
      {"1 FAMC @VOID@", PointerKind::kVoid, "", ""},
      {"1 FAMS @F12", PointerKind::kMalformed, "", ""},  // no closing "@"
      {"1 FAMS @@", PointerKind::kMalformed, "", ""},    // nothing between
      {"1 FAMS @@@@@", PointerKind::kMalformed, "", ""},
      {"1 FAMS @ @", PointerKind::kMalformed, "", ""},
      {"1 FAMS @", PointerKind::kMalformed, "", ""},
      {"1 FAMS F12", PointerKind::kMalformed, "", ""},  // no "@" at all
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    paf21::Pointer pointer = paf21::PointerOf(k.line);
    EXPECT_EQ(pointer.kind, k.kind);
    if (k.kind != PointerKind::kIdentifier) continue;
    EXPECT_EQ(pointer.identifier, k.identifier);
    EXPECT_EQ(paf21::ScreenKey(pointer.identifier), k.key);
  }
}

// A record's kind is its tag, never its identifier's first letter.
TEST(CrossRefPointer, ARecordLineGivesItsTagAndIdentifier) {
  using paf21::PointerKind;
  struct Case {
    const char* line;
    const char* tag;
    bool has_identifier;
    PointerKind kind;
    const char* identifier;
  };
  const Case cases[] = {
      {"0 @I1@ INDI", "INDI", true, PointerKind::kIdentifier, "I1"},
      {"0 @F1@ INDI", "INDI", true, PointerKind::kIdentifier, "F1"},
      {"0 @2@ FAM", "FAM", true, PointerKind::kIdentifier, "2"},
      {"0 @N1@ SNOTE Shared", "SNOTE", true, PointerKind::kIdentifier, "N1"},
      {"0 @N1@ NOTE says @ INDI", "NOTE", true, PointerKind::kIdentifier, "N1"},
      {"0 INDI", "INDI", false, PointerKind::kMalformed, ""},
      {"0 HEAD", "HEAD", false, PointerKind::kMalformed, ""},
      {"0 @VOID@ INDI", "INDI", true, PointerKind::kVoid, ""},
      {"0 @@ INDI", "INDI", true, PointerKind::kMalformed, ""},
      {"0 @@@@@ INDI", "INDI", true, PointerKind::kMalformed, ""},
      {"0 @I1 INDI", "INDI", true, PointerKind::kMalformed, ""},
      {"0 @1@INDI", "", true, PointerKind::kIdentifier, "1"},  // no blank before the tag
      {"0", "", false, PointerKind::kMalformed, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    paf21::RecordStart record = paf21::RecordStartOf(k.line);
    EXPECT_EQ(record.tag, k.tag);
    EXPECT_EQ(record.has_identifier, k.has_identifier);
    EXPECT_EQ(record.pointer.kind, k.kind);
    EXPECT_EQ(record.pointer.identifier, k.identifier);
  }
}

TEST(GetnumTable, EntriesFollowFirstAppearanceAndTheTwoTablesAreApart) {
  ScriptedConsole console;
  DialogueScreen screen(console);
  paf21::CrossRefs refs(screen);
  int line = 0;
  auto person = [&](std::string_view identifier) {
    return paf21::LookUpIndividual(refs, identifier, ++line);
  };
  auto family = [&](std::string_view identifier) {
    return paf21::LookUpFamily(refs, identifier, ++line);
  };
  EXPECT_EQ(person("I12").entry, 1);
  EXPECT_EQ(person("I7").entry, 2);
  EXPECT_EQ(person("I12").entry, 1);
  EXPECT_EQ(person("X12").entry, 3);  // another first letter, another person
  EXPECT_EQ(family("F5").entry, 1);
  EXPECT_EQ(person("I5").entry, 4);
  EXPECT_EQ(person(std::string(10000, '9')).entry, 5);
  EXPECT_EQ(person(std::string(9999, '9') + "8").entry, 6);
  EXPECT_EQ(person(std::string(10000, '9')).entry, 5);
  EXPECT_EQ(refs.families.size(), 1);
  EXPECT_EQ(refs.individuals.size(), 6);
  EXPECT_EQ(refs.individuals.first_line(1), 1);
  EXPECT_EQ(refs.individuals.first_line(3), 4);
  EXPECT_EQ(refs.families.first_line(1), 5);
  EXPECT_EQ(person("I12").key, "12      ");
  EXPECT_EQ(person(std::string(10000, '9')).key, "99999999");
}

// Identifiers of a letter and a number are found by their number, all
// others by their text; either way an entry is the rank of the first
// appearance, checked here against a plain map over identifiers of both
// kinds and of forms that only look numbered.
TEST(GetnumTable, NumberedAndOtherIdentifiersTakeEntriesInOrderOfFirstAppearance) {
  const std::vector<std::string> forms = {
      "I1",     "I2",     "I12",     "I01",  // a leading zero is another identifier
      "I0",     "I00",    "X1",      "X2",       "i1",  "F1",     "I",
      "1",      "12",     "II1",     "I1a",      "I-1", "I 1",    "I999999",
      "I52015", "I52016", "I100000", "I1000000", "@1",  "I12345", "X12345"};
  for (const std::string& first : {std::string("I7"), std::string("X7"), std::string("7")}) {
    SCOPED_TRACE("first " + first);
    ScriptedConsole console;
    DialogueScreen screen(console);
    paf21::CrossRefs refs(screen);
    std::map<std::string, std::pair<int, int>> expected;  // entry, first line
    auto check = [&](const std::string& identifier, int line) {
      const std::pair<int, int> want =
          expected.emplace(identifier, std::pair(static_cast<int>(expected.size()) + 1, line))
              .first->second;
      EXPECT_EQ(refs.individuals.Enter(identifier, line), want.first) << identifier;
      EXPECT_EQ(refs.individuals.first_line(want.first), want.second) << identifier;
    };
    int line = 0;
    check(first, ++line);
    // Each form, then all of them again in reverse, then every number in a
    // rising run with some met twice, as a file's references meet them.
    for (const std::string& identifier : forms) check(identifier, ++line);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) check(*it, ++line);
    for (int number = 1; number < 3000; number += 7) {
      check("I" + std::to_string(number), ++line);
      check("I" + std::to_string(number / 2), ++line);
    }
    EXPECT_EQ(refs.individuals.size(), static_cast<int>(expected.size()));
    EXPECT_EQ(console.transcript(), "");
  }
}

TEST(GetnumTable, AFullTableEndsTheProgramAtTheFirstKeyThatDoesNotFit) {
  for (bool individuals : {true, false}) {
    ScriptedConsole console;
    DialogueScreen screen(console);
    paf21::CrossRefs refs(screen);
    int capacity = individuals ? paf21::kMaxIndividualKeys : paf21::kMaxFamilyKeys;
    auto look = [&](int i) {
      std::string identifier = "K" + std::to_string(i);
      return individuals ? paf21::LookUpIndividual(refs, identifier, i)
                         : paf21::LookUpFamily(refs, identifier, i);
    };
    for (int i = 1; i <= capacity; ++i) ASSERT_EQ(look(i).entry, i);
    EXPECT_EQ(look(capacity).entry, capacity);  // a known key still fits
    EXPECT_EQ(console.transcript(), "");
    try {
      look(capacity + 1);
      ADD_FAILURE() << "no end at key " << capacity + 1;
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, ExitStatus::kFailed);
      EXPECT_EQ(console.transcript(), "<BEL>TOO MANY TO ADD \n<PAUSE 4>");
    }
  }
}

// Any text between the "@" signs is an identifier, and the tag says what
// the record is; what cannot be an identifier is passed over and reported.
TEST(Import21Identifiers, EveryFormNamesItsOwnRecord) {
  using K = ImportReport::Kind;
  const std::string seven(10000, '7'), eight(10000, '8');
  struct Case {
    const char* what;
    std::string gedcom;
    std::vector<std::string> people;
    std::vector<std::string> families;
    std::vector<ReportLine> report;
  };
  const Case cases[] = {
      {"numbers, one character, any first letter",
       Import21Fixture("identifiers.ged"),
       {"Two Number", "One Number", "Under Score of Two Number + One Number",
        "Letter Only of Eye One + Ex One", "Eye One", "Ex One",
        "Eff Letter of Letter Only + Under Score"},
       {"Two Number + One Number: Under Score", "Letter Only + Under Score: Eff Letter",
        "Eye One + Ex One: Letter Only"},
       {}},
      {"a file whose only individual is @2@",
       test::Gedcom({"0 HEAD", "0 @2@ INDI", "1 NAME Solo /Two/", "0 TRLR"}),
       {"Solo Two"},
       {},
       {}},
      {"10,000 characters, apart by the last",
       test::Gedcom({"0 HEAD", "0 @" + seven + "@ INDI", "1 NAME Long /Seven/",
                     "1 FAMS @" + eight + "@", "0 @" + seven.substr(1) + "6@ INDI",
                     "1 NAME Long /Six/", "1 FAMS @" + eight + "@", "0 @" + eight + "@ FAM",
                     "1 HUSB @" + seven + "@", "1 WIFE @" + seven.substr(1) + "6@", "0 TRLR"}),
       {"Long Seven", "Long Six"},
       {"Long Seven + Long Six:"},
       {}},
      {"no identifier, or none that can be read",
       test::Gedcom({"0 HEAD", "0 @@@@@ INDI", "1 NAME Not /Stored/", "0 INDI",
                     "1 NAME No /Identifier/", "0 @I1@ INDI", "1 NAME Only /One/", "1 FAMS @@@@@",
                     "1 FAMC @I", "0 FAM", "1 HUSB @I1@", "0 TRLR"}),
       {"Only One"},
       {},
       {{K::kRecordPassedOver, "INDI without a usable identifier", 2},
        {K::kRecordPassedOver, "INDI without an identifier", 4},
        {K::kNoIdentifier, "INDI FAMS", 8},
        {K::kNoIdentifier, "INDI FAMC", 9},
        {K::kRecordPassedOver, "FAM without an identifier", 10}}},
      {"lines without a level number, records after the trailer",
       test::Gedcom({"\xEF\xBB\xBF"
                     "0 HEAD",
                     "garbage", "0 @I1@ INDI", "1 NOTE first part", "second part", "  1 SEX M", "",
                     "0 TRLR", "0 @I2@ INDI", "1 NAME After /Trailer/", "0 @N1@ NOTE x"}),
       {"-----"},
       {},
       {{K::kNoLevel, "HEAD", 2},
        {K::kNoLevel, "INDI", 5},
        {K::kNoLevel, "INDI", 6},
        {K::kRecordPassedOver, "INDI after 0 TRLR", 9},
        {K::kRecordPassedOver, "NOTE", 11}}},
      {"named but without a record, and a record twice",
       test::Gedcom({"0 HEAD", "0 @I1@ INDI", "1 NAME First /Copy/", "1 FAMS @F1@", "1 FAMS @F7@",
                     "1 SIBL", "2 @I8@", "0 @I1@ INDI", "1 NAME Second /Copy/", "1 FAMS @F1@",
                     "0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I9@", "0 @F1@ FAM", "1 HUSB @I1@",
                     "0 TRLR"}),
       {"Second Copy", "*Unknown"},
       {"Second Copy + *Unknown:", "- + -:"},
       {{K::kRecordReplaced, "INDI", 8},
        {K::kRecordReplaced, "FAM", 14},
        {K::kNamedNoRecord, "INDI", 7},
        {K::kNamedNoRecord, "INDI", 13},
        {K::kNamedNoRecord, "FAM", 5}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Paf21Run run;
    ASSERT_FALSE(run.Import(k.gedcom));
    EXPECT_EQ(StoredPeople(run), k.people);
    EXPECT_EQ(StoredFamilies(run), k.families);
    EXPECT_EQ(RecordReport(run), k.report);
  }
}

// "@VOID@" names nothing wherever it stands: no family, parents, spouse,
// child or note, no number, no record; it does not replace a real pointer
// before it or hide one after it. Each one is in the report.
TEST(Import21Identifiers, VoidPointsNowhereInEveryPosition) {
  Paf21Run run;
  ASSERT_FALSE(run.Import(Import21Fixture("void_pointers.ged")));
  EXPECT_EQ(StoredPeople(run), (std::vector<std::string>{
                                   "John Smith of *Unknown + *Unknown", "Jane Doe",
                                   "Ann Smith of John Smith + Jane Doe", "*Unknown", "*Unknown"}));
  EXPECT_EQ(StoredFamilies(run), (std::vector<std::string>{"John Smith + Jane Doe: Ann Smith",
                                                           "*Unknown + *Unknown: John Smith"}));
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 1), EncodeNum2(1));
  EXPECT_EQ(run.NameField(1, NameRecord::marriages, 2), "  ");
  EXPECT_TRUE(run.Messages().empty());
  using K = ImportReport::Kind;
  EXPECT_EQ(RecordReport(run), (std::vector<ReportLine>{
                                   {K::kVoidPointer, "INDI FAMC", 6},
                                   {K::kVoidPointer, "INDI FAMS", 8},
                                   {K::kVoidPointer, "INDI NOTE", 11},
                                   {K::kVoidPointer, "INDI SNOTE", 12},
                                   {K::kVoidPointer, "INDI SIBL", 14},
                                   {K::kRecordPassedOver, "INDI @VOID@", 21},
                                   {K::kVoidPointer, "FAM WIFE", 27},
                                   {K::kVoidPointer, "FAM CHIL", 28},
                                   {K::kVoidPointer, "FAM HUSB", 31},
                                   {K::kVoidPointer, "FAM WIFE", 32},
                                   {K::kRecordPassedOver, "FAM @VOID@", 34},
                               }));
  // The dialogue shows the forbidden record's line as it shows any record it cannot read.
  EXPECT_NE(run.transcript().find(
                "ERROR IN   0 INDI   LINE - the record is passed over\n0 @VOID@ INDI\n\n<PAUSE 2>"),
            std::string::npos);
}

// A GEDCOM 7 shared note is stored under each person that names it, as a
// note record is; one named by no one, or holding only a pointer, is a
// record passed over; one that names itself ends.
TEST(Import21Identifiers, SharedNotesAreStoredAsNoteRecordsAre) {
  using K = ImportReport::Kind;
  const std::string shared = Import21Fixture("shared_notes.ged");
  const std::vector<std::string> emigrated = {"The family emigrated",
                                              "from Bergen in 1850. Or so they said."};
  std::vector<std::string> with_own = emigrated;
  with_own.emplace_back("Refers to itself");
  Paf21Run run;
  ASSERT_FALSE(run.Import(shared));
  EXPECT_EQ(StoredNotes(run), (std::vector<std::vector<std::string>>{emigrated, with_own}));
  EXPECT_EQ(RecordReport(run), (std::vector<ReportLine>{{K::kNamedNoRecord, "SNOTE", 11},
                                                        {K::kRecordPassedOver, "SNOTE", 16},
                                                        {K::kRecordPassedOver, "SNOTE", 17}}));
  // The same file with NOTE records in place of SNOTE stores the same.
  std::string as_notes = shared;
  for (size_t at = as_notes.find("SNOTE"); at != std::string::npos;
       at = as_notes.find("SNOTE", at)) {
    as_notes.erase(at, 1);
  }
  Paf21Run notes;
  ASSERT_FALSE(notes.Import(as_notes));
  EXPECT_EQ(notes.Messages(), run.Messages());
  EXPECT_EQ(RecordReport(notes), (std::vector<ReportLine>{{K::kNamedNoRecord, "NOTE", 11},
                                                          {K::kRecordPassedOver, "NOTE", 16},
                                                          {K::kRecordPassedOver, "NOTE", 17}}));
  // Note records no reference can name; the first of two with one identifier is the one named.
  Paf21Run unnamed;
  ASSERT_FALSE(unnamed.Import(test::Gedcom(
      {"0 HEAD", "0 @VOID@ SNOTE Void", "0 SNOTE Without", "0 @@ NOTE Unreadable",
       "0 @N1@ SNOTE First", "0 @N1@ NOTE Second", "0 @I1@ INDI", "1 NOTE @N1@", "0 TRLR"})));
  EXPECT_EQ(StoredNotes(unnamed), (std::vector<std::vector<std::string>>{{"First"}}));
  EXPECT_EQ(
      RecordReport(unnamed),
      (std::vector<ReportLine>{{K::kRecordPassedOver, "SNOTE @VOID@", 2},
                               {K::kRecordPassedOver, "SNOTE without an identifier", 3},
                               {K::kRecordPassedOver, "NOTE without a usable identifier", 4},
                               {K::kRecordPassedOver, "NOTE of an identifier used before", 6}}));
}

}  // namespace
}  // namespace rw
