// The report of a PAF 2.1 import: what was not carried, cut, replaced or
// passed over, counted by kind.

#include <gtest/gtest.h>

#include "import21/import21_support.h"

namespace rw {
namespace {

// The import's report of what it did not carry: one of each kind, with the
// line of the file it stands on.
TEST(Import21Modern, TheReportTellsWhatWasNotCarried) {
  std::vector<std::string> lines = {
      "0 HEAD",
      "1 CHAR UTF-8",
      "0 @S1@ SOUR",
      "1 TITL Parish book",    // 3: record
      "0 @N1@ NOTE Nobody's",  // 5: note not referred to
      "0 @I1@ INDI",
      "1 NAME " + std::string(45, 'n'),  // 7: name cut
      "1 NAME Other /Name/",             // 8: later NAME
      "1 RESI",
      "2 PLAC Leeds",  // 9: INDI RESI
      "1 BIRT",
      "2 DATE 4 MAY 1900 or thereabouts",  // 12: date cut
      "2 PLAC " + std::string(60, 'p'),    // 13: place cut
      "1 OCCU " + std::string(30, 'o'),    // 14: occupation cut
      "1 REFN " + std::string(20, 'r'),    // 15: reference number cut
      "1 BIRT",
      "2 DATE 1901",  // 16: later BIRT
  };
  for (int i = 1; i <= 9; ++i) lines.push_back("1 FAMS @F" + std::to_string(i) + "@");  // 26: ninth
  lines.push_back("0 @F1@ FAM");
  lines.push_back("1 HUSB @I1@");
  for (int i = 2; i <= 26; ++i) {
    lines.push_back("1 CHIL @I" + std::to_string(i) + "@");  // the 25th child on line 53
  }
  lines.push_back("1 DIV");        // 54: FAM DIV
  // This MARR has neither date nor place but still counts as the first, which makes the next one a
  // later value.
  lines.push_back("1 MARR");       // 55
  lines.push_back("1 MARR");       // 56: later MARR
  lines.push_back("0 @F99@ FAM");  // 57: no one names it
  lines.push_back("0 TRLR");
  Paf21Run run;
  ASSERT_FALSE(run.Import(test::Gedcom(lines)));
  using K = ImportReport::Kind;
  std::vector<std::tuple<K, std::string, int>> seen;
  for (const ImportReport::Entry& e : run.conversion().report.entries()) {
    seen.emplace_back(e.kind, e.what, e.line);
  }
  std::vector<std::tuple<K, std::string, int>> expected = {
      {K::kRecordPassedOver, "SOUR", 3},
      {K::kFieldCut, "name", 7},
      {K::kLaterValue, "NAME", 8},
      {K::kTagPassedOver, "INDI RESI", 9},
      {K::kFieldCut, "date", 12},
      {K::kFieldCut, "place", 13},
      {K::kFieldCut, "occupation", 14},
      {K::kFieldCut, "reference number", 15},
      {K::kLaterValue, "BIRT", 16},
      {K::kOverLimit, "ninth or later marriage", 26},
      {K::kRecordPassedOver, "NOTE", 5},
      {K::kOverLimit, "25th or later child", 53},
      {K::kTagPassedOver, "FAM DIV", 54},
      {K::kLaterValue, "MARR", 56},
      {K::kRecordPassedOver, "FAM that no individual names", 57},
  };
  // The children and families named without a record, at the line that named each first.
  for (int line = 29; line <= 53; ++line) expected.emplace_back(K::kNamedNoRecord, "INDI", line);
  for (int line = 19; line <= 26; ++line) expected.emplace_back(K::kNamedNoRecord, "FAM", line);
  EXPECT_EQ(seen, expected);
}

// A field is reported cut when it keeps less than the file's whole value
// after tidying, whatever the columns; a value that a later line put in its
// place is reported replaced; a line under a value stored is reported by its
// tag path, once with the lines under it, and not at all under a line
// reported already. Each case is one person, whose "0 @I1@ INDI" is line 3.
TEST(Import21Modern, TheReportCountsWhatIsCutReplacedOrPassedOver) {
  using K = ImportReport::Kind;
  using Entries = std::vector<std::tuple<K, std::string, int>>;
  // Each case looks at one stored field, the one where its effect shows.
  struct Stored {
    bool location;  // location record 1, else name record 1
    Field field;
    std::string value;
  };
  struct Case {
    const char* about;
    // A path names the tags that enclose a line, whatever their level numbers: "3 SKIP" straight
    // after "1 DEAT" is "INDI DEAT SKIP", and level 150 under a date is simply one step below it.
    // A tag of 100 letters keeps 32 in the path. Under a name, GIVN brings no entry, nor do NPFX
    // and NSFX when the name's value already holds their text.
    std::vector<std::string> lines;  // from line 4 on
    // 1 puts the title in front of the name, 2 puts it behind the name, and 3 puts it in the
    // occupation field. With 1 and 2 the title and the name share 40 characters; with 3 the title
    // is cut to 15 characters although the field has 25.
    int title_placement;
    Stored stored;
    Entries entries;
  };
  const Field place = LocationRecord::place, name = NameRecord::name;
  const Field occupation = NameRecord::occupation;
  const std::string long_name = "1 NAME Alexandrina Victoria /Saxe-Coburg-Gotha/";  // 38 stored
  const Case cases[] = {
      {"a place of 41-50 characters",
       {"1 BIRT", "2 PLAC " + std::string(45, 'p')},
       3,
       {true, place, std::string(40, 'p')},
       {{K::kFieldCut, "place", 5}}},
      {"a place that blanks after commas make 40 characters",
       {"1 BIRT", "2 PLAC Springfield,Sangamon County,Illinois,US"},
       3,
       {true, place, "Springfield, Sangamon County,Illinois,US"},
       {}},
      {"a place past column 57 whose commas shrink away",
       {"1 BIRT", "2 PLAC Leeds" + std::string(50, ',') + "York"},
       3,
       {true, place, Padded("Leeds,", 40)},
       {{K::kFieldCut, "place", 5}}},
      {"a title cut to 15 characters",
       {"1 NAME Victoria /Hanover/", "1 TITL Queen of England"},
       3,
       {false, occupation, Padded("Queen of Englan", 25)},
       {{K::kFieldCut, "title", 5}}},
      {"a title before a name that then outgrows the field",
       {long_name, "1 TITL Queen"},
       1,
       {false, name, "Queen Alexandrina Victoria Saxe-Coburg-G"},
       {{K::kFieldCut, "name", 5}}},
      {"a title after a name, cut by the field",
       {long_name, "1 TITL Queen"},
       2,
       {false, name, "Alexandrina Victoria Saxe-Coburg-Gotha Q"},
       {{K::kFieldCut, "title", 5}}},
      {"a name that its five underscores make longer than the field",
       {"1 NAME /Featherstonehaugh-Smithington-Jones/"},
       3,
       {false, name, "_____ Featherstonehaugh-Smithington-Jone"},
       {{K::kFieldCut, "name", 4}}},
      {"a name whose column 48 is only its closing slash",
       {"1 NAME Ann /" + std::string(35, 's') + "/"},
       3,
       {false, name, Padded("Ann " + std::string(35, 's'), 40)},
       {}},
      {"an occupation in place of a title",
       {"1 TITL Rev.", "1 OCCU Minister"},
       3,
       {false, occupation, Padded("Minister", 25)},
       {{K::kReplaced, "TITL", 4}}},
      {"a title in place of an occupation",
       {"1 OCCU Minister", "1 TITL Rev."},
       3,
       {false, occupation, Padded("Rev.", 25)},
       {{K::kReplaced, "OCCU", 4}}},
      {"a title between two occupations",
       {"1 OCCU Farmer", "1 TITL Rev.", "1 OCCU Minister"},
       3,
       {false, occupation, Padded("Rev.", 25)},
       {{K::kReplaced, "OCCU", 4}, {K::kLaterValue, "OCCU", 6}}},
      {"a name in place of the title before it",
       {"1 TITL Dr.", "1 NAME John /Smith/"},
       1,
       {false, name, Padded("John Smith", 40)},
       {{K::kReplaced, "TITL", 4}}},
      {"the lines of a name",
       {"1 NAME John /Smith/", "2 NPFX Dr", "2 GIVN John", "2 NSFX Jr", "2 NICK Jack",
        "2 SOUR @S1@", "3 PAGE 4"},
       3,
       {false, name, Padded("John Smith", 40)},
       {{K::kTagPassedOver, "INDI NAME NPFX", 5},
        {K::kTagPassedOver, "INDI NAME NSFX", 7},
        {K::kTagPassedOver, "INDI NAME NICK", 8},
        {K::kTagPassedOver, "INDI NAME SOUR", 9}}},
      {"pieces of a name that its value holds",
       {"1 NAME Dr John /Smith/ Jr", "2 NPFX Dr", "2 NSFX Jr", "2 NICK Jack"},
       3,
       {false, name, Padded("Dr John Smith Jr", 40)},
       {{K::kTagPassedOver, "INDI NAME NICK", 7}}},
      {"the lines of events, and under their dates and places",
       {"1 BIRT", "2 DATE 1900", "3 PHRASE about then", "2 AGE 0", "2 SOUR @S1@", "3 PAGE 12",
        "3 DATA", "4 TEXT Baptised", "2 PLAC Leeds", "3 MAP", "4 LATI N53.8", "1 DEAT",
        "2 CAUS fever", "2 NOTE in the night"},
       3,
       {true, place, Padded("Leeds", 40)},
       {{K::kTagPassedOver, "INDI BIRT DATE PHRASE", 6},
        {K::kTagPassedOver, "INDI BIRT AGE", 7},
        {K::kTagPassedOver, "INDI BIRT SOUR", 8},
        {K::kTagPassedOver, "INDI BIRT PLAC MAP", 13},
        {K::kTagPassedOver, "INDI DEAT CAUS", 16},
        {K::kTagPassedOver, "INDI DEAT NOTE", 17}}},
      {"the lines under the person's other values",
       {"1 SEX M", "2 SOUR @S1@", "1 OCCU Farmer", "2 CONC s", "2 DATE 1900", "1 FAMC @F1@",
        "2 PEDI birth", "1 NOTE Text", "2 SOUR @S2@", "1 REFN 12", "2 TYPE user"},
       3,
       {false, occupation, Padded("Farmer", 25)},
       {{K::kTagPassedOver, "INDI SEX SOUR", 5},
        {K::kTagPassedOver, "INDI OCCU CONC", 7},
        {K::kTagPassedOver, "INDI OCCU DATE", 8},
        {K::kTagPassedOver, "INDI FAMC PEDI", 10},
        {K::kTagPassedOver, "INDI NOTE SOUR", 12},
        {K::kTagPassedOver, "INDI REFN TYPE", 14},
        {K::kNamedNoRecord, "FAM", 9}}},
      {"the lines under a line reported whole",
       {"1 NAME A /B/", "1 RESI", "2 PLAC Leeds", "1 BIRT", "2 DATE 1900", "1 BIRT", "2 SOUR @S1@",
        "1 NAME C /D/", "2 NSFX Jr", "1 FAMC @F1@", "1 FAMC @F2@", "2 PEDI adopted"},
       3,
       {false, name, Padded("A B", 40)},
       {{K::kTagPassedOver, "INDI RESI", 5},
        {K::kLaterValue, "BIRT", 9},
        {K::kLaterValue, "NAME", 11},
        {K::kLaterValue, "FAMC", 14},
        {K::kNamedNoRecord, "FAM", 13},
        {K::kNamedNoRecord, "FAM", 14}}},
      {"a line without a level number and levels skipped within an event",
       {"1 BIRT", "free text", "2 AGE 0", "1 DEAT", "3 SKIP", "2 DATE 1900", "4 SKIPPED",
        "more text", "5 DEEPER", "1 SEX M"},
       3,
       {false, NameRecord::sex, "M"},
       {{K::kNoLevel, "INDI", 5},
        {K::kNoLevel, "INDI", 11},
        {K::kTagPassedOver, "INDI BIRT AGE", 6},
        {K::kTagPassedOver, "INDI DEAT SKIP", 8},
        {K::kTagPassedOver, "INDI DEAT DATE SKIPPED", 10}}},
      {"a tag longer than a path keeps, a level deeper than it keeps",
       {"1 BIRT", "2 " + std::string(100, 'X'), "2 DATE 1900", "150 DEEP", "1 SEX M"},
       3,
       {false, NameRecord::sex, "M"},
       {{K::kTagPassedOver, "INDI BIRT " + std::string(32, 'X'), 5},
        {K::kTagPassedOver, "INDI BIRT DATE DEEP", 7}}},
      {"the lines of a family",
       {"1 FAMS @F1@", "0 @F1@ FAM", "1 HUSB @I1@", "2 AGE 42", "1 CHIL @I1@", "2 _FREL Natural",
        "1 MARR", "2 PLAC York", "3 MAP", "4 LATI N1", "1 DIV", "2 DATE 1920"},
       3,
       {true, place, Padded("York", 40)},
       {{K::kTagPassedOver, "FAM HUSB AGE", 7},
        {K::kTagPassedOver, "FAM CHIL _FREL", 9},
        {K::kTagPassedOver, "FAM MARR PLAC MAP", 12},
        {K::kTagPassedOver, "FAM DIV", 14}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.about);
    std::vector<std::string> lines = {"0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    Paf21Run run;
    ASSERT_FALSE(run.Import(Modern(lines), k.title_placement));
    Entries seen;
    for (const ImportReport::Entry& e : run.conversion().report.entries()) {
      seen.emplace_back(e.kind, e.what, e.line);
    }
    // The whole list is compared, so an entry too many fails a case just as a missing one does,
    // and an empty list demands that nothing was reported.
    EXPECT_EQ(seen, k.entries);
    if (k.stored.location) {
      // Index 0 is read next, so an empty list has to stop the test here; the cases after it are
      // then not run.
      ASSERT_FALSE(run.Locations().empty());
      EXPECT_EQ(test::FieldOf(run.Locations()[0], k.stored.field), k.stored.value);
    } else {
      EXPECT_EQ(run.NameField(1, k.stored.field), k.stored.value);
    }
  }
}

TEST(ImportReports, CountsByKindInTheOrderFirstSeen) {
  ImportReport report;
  using K = ImportReport::Kind;
  report.Add(K::kTagPassedOver, "INDI RESI", 9);
  report.Add(K::kRecordPassedOver, "SOUR", 3);
  report.Add(K::kTagPassedOver, "INDI RESI", 12);
  report.Add(K::kLaterValue, "INDI RESI", 14);  // another kind, counted apart
  std::vector<std::tuple<K, std::string, int>> counts;
  for (const ImportReport::Count& c : report.Counts()) counts.emplace_back(c.kind, c.what, c.count);
  EXPECT_EQ(counts,
            (std::vector<std::tuple<K, std::string, int>>{{K::kTagPassedOver, "INDI RESI", 2},
                                                          {K::kRecordPassedOver, "SOUR", 1},
                                                          {K::kLaterValue, "INDI RESI", 1}}));
}

}  // namespace
}  // namespace rw
