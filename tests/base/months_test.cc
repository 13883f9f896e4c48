// The month abbreviations of dates, read in any letter case.
#include "base/months.h"

#include <gtest/gtest.h>

#include <string_view>

namespace rw {
namespace {

TEST(Months, AbbreviationsReadInAnyCase) {
  struct Case {
    std::string_view text;
    int month;
  };
  const Case cases[] = {
      {"JAN", 1},
      {"jan", 1},
      {"jAn", 1},
      {"Feb", 2},
      {"SEP", 9},
      {"dec", 12},
      // Not a month: another length, the placeholder of an unknown month,
      // a letter off, or a byte that is no ASCII letter.
      {"JANU", 0},
      {"JA", 0},
      {"", 0},
      {"___", 0},
      {"JAM", 0},
      {"JA1", 0},
      {"J\xc1N", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MonthOfAbbreviation(c.text), c.month) << c.text;
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(MonthOfAbbreviation(MonthAbbreviation(month)), month);
  }
}

}  // namespace
}  // namespace rw
