#include "dates/modern_dates.h"

#include <gtest/gtest.h>

#include <string>

#include "dates/dates.h"

namespace rw {
namespace {

struct DateCase {
  const char* value;
  const char* simplified;
  const char* stored;  // what TidyDate21 then makes of "2 DATE " and the simplified value
};

TEST(ModernDatesTest, EveryForm) {
  const DateCase cases[] = {
      // Calendar escapes, wherever they stand.
      {"@#DJULIAN@ 10 FEB 1710", "10 FEB 1710", "10 FEB 1710"},
      {"@#DGREGORIAN@ 4 MAY 1954", "4 MAY 1954", " 4 MAY 1954"},
      {"@#DFRENCH R@ 1 VEND 10", "1 VEND 10", "1 VEND 10"},
      {"@#DJULIAN@   1710", "1710", "1710"},
      {"@#DJULIAN@", "", ""},
      {"ABT @#DJULIAN@ 1710", "ABT 1710", "ABT 1710"},
      {"@#DJULIAN 1710", "@#DJULIAN 1710", "@#DJULIAN 1710"},  // not closed: kept
      // Ranges over 15 characters.
      {"BET 1900 AND 1910", "1900-1910", "1900-1910"},
      {"FROM 1900 TO 1910", "1900-1910", "1900-1910"},
      {"from 1900 to 1910", "1900-1910", "1900-1910"},
      {"BET MAY 1900 AND 1910", "MAY 1900-1910", "MAY 1900-1910"},
      {"BET 10 MAY 1900 AND 1910", "1900-1910", "1900-1910"},
      {"BET 4 MAY 1900 AND 1910", "1900-1910", "1900-1910"},  // tidied it would be 16
      {"BET 3 MAY 1900 AND 4 JUN 1901", "1900-1901", "1900-1901"},
      {"FROM 10 FEB 1710/11 TO 1720", "1710-1720", "1710-1720"},
      {"BET @#DJULIAN@ 1700 AND @#DJULIAN@ 1710", "1700-1710", "1700-1710"},
      {"FROM 1900 TO 1910 (twice)", "1900-1910", "1900-1910"},
      {"BET ABOUT AND THEN", "ABOUT-THEN", "ABOUT-THEN"},  // the form, not the dates, decides
      {"BET SOMETIME EARLY AND LATER ON", "BET SOMETIME EARLY AND LATER ON", "BET SOMETIME EA"},
      {"BET 1 AND 2", "BET 1 AND 2", "BET 1 AND 2"},  // fits as it is
      {"FROM 10 FEB 1710", "FROM 10 FEB 1710", "FROM 10 FEB 171"},
      {"BET 1900 AND", "BET 1900 AND", "BET 1900 AND"},
      {"BET 12345678 AND 12345678", "BET 12345678 AND 12345678", "BET 12345678 AN"},
      // Interpreted dates.
      {"INT 1900 (about then)", "1900", "1900"},
      {"INT 4 MAY 1900 (from the stone)", "4 MAY 1900", " 4 MAY 1900"},
      {"INT @#DJULIAN@ 1700 (x)", "1700", "1700"},
      {"INT 1900", "INT 1900", "INT 1900"},
      {"INT (only a phrase)", "INT (only a phrase)", "INT (only a phr"},
      {"(only a phrase)", "(only a phrase)", "(only a phrase)"},
      // Everything else as it is.
      {"4 MAY 1954", "4 MAY 1954", " 4 MAY 1954"},
      {"ABT 1900", "ABT 1900", "ABT 1900"},
      {"BEF 10 FEB 1710/1711", "BEF 10 FEB 1710/1711", "BEF 10 FEB 1710"},
      {"", "", ""},
      // The forms are told without the blanks a value is padded with.
      {"INT 1900 (about then) ", "1900", "1900"},
      {"FROM 1900 TO 1910   ", "1900-1910", "1900-1910"},
      {"BET 1 AND 2      ", "BET 1 AND 2      ", "BET 1 AND 2    "},  // fits, blanks and all
      {"4 MAY  ", "4 MAY  ", " 4 MAY  "},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(SimplifiedDateValue(c.value), c.simplified) << c.value;
    const std::string line = SimplifiedDateLine(std::string("2 DATE ") + c.value);
    EXPECT_EQ(line, std::string("2 DATE ") + c.simplified) << c.value;
    EXPECT_EQ(TidyDate21(line), c.stored) << c.value;
  }
  EXPECT_EQ(SimplifiedDateLine("2 DATE"), "2 DATE");
}

// GEDCOM 7 names a date's calendar by a word; GREGORIAN and JULIAN go as
// the escapes go, other calendars and BCE stay as written. Before GEDCOM 7
// the words are no calendar and stay.
TEST(ModernDatesTest, CalendarWordsOfGedcom7) {
  const DateCase cases[] = {
      {"JULIAN 10 FEB 1710", "10 FEB 1710", "10 FEB 1710"},
      {"GREGORIAN 1 AUG 1900", "1 AUG 1900", " 1 AUG 1900"},
      {"julian  4 MAY 1954", "4 MAY 1954", " 4 MAY 1954"},
      {"JULIAN", "", ""},
      {"ABT JULIAN 1401", "ABT 1401", "ABT 1401"},
      {"JULIAN 12 AUG 1401 BCE", "12 AUG 1401 BCE", "12 AUG 1401 BCE"},
      {"FROM GREGORIAN 30 JUN 730 TO JULIAN 800", "30 JUN 730-800", "30 JUN 730-800"},
      {"BET JULIAN 1700 AND JULIAN 1710", "1700-1710", "1700-1710"},
      {"JULIANA 1700", "JULIANA 1700", "JULIANA 1700"},
      {"HEBREW 26 TVT 27", "HEBREW 26 TVT 27", "HEBREW 26 TVT 2"},
      {"FRENCH_R 27 THER 77", "FRENCH_R 27 THER 77", "FRENCH_R 27 THE"},
      {"1401 BCE", "1401 BCE", "1401 BCE"},
      {"BET 1950 AND 302 BCE", "1950-302 BCE", "1950-302 BCE"},
      {"BET 1950 AND DEC 302 BCE", "1950-302 BCE", "1950-302 BCE"},  // the years keep their era
      {"FROM 1 JAN 730 BCE TO 800", "730 BCE-800", "730 BCE-800"},
      {"BET 1 JAN 1730 BCE AND 1302 BCE", "BET 1 JAN 1730 BCE AND 1302 BCE", "BET 1 JAN 1730 "},
      {"JULIAN 1710 ", "1710 ", "1710 "},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(SimplifiedDateValue(c.value, true), c.simplified) << c.value;
    EXPECT_EQ(TidyDate21(SimplifiedDateLine(std::string("2 DATE ") + c.value, true)), c.stored)
        << c.value;
  }
  EXPECT_EQ(SimplifiedDateValue("JULIAN 10 FEB 1710"), "JULIAN 10 FEB 1710");
}

// A value told simplified as it stands is the one simplifying gives back;
// the plain dates most files hold are told so.
TEST(ModernDatesTest, ValuesSimplifiedAsTheyStand) {
  struct Case {
    const char* value;
    bool gedcom7;
    bool as_it_stands;
  };
  const Case cases[] = {
      {"1 JAN 1900", false, true},
      {"ABT 1900", false, true},
      {"4 MAY 1954     ", false, true},  // blanks past the field are no range
      {"", false, true},
      {"INTERVAL 1900", false, true},  // no "INT" word
      {"JULIAN 1700", false, true},    // a calendar word only in GEDCOM 7
      {"10 FEB 1710/11", false, true},
      {"1 JAN 1900", true, false},
      {"INT 1900 (about)", false, false},
      {"int 1900 (about)", false, false},
      {"@#DJULIAN@ 1700", false, false},
      {"BET 1 JAN 1900 AND 1901", false, false},
      {"FROM 1900 TO 1901 A", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSimplifiedDate(c.value, c.gedcom7), c.as_it_stands) << c.value;
    if (c.as_it_stands) {
      EXPECT_EQ(SimplifiedDateValue(c.value, c.gedcom7), c.value) << c.value;
    }
  }
}

}  // namespace
}  // namespace rw
