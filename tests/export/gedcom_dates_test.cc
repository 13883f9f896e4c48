#include "export/gedcom_dates.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "base/text.h"
#include "dates/dates.h"
#include "dates/modern_dates.h"

namespace rw {
namespace {

// What the PAF 2.0 import stores, in every date format, is read back as the
// same GEDCOM date in both modern exports.
TEST(GedcomDates, EveryFormatThePaf20ImportWrites) {
  struct Case {
    const char* line;
    const char* modern;
  };
  const Case cases[] = {
      {"2 DATE 19540504", "4 MAY 1954"},        {"2 DATE 19540504A", "ABT 4 MAY 1954"},
      {"2 DATE 19540504B", "BEF 4 MAY 1954"},   {"2 DATE 19540504F", "AFT 4 MAY 1954"},
      {"2 DATE 19501203", "3 DEC 1950"},        {"2 DATE 19500000", "1950"},
      {"2 DATE 19500300", "MAR 1950"},          {"2 DATE 19500000A", "ABT 1950"},
      {"2 DATE abt 050454", "ABT 4 MAY 1954"},  {"2 DATE CIR 050454", "ABT 4 MAY 1954"},
      {"2 DATE AFT05041954", "AFT 4 MAY 1954"}, {"2 DATE 1954", "1954"},
      {"2 DATE 17101231", "31 DEC 1710"},
  };
  for (const Case& c : cases) {
    for (int format = 0; format <= 6; ++format) {
      std::string stored = ConvertDate20(c.line, static_cast<DateFormat>(format));
      EXPECT_EQ(ModernDate(stored), c.modern)
          << c.line << " format " << format << ": '" << stored << "'";
      Gedcom7Date seven = Gedcom7DateOf(stored);
      EXPECT_TRUE(seven.present) << c.line;
      EXPECT_EQ(seven.value, c.modern) << c.line << " format " << format;
      EXPECT_EQ(seven.phrase, "") << c.line << " format " << format;
    }
  }
}

struct DateCase {
  const char* stored;
  const char* gedcom551;  // "" = no DATE line
  const char* gedcom7;    // the DATE payload
  const char* phrase7;    // the PHRASE under it, "" = none
};

void ExpectDates(const DateCase& c) {
  std::string stored = PadTo(c.stored, 15);
  EXPECT_EQ(ModernDate(stored), c.gedcom551) << "'" << c.stored << "'";
  Gedcom7Date seven = Gedcom7DateOf(stored);
  EXPECT_EQ(seven.present, !IsBlankText(c.stored)) << "'" << c.stored << "'";
  EXPECT_EQ(seven.value, c.gedcom7) << "'" << c.stored << "'";
  EXPECT_EQ(seven.phrase, c.phrase7) << "'" << c.stored << "'";
}

TEST(GedcomDates, StoredTexts) {
  const DateCase cases[] = {
      // The layouts the imports store.
      {"03/12/1950", "12 MAR 1950", "12 MAR 1950", ""},
      {"12 MAR 1950", "12 MAR 1950", "12 MAR 1950", ""},
      {"MAR 12 1950", "12 MAR 1950", "12 MAR 1950", ""},
      {"00 ___ 1950", "1950", "1950", ""},
      {"00 MAR 1950", "MAR 1950", "MAR 1950", ""},
      {"ABT 00 ___ 1950", "ABT 1950", "ABT 1950", ""},
      {"05041954", "4 MAY 1954", "4 MAY 1954", ""},
      {"04-MAY-1954", "4 MAY 1954", "4 MAY 1954", ""},
      {"MAY-04-1954", "4 MAY 1954", "4 MAY 1954", ""},
      {"05-04-1954", "4 MAY 1954", "4 MAY 1954", ""},
      {"?? ___ 1954", "1954", "1954", ""},
      {"00/00/1954", "1954", "1954", ""},
      // Eight digits that cannot be month-day-year: day-month-year, then year-month-day.
      {"25121950", "25 DEC 1950", "25 DEC 1950", ""},
      {"19540504", "4 MAY 1954", "4 MAY 1954", ""},
      {"00001954", "1954", "1954", ""},
      {"050454", "4 MAY 1954", "4 MAY 1954", ""},
      // What the PAF 2.1 import keeps as written.
      {" 4 MAY 1954", "4 MAY 1954", "4 MAY 1954", ""},
      {" 4-may-1954", "4 MAY 1954", "4 MAY 1954", ""},
      {"abt 1954", "ABT 1954", "ABT 1954", ""},
      {"MAY 1954", "MAY 1954", "MAY 1954", ""},
      {"29 FEB 1952", "29 FEB 1952", "29 FEB 1952", ""},
      {"AFTMAY 04 1954", "AFT 4 MAY 1954", "AFT 4 MAY 1954", ""},
      {"0954", "954", "954", ""},
      // Every qualifier; CIR is ABT; a period after it is an abbreviation's.
      {"CAL 1800", "CAL 1800", "CAL 1800", ""},
      {"EST 1800", "EST 1800", "EST 1800", ""},
      {"CIR 1800", "ABT 1800", "ABT 1800", ""},
      {"bef. 1800", "BEF 1800", "BEF 1800", ""},
      {"abt. 692 BC", "ABT 692 B.C.", "ABT 692 BCE", ""},
      {"BET 900 AND 950", "BET 900 AND 950", "BET 900 AND 950", ""},
      {"FROM 900 TO 950", "FROM 900 TO 950", "FROM 900 TO 950", ""},
      {"FROM 1800", "FROM 1800", "FROM 1800", ""},
      {"TO 4 MAY 1954", "TO 4 MAY 1954", "TO 4 MAY 1954", ""},
      // Years of one to four digits.
      {"40", "40", "40", ""},
      {"5", "5", "5", ""},
      {"ABT 30", "ABT 30", "ABT 30", ""},
      {"4 MAY 54", "4 MAY 54", "4 MAY 54", ""},
      {"AFT 12 MAR 8", "AFT 12 MAR 8", "AFT 12 MAR 8", ""},
      // The eras.
      {"ABT 1091 BC", "ABT 1091 B.C.", "ABT 1091 BCE", ""},
      {"44 B.C.", "44 B.C.", "44 BCE", ""},
      {"15 MAR 44 BCE", "15 MAR 44 B.C.", "15 MAR 44 BCE", ""},
      {"44BC", "44 B.C.", "44 BCE", ""},
      {"abt 50 AD", "ABT 50", "ABT 50", ""},
      {"29 FEB 5 BC", "29 FEB 5 B.C.", "29 FEB 5 BCE", ""},  // 5 BC is a leap year
      // The import's short ranges, and ranges in their own words.
      {"1794-1796", "BET 1794 AND 1796", "BET 1794 AND 1796", ""},
      {"MAY 1900-1910", "BET MAY 1900 AND 1910", "BET MAY 1900 AND 1910", ""},
      {"30 JUN 730-800", "BET 30 JUN 730 AND 800", "BET 30 JUN 730 AND 800", ""},
      {"730 BCE-800", "BET 730 B.C. AND 800", "BET 730 BCE AND 800", ""},
      {"80 BCE-30 BCE", "BET 80 B.C. AND 30 B.C.", "BET 80 BCE AND 30 BCE", ""},
      {"1979-1979", "BET 1979 AND 1979", "BET 1979 AND 1979", ""},
      {"BET 50 BC AND 9", "BET 50 B.C. AND 9", "BET 50 BCE AND 9", ""},
      // Dual years: GEDCOM 7 has none, and gives the later year with the text as written.
      {"10 FEB 1710/11", "10 FEB 1710/11", "10 FEB 1711", "10 FEB 1710/11"},
      {"1741/42", "1741/42", "1742", "1741/42"},
      {"abt 1103/05", "ABT 1103/05", "ABT 1105", "abt 1103/05"},
      {"1799/00", "1799/00", "1800", "1799/00"},
      {"29 FEB 1711/12", "29 FEB 1711/12", "29 FEB 1712", "29 FEB 1711/12"},
      // Anything else is a phrase: (text) in 5.5.1, an empty DATE with its PHRASE in GEDCOM 7.
      {"04 ___ 1954", "(04 ___ 1954)", "", "04 ___ 1954"},
      {"13/04/1954", "(13/04/1954)", "", "13/04/1954"},
      {"31 FEB 1954", "(31 FEB 1954)", "", "31 FEB 1954"},
      {"29 FEB 1953", "(29 FEB 1953)", "", "29 FEB 1953"},
      {"31 APR 1954", "(31 APR 1954)", "", "31 APR 1954"},
      {"0 JAN 1954", "JAN 1954", "JAN 1954", ""},  // a day 0 is an unknown day
      {"32 JAN 1954", "(32 JAN 1954)", "", "32 JAN 1954"},
      {"195?", "(195?)", "", "195?"},
      {"1954ABT", "(1954ABT)", "", "1954ABT"},
      {"19540504a", "(19540504a)", "", "19540504a"},
      {"10 FEB 1710/", "(10 FEB 1710/)", "", "10 FEB 1710/"},
      {" 4 MAY 1954/195", "(4 MAY 1954/195)", "", "4 MAY 1954/195"},
      {"1760/59", "(1760/59)", "", "1760/59"},
      {"1056/70", "(1056/70)", "", "1056/70"},
      {"1710/11 BC", "(1710/11 BC)", "", "1710/11 BC"},
      {"4 XYZ 1954", "(4 XYZ 1954)", "", "4 XYZ 1954"},
      {"Spring 1900", "(Spring 1900)", "", "Spring 1900"},
      {"20 JUL", "(20 JUL)", "", "20 JUL"},
      {"abt. 936 (or 95", "(abt. 936 (or 95)", "", "abt. 936 (or 95"},
      {"(unknown)", "(unknown)", "", "unknown"},
      {"()", "()", "", "()"},
      // The bad stored dates: digits only, no year, no year 0, a qualifier alone.
      {"12345", "(12345)", "", "12345"},
      {"1234567", "(1234567)", "", "1234567"},
      {"123456789012345", "(123456789012345)", "", "123456789012345"},
      {"00/00/0000", "(00/00/0000)", "", "00/00/0000"},
      {"00000000", "(00000000)", "", "00000000"},
      {"0", "(0)", "", "0"},
      {"0000", "(0000)", "", "0000"},
      {"0 BC", "(0 BC)", "", "0 BC"},
      {"BC", "(BC)", "", "BC"},
      {"BET", "(BET)", "", "BET"},
      {"BET 1800", "(BET 1800)", "", "BET 1800"},
      {"BET 1800 AND", "(BET 1800 AND)", "", "BET 1800 AND"},
      {"FROM 1800 TO", "(FROM 1800 TO)", "", "FROM 1800 TO"},
      {"ABT", "(ABT)", "", "ABT"},
      {"ABT.", "(ABT.)", "", "ABT."},
      {"05/04/54", "(05/04/54)", "", "05/04/54"},
      {"05/04/1954 BC", "(05/04/1954 BC)", "", "05/04/1954 BC"},
      {"1954 ABCE", "(1954 ABCE)", "", "1954 ABCE"},
      // Ranges that are none: the wrong way round, a month and a year, a cut date.
      {"1796-1794", "(1796-1794)", "", "1796-1794"},
      {"BET 900 AND 800", "(BET 900 AND 800)", "", "BET 900 AND 800"},
      {"FROM 30 TO 80BC", "(FROM 30 TO 80BC)", "", "FROM 30 TO 80BC"},
      {"29 FEB 4 BC", "(29 FEB 4 BC)", "", "29 FEB 4 BC"},
      {"1950-302 BCE", "(1950-302 BCE)", "", "1950-302 BCE"},
      {"12-1954", "(12-1954)", "", "12-1954"},
      {"7 Feb 1425-142", "(7 Feb 1425-142)", "", "7 Feb 1425-142"},
      {"ABOUT-THEN", "(ABOUT-THEN)", "", "ABOUT-THEN"},
      {"1954-05-04", "(1954-05-04)", "", "1954-05-04"},
      // A blank field has no date.
      {"               ", "", "", ""},
      {"", "", "", ""},
  };
  for (const DateCase& c : cases) ExpectDates(c);
}

// Ranges longer than a field are stored short by the import; both exports
// give them back as BET ... AND, so nothing that was a date becomes text.
TEST(GedcomDates, RangesTheImportShortens) {
  struct Case {
    const char* value;  // as the GEDCOM file says it
    const char* gedcom551;
    const char* gedcom7;
  };
  const Case cases[] = {
      {"BET 1794 AND 1796", "BET 1794 AND 1796", "BET 1794 AND 1796"},
      {"FROM 1900 TO 1910", "BET 1900 AND 1910", "BET 1900 AND 1910"},
      {"BET MAY 1900 AND 1910", "BET MAY 1900 AND 1910", "BET MAY 1900 AND 1910"},
      {"BET 3 MAY 1900 AND 4 JUN 1901", "BET 1900 AND 1901", "BET 1900 AND 1901"},
      {"FROM 10 FEB 1710/11 TO 1720", "BET 1710 AND 1720", "BET 1710 AND 1720"},
      {"FROM 1 JAN 730 BCE TO 800", "BET 730 B.C. AND 800", "BET 730 BCE AND 800"},
  };
  for (const Case& c : cases) {
    std::string stored = TidyDate21(SimplifiedDateLine(std::string("2 DATE ") + c.value, true));
    EXPECT_EQ(ModernDate(PadTo(stored, 15)), c.gedcom551) << c.value << ": '" << stored << "'";
    Gedcom7Date seven = Gedcom7DateOf(PadTo(stored, 15));
    EXPECT_EQ(seven.value, c.gedcom7) << c.value << ": '" << stored << "'";
    EXPECT_EQ(seven.phrase, "") << c.value;
  }
}

// Whatever a field holds, both exports write a line their grammar allows,
// and agree on whether it is a date: each of a few stored dates damaged in
// every column by characters that dates are made of.
TEST(GedcomDates, EveryStoredTextGivesAValidLine) {
  const std::string month = "(JAN|FEB|MAR|APR|MAY|JUN|JUL|AUG|SEP|OCT|NOV|DEC)";
  const std::string date551 =
      R"re(((\d{1,2} )?)re" + month + R"re( )?[1-9]\d{0,3}(/\d\d)?( B\.C\.)?)re";
  const std::string date7 = R"re(((\d{1,2} )?)re" + month + R"re( )?[1-9]\d{0,3}( BCE)?)re";
  auto value_of = [](const std::string& date) {
    return "((ABT |CAL |EST |BEF |AFT |TO |FROM )?" + date + "|FROM " + date + " TO " + date +
           "|BET " + date + " AND " + date + ")";
  };
  const std::regex gedcom551(value_of(date551) + R"re(|\(.*\))re");
  const std::regex gedcom7(value_of(date7));
  const char* const stored_dates[] = {"04 MAY 1954",     "ABT 1091 BC",    "1794-1796",
                                      "10 FEB 1710/11",  "05/04/1954",     "19540504",
                                      "BET 900 AND 950", "FROM 30 TO 80BC"};
  const std::string characters = " 0159-/.?_(BCEADT";
  for (const char* stored_date : stored_dates) {
    for (size_t column = 0; column < 15; ++column) {
      for (char ch : characters) {
        std::string stored = PadTo(stored_date, 15);
        stored[column] = ch;
        std::string modern = ModernDate(stored);
        Gedcom7Date seven = Gedcom7DateOf(stored);
        ASSERT_EQ(seven.present, !modern.empty()) << "'" << stored << "'";
        if (!seven.present) continue;
        EXPECT_TRUE(std::regex_match(modern, gedcom551)) << "'" << stored << "': " << modern;
        if (seven.value.empty()) {
          EXPECT_FALSE(seven.phrase.empty()) << "'" << stored << "'";
          EXPECT_EQ(modern.front(), '(') << "'" << stored << "': " << modern;
        } else {
          EXPECT_TRUE(std::regex_match(seven.value, gedcom7))
              << "'" << stored << "': " << seven.value;
          EXPECT_NE(modern.front(), '(') << "'" << stored << "': " << modern;
        }
      }
    }
  }
}

// The value read once, which both exports write.
TEST(GedcomDates, OneReadingOfTheStoredText) {
  std::optional<StoredDate> date = ReadStoredDate("BET 15 MAR 44 BC AND 1710/11");
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(date->form, DateForm::kBetween);
  EXPECT_EQ(date->first.day, 15);
  EXPECT_EQ(date->first.month, 3);
  EXPECT_EQ(date->first.year, 44);
  EXPECT_TRUE(date->first.before_common_era);
  EXPECT_EQ(date->second.year, 1710);
  EXPECT_EQ(date->second.alternate_year, 1711);
  EXPECT_FALSE(date->second.before_common_era);
  EXPECT_FALSE(ReadStoredDate("               ").has_value());
  EXPECT_FALSE(ReadStoredDate("Spring 1900").has_value());
  // Text longer than a field: a run of digits no number holds is no day.
  EXPECT_FALSE(ReadStoredDate("1 12345678901234567890 1954").has_value());
  EXPECT_EQ(ModernDate("3 12345678901234567890 1954"), "(3 12345678901234567890 1954)");
}

}  // namespace
}  // namespace rw
