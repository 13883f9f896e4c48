// The PAF 2.1 import: names and titles, the lines of an individual record,
// and places.

#include <gtest/gtest.h>

#include "import21/import21_support.h"

namespace rw {
namespace {

// --- Names ---

TEST(Convname, EveryWorkedCase) {
  // A row gives a whole GEDCOM line and the name expected from it, written without the blanks that
  // fill the field; the check adds those.
  struct Case {
    const char* line;
    const char* name;
  };
  // The slashes around the surname go, an empty given name or surname becomes "_____", and a
  // single underscore inside a name turns into a blank. In the long row the 40 columns end inside
  // the surname: 33 characters of given names with their blank, the slash, then "Efghij". As the
  // slash is dropped, 39 characters remain and one blank fills the field.
  const Case cases[] = {
      {"1 NAME John /Smith/", "John Smith"},
      {"1 NAME /Smith/", "_____ Smith"},
      {"1 NAME   /Smith/", "_____ Smith"},
      {"1 NAME John //", "John _____"},
      {"1 NAME //", "_____ _____"},
      {"1 NAME John_Paul /Smith/", "John Paul Smith"},
      {"1 NAME A__B /C/", "A  B C"},
      {"1 NAME _____ /Smith/", "_____ Smith"},
      {"1 NAME Mary Ann  /Smith/", "Mary Ann Smith"},
      {"1 NAME John /Smith/ Jr", "John Smith Jr"},
      {"1 NAME  John /Smith/", " John Smith"},
      {"1 NAME", ""},
      {"1 NAME     /Smith/", " Smith"},  // four blanks: no longer "no given name"
      {"1 NAME Albert Augustus Charles//", "Albert Augustus Charles _____"},
      {"1 NAME John -----", "John _____"},
      {"1 NAME John ---- /Smith/", "John ---- Smith"},
      {"1 NAME John/Smith/", "John Smith"},
      {"1 NAME John / Smith /  ", "John Smith"},
      {"1 NAME  /Smith/", "_____ Smith"},
      {"1 NAME ab/Smith/", "ab Smith"},
      {"1 NAME /", "_____"},
      {"1 NAME John /Smith/ /", "John Smith"},
      {"1 NAME Abcdefghij Klmnopqrst Uvwxyzabcd /Efghijklmnop/",  // cut at column 47
       "Abcdefghij Klmnopqrst Uvwxyzabcd Efghij"},
  };
  for (const Case& k : cases) {
    std::string_view line = k.line;
    // Columns 8 to 47 are the 40 characters after "1 NAME ". The result is compared at full width,
    // so a missing or extra trailing blank fails the row.
    EXPECT_EQ(paf21::ConvertName(Columns(line, 8, 47)), Padded(k.name, 40)) << k.line;
  }
}

TEST(Import21Person, TitlePlacementPutsTheTitleBeforeOrAfterTheNameOrIntoTheOccupation) {
  struct Case {
    // A plain int, because the rows also try 0 and 99; ImportFile casts it to TitlePlacement, and
    // with either number the title is stored in neither field.
    int placement;
    std::vector<std::string> lines;
    const char* name;
    const char* occupation;
  };
  // Line order matters, since a title is worked into what is stored at that moment: a later NAME
  // or OCCU line overwrites it. "-----" is the name of a person without a NAME line. In the last
  // row the name takes 36 characters and a blank one more, so only "Pro" of the title fits into
  // 40.
  const Case cases[] = {
      {1, {"1 NAME John /Smith/", "1 TITL Dr."}, "Dr. John Smith", ""},
      {2, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith Dr.", ""},
      {3, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith", "Dr."},
      {0, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith", ""},
      {99, {"1 NAME John /Smith/", "1 TITL Dr."}, "John Smith", ""},
      {1, {"1 TITL Dr.", "1 NAME John /Smith/"}, "John Smith", ""},  // the name line replaces it
      {3, {"1 TITL Dr.", "1 OCCU Farmer"}, "-----", "Farmer"},       // whichever came last
      {3, {"1 OCCU Farmer", "1 TITL Dr."}, "-----", "Dr."},
      {2,
       {"1 NAME Abcdefghij Klmnopqrst /Uvwxyzabcdefgh/", "1 TITL Professor"},
       "Abcdefghij Klmnopqrst Uvwxyzabcdefgh Pro",
       ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.placement) + " " + k.lines[0]);
    std::vector<std::string> lines = {"0 HEAD", "0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    lines.push_back("0 TRLR");
    // A new run for each row brings its own directory and empty database, so the one person is
    // always name record 1.
    Paf21Run run;
    // Import returns a value only when a ProgramEnd stopped it. The assertion leaves the whole
    // test then, and the remaining rows do not run.
    ASSERT_FALSE(run.Import(test::Gedcom(lines), k.placement));
    EXPECT_EQ(run.NameField(1, NameRecord::name), Padded(k.name, 40));
    EXPECT_EQ(run.NameField(1, NameRecord::occupation), Padded(k.occupation, 25));
  }
}

// Lines of one individual record and the field they leave in name record 1.
TEST(Import21Person, LinesOfAnIndividualRecordFillTheirFields) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    Field field;
    // The full stored width, blanks included, as the check below does no padding. It is a
    // std::string because one row holds a NUL, at which a C string would end.
    std::string stored;
  };
  // Two rows show the defaults: sex is "?" without a SEX line but blank when the line has no
  // value. The SIBL rows belong together: the line after SIBL is taken as the sibling, so its FAMS
  // links no marriage, yet a SEX tag on such a line still sets the sex. After CHEC the SEX line no
  // longer reaches the person, who keeps "?". The NUL row passes explicit lengths, 20 and 11, to
  // keep the bytes behind the NUL.
  const Case cases[] = {
      {"no SEX line", {"1 NAME A /B/"}, NameRecord::sex, "?"},
      {"SEX without value", {"1 SEX"}, NameRecord::sex, " "},
      {"SEX F", {"1 SEX F"}, NameRecord::sex, "F"},
      {"CHRI is CHR",
       {"1 CHRI", "2 DATE 04 MAY 1954"},
       NameRecord::after_birth_date,
       Padded("04 MAY 1954", 15)},
      {"BURI date",
       {"1 BURI", "2 DATE 04 MAY 1954"},
       NameRecord::after_death_date,
       Padded("04 MAY 1954", 15)},
      {"last date wins",
       {"1 DEAT", "2 DATE 01 MAY 1954", "2 DATE 04 MAY 1954"},
       NameRecord::death_date,
       Padded("04 MAY 1954", 15)},
      {"DATE outside an event",
       {"1 NAME A /B/", "2 DATE 04 MAY 1954"},
       NameRecord::birth_date,
       Padded("", 15)},
      {"REFN columns 8-22", {"1 REFN 123456789012345678"}, NameRecord::ref, "123456789012345"},
      {"OCCU columns 8-32",
       {"1 OCCU " + std::string(30, 'o')},
       NameRecord::occupation,
       std::string(25, 'o')},
      {"the first FAMC holds",
       {"1 FAMC @F1@", "1 FAMC @F2@"},
       NameRecord::parents_marriage,
       EncodeNum2(1)},
      {"a name line of 1 MB",
       {"1 NAME " + std::string(1 << 20, 'x')},
       NameRecord::name,
       std::string(40, 'x')},
      {"NUL and 8-bit bytes",
       {std::string("1 NAME Ren\xE9 /M\0ller/", 20)},
       NameRecord::name,
       Padded(std::string("Ren\xE9 M\0ller", 11), 40)},
      {"the line after SIBL is the sibling",
       {"1 SIBL", "1 FAMS @F2@"},
       NameRecord::marriages,
       "  "},
      {"the sibling line meets the tests", {"1 SIBL", "1 SEX M @I2@"}, NameRecord::sex, "M"},
      {"a record ends at CHEC", {"1 CHEC", "1 SEX M"}, NameRecord::sex, "?"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::string> lines = {"0 HEAD", "0 @I1@ INDI"};
    lines.insert(lines.end(), k.lines.begin(), k.lines.end());
    lines.push_back("0 TRLR");
    Paf21Run run;
    ASSERT_FALSE(run.Import(test::Gedcom(lines)));
    // NameField gives "<no record>" when no person was stored, so that case shows up as a plain
    // mismatch.
    EXPECT_EQ(run.NameField(1, k.field), k.stored);
  }
}

// An event runs to the next line of level 0 or 1; a "2 CONT" in it is no note.
TEST(Import21Person, EventsRunToTheNextLevelOneLineAndPlacesLinkTheLastOne) {
  // Person 1 has two places in one birth, the second 50 characters long, and person 2 repeats the
  // text "Leeds". This shows which place a person links to and whether equal places share a
  // record.
  Paf21Run run;
  ASSERT_FALSE(
      run.Import(test::Gedcom({"0 @I1@ INDI", "1 BIRT", "2 PLAC Leeds",
                               "2 PLAC " + std::string(50, 'p'), "2 CONT after birth", "1 DEAT",
                               "2 PLAC York", "0 @I2@ INDI", "1 BIRT", "2 PLAC Leeds", "0 TRLR"})));
  // Each PLAC line adds a record of its own, cut to 40 characters: the first birth place stays
  // stored though the second replaces its link, and "Leeds" of person 2 becomes record 4 instead
  // of reusing record 1. The last argument is the kind of event, 1 for birth and 3 for death.
  EXPECT_EQ(
      run.Locations(),
      (Records{Record::Location(1, 1, "Leeds", 1), Record::Location(2, 1, std::string(40, 'p'), 1),
               Record::Location(3, 1, "York", 3), Record::Location(4, 2, "Leeds", 1)}));
  EXPECT_EQ(run.Messages(), Records{});
  EXPECT_EQ(run.NameField(1, NameRecord::birth_place), EncodeNum2(2));
  EXPECT_EQ(run.NameField(1, NameRecord::death_place), EncodeNum2(3));
  // Two blanks are an empty link: the CONT line inside the birth left neither a message record nor
  // a reference to one.
  EXPECT_EQ(run.NameField(1, NameRecord::messages), "  ");
  EXPECT_EQ(run.NameField(2, NameRecord::birth_place), EncodeNum2(4));
}

// --- Places ---

TEST(StorePlace, CleansEveryWorkedCase) {
  // A row gives the whole PLAC line and the exact text expected, without padding.
  struct Case {
    const char* line;
    const char* place;
  };
  // Runs of commas shrink to one and leading commas go, but a single trailing comma stays. For the
  // limit, compare the Springfield rows: ending in "USA" the text has 40 characters and gets no
  // blank, while ending in "US" it has 39, gets one blank, reaches 40 and stops there. The row
  // from a to p has 40 characters as written but 31 once its commas are made one, which leaves
  // room for nine blanks.
  const Case cases[] = {
      {"2 PLAC Boston,Suffolk,Massachusetts", "Boston, Suffolk, Massachusetts"},
      {"2 PLAC ,,Boston,,,,Suffolk", "Boston, Suffolk"},
      {"2 PLAC ,Boston", "Boston"},
      {"2 PLAC  , Boston,,, Mass", " Boston, Mass"},
      {"2 PLAC Boston,", "Boston,"},
      {"2 PLAC ,,,", ""},
      {"2 PLAC", ""},
      {"2 PLAC Springfield,Sangamon County,Illinois,USA",
       "Springfield,Sangamon County,Illinois,USA"},
      {"2 PLAC Springfield,Sangamon County,Illinois,US",
       "Springfield, Sangamon County,Illinois,US"},
      {"2 PLAC    Leeds , Yorkshire   ", "Leeds , Yorkshire"},
      // A blank goes in while the whole text, with the blanks put in so far,
      // is at most 39 characters.
      {"2 PLAC a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t",
       "a, b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t"},
      {"2 PLAC a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s", "a, b, c, d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s"},
      {"2 PLAC Springfield,Sangamon County,Illinois,U,",
       "Springfield, Sangamon County,Illinois,U,"},
      {"2 PLAC Springfield, Sangamon,Illinois,USA,Earth",
       "Springfield, Sangamon,Illinois,USA,Earth"},
      {"2 PLAC a,,b,,,c,", "a, b, c,"},
      // The length that counts is the text's with its runs of commas made one.
      {"2 PLAC a,,,,,,,,,,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p",
       "a, b, c, d, e, f, g, h, i, j,k,l,m,n,o,p"},
      {"2 PLAC Springfield,,,,Sangamon County,Illinois,USA",
       "Springfield,Sangamon County,Illinois,USA"},
      {"2 PLAC Springfield,Sangamon County,,,Illinois,,US",
       "Springfield, Sangamon County,Illinois,US"},
      {"2 PLAC Sangamon County,Springfield,Illinois,U,,,,,,,,S",
       "Sangamon County,Springfield,Illinois,U,S"},
  };
  // The form is passed explicitly, so these results hold for PlaceForm::kPaf21.
  for (const Case& k : cases) EXPECT_EQ(CleanPlace(k.line, PlaceForm::kPaf21), k.place) << k.line;
}

}  // namespace
}  // namespace rw
