// The months as the database writes them: three capital letters, JAN to
// DEC, and "___" for a month that is not known.
#pragma once

#include <string_view>

namespace rw {

// The three-letter abbreviation of month 1-12, "___" for any other number.
std::string_view MonthAbbreviation(int month);
// The month 1-12 of a three-letter abbreviation in any case; 0 when none.
int MonthOfAbbreviation(std::string_view text);

}  // namespace rw
