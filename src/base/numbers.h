// Numbers read from text the way the old runtime's VAL reads them.
#pragma once

#include <cstddef>
#include <string_view>

namespace rw {

// Length of the longest prefix made of an optional sign, digits and one
// point with at least one digit; 0 when there is none.
size_t NumberLength(std::string_view text);
// A number as NumberLength delimits it; too many digits for a double reads
// as +-HUGE_VAL when a whole digit is not 0, else 0.
double NumberValue(std::string_view number);
// The number at the start of a text: leading blanks, a sign, digits and one
// decimal point; it stops at the first other character, and a text that
// does not begin with a number reads 0.
double LeadingNumber(std::string_view text);

}  // namespace rw
