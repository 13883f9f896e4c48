/*
 * Checks two conversions of the value in a GEDCOM DATE line, each given the whole line with its "2
 * DATE " prefix. ConvertDate20 rearranges a date and writes it in a chosen numbered format, as
 * text filled with blanks to 15 characters. TidyDate21 takes no format and changes little: it
 * adjusts a one-digit day, shortens a double year and cuts the text to 15 characters without
 * filling it. Tables hold the worked cases, and separate tests cover the fixed width and format
 * numbers outside 0-6.
 */
#include "dates/dates.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace rw {
namespace {

// A marker for the table only: WorkedCases turns it into a loop over 0 to 6 and never passes it on
// as a format.
constexpr int kAllFormats = -1;

struct ConvdateCase {
  const char* line;
  int format;            // kAllFormats: the same result in every format 0-6
  // The longest results, such as "ABT 04 MAY 1954", fill all 15 characters, so a longer expected
  // text could not match.
  const char* expected;  // without its trailing blanks
};

// Eight digits come in as year, month, day, and the first four move to the end: 19540504 becomes
// 05041954, which the format then spells out. The same move explains "1954ABT" and "5x0504". After
// a qualifier word the digits are already month, day, year. In the "D" row the letters show
// positions: the result takes columns 18-21, then 9-13, then 16-17.
constexpr ConvdateCase kConvdateCases[] = {
    // The sample date in each format.
    {"2 DATE 19540504", 0, "05041954"},
    {"2 DATE 19540504", 1, "04-MAY-1954"},
    {"2 DATE 19540504", 2, "04 MAY 1954"},
    {"2 DATE 19540504", 3, "05/04/1954"},
    {"2 DATE 19540504", 4, "05-04-1954"},
    {"2 DATE 19540504", 5, "MAY-04-1954"},
    {"2 DATE 19540504", 6, "MAY 04 1954"},
    {"2 DATE 19540504 ", 2, "04 MAY 1954"},
    // Qualifier letters in column 16; a character after the letter is ignored.
    {"2 DATE 19540504A", 0, "ABT 05041954"},
    {"2 DATE 19540504A", 2, "ABT 04 MAY 1954"},
    {"2 DATE 19540504F", 1, "AFT 04-MAY-1954"},
    {"2 DATE 19540504B", 6, "BEF MAY 04 1954"},
    {"2 DATE 19540504Bx", 3, "BEF 05/04/1954"},
    {"2 DATE 19540504a", kAllFormats, "19540504a"},
    // Qualifier words keep their case; a two-digit year gets "19".
    {"2 DATE abt 050454", 2, "abt 04 MAY 1954"},
    {"2 DATE CIR 050454", 3, "CIR 05/04/1954"},
    {"2 DATE AFT05041954", 2, "AFT04 MAY 1954"},
    {"2 DATE bEf 05041954", 5, "bEf MAY-04-1954"},
    // Month numbers outside 1-12 give "___"; days are not checked.
    {"2 DATE 19540000", 2, "00 ___ 1954"},
    {"2 DATE 19540000", 3, "00/00/1954"},
    {"2 DATE 1954????", 2, "?? ___ 1954"},
    {"2 DATE 19541304", 2, "04 ___ 1954"},
    {"2 DATE 19541304", 3, "13/04/1954"},
    {"2 DATE 1954 504", 1, "04-MAY-1954"},
    {"2 DATE 1954-104", 6, "___ 04 1954"},
    // Values that cannot be converted stay as their working text.
    {"2 DATE 1954", kAllFormats, "1954"},
    {"2 DATE 04 MAY 1954", kAllFormats, "04 MAY 1954"},
    {"2 DATE 4 MAY 1954", kAllFormats, "4 MAY 1954"},
    {"2 DATE ABT 1954", kAllFormats, "1954ABT"},
    {"2 DATE 05045x", 2, "5x0504"},
    {"2 DATE ABT 05041954 X", 2, "ABT 05041954 X"},
    {"2 DATE ABT 0504195", 2, "ABT 0504195"},
    {"2 DATE ABT 05045", 2, "ABT 05045"},
    {"2 DATE ", kAllFormats, ""},
    {"2 DATE", kAllFormats, ""},
    // "D" in column 8 picks its own columns.
    {"2 DATE DABCDEFGHIJKLMNOP", 0, "JKLMABCDEHI"},
    // Everything past column 22 is dropped.
    {"2 DATE ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, "ABCDEFGHIJKLMNO"},
};

TEST(Convdate, WorkedCases) {
  for (const ConvdateCase& test : kConvdateCases) {
    int first = test.format == kAllFormats ? 0 : test.format;
    int last = test.format == kAllFormats ? 6 : test.format;
    for (int format = first; format <= last; ++format) {
      std::string result = ConvertDate20(test.line, static_cast<DateFormat>(format));
      EXPECT_EQ(result, PadTo(test.expected, 15)) << test.line << " format " << format;
    }
  }
}

TEST(Convdate, AlwaysFifteenCharacters) {
  // Values that are empty, too short, lengthened by the conversion, far too long or all blank must
  // give the same width.
  const std::string lines[] = {"2 DATE ",
                               "2 DATE 1",
                               "2 DATE 19540504A",
                               "2 DATE ABT 050454",
                               "2 DATE " + std::string(200, 'x'),
                               "2 DATE  " + std::string(40, ' ')};
  for (const std::string& line : lines) {
    for (int format = 0; format <= 6; ++format) {
      EXPECT_EQ(ConvertDate20(line, static_cast<DateFormat>(format)).size(), 15u)
          << line << " format " << format;
    }
  }
}

// 7 and -1 lie just outside the known formats; the rearranged digits and the spelled-out qualifier
// must still come back.
TEST(Convdate, UnknownFormatKeepsTheWorkingText) {
  EXPECT_EQ(ConvertDate20("2 DATE 19540504", DateFormat{7}), PadTo("05041954", 15));
  EXPECT_EQ(ConvertDate20("2 DATE 19540504A", DateFormat{-1}), PadTo("ABT 05041954", 15));
}

struct TidydateCase {
  const char* line;
  // Compared exactly, without padding, so leading and trailing blanks count.
  const char* expected;
};

// A one-digit day gains a leading blank only if a known month in any case and one more character
// follow: "4 MAY-" changes, "4 mAy" does not. The double year is shortened before the cut: "15 SEP
// 1396/1397 extra" gives "15 SEP 1396/97 ", where cutting first would leave "15 SEP 1396/139".
constexpr TidydateCase kTidydateCases[] = {
    {"2 DATE 4 MAY 1954", " 4 MAY 1954"},
    {"2 DATE 4-may-1954", " 4-may-1954"},
    {"2 DATE 04 MAY 1954", "04 MAY 1954"},
    {"2 DATE ABT 1954", "ABT 1954"},
    {"2 DATE 4 XYZ 1954", "4 XYZ 1954"},
    {"2 DATE 4 mAy", "4 mAy"},
    {"2 DATE 4 MAY-", " 4 MAY-"},
    {"2 DATE 4", "4"},
    {"2 DATE ", ""},
    {"2 DATE", ""},
    // Four-digit alternate years lose their first two digits.
    {"2 DATE 10 FEB 1710/1711", "10 FEB 1710/11"},
    {"2 DATE        1815/1816", "       1815/16"},
    {"2 DATE ABT    1103/1104", "ABT    1103/04"},
    {"2 DATE 4 MAY 1954/1955", " 4 MAY 1954/55"},
    // Two-digit alternate years are already short and stay whole.
    {"2 DATE 10 FEB 1710/11", "10 FEB 1710/11"},
    {"2 DATE 27 OCT 1699/00", "27 OCT 1699/00"},
    {"2 DATE 4 MAR 1710/11", " 4 MAR 1710/11"},
    {"2 DATE 10 FEB 1710/1", "10 FEB 1710/1"},
    {"2 DATE 10 FEB 1710/11 B.C.", "10 FEB 1710/11 "},
    // Cut to 15 characters.
    {"2 DATE BET 5 APR 1712/13 AND 28 SEP 1714/15", "BET 5 APR 1712/"},
    {"2 DATE 15 SEP 1396/1397 extra", "15 SEP 1396/97 "},
};

TEST(Tidydate, WorkedCases) {
  for (const TidydateCase& test : kTidydateCases) {
    EXPECT_EQ(TidyDate21(test.line), test.expected) << test.line;
  }
}

}  // namespace
}  // namespace rw
