/*
 * Reads a decimal number in two steps: NumberLength finds how far it reaches, NumberValue converts
 * just that part, and LeadingNumber joins them after skipping blanks.
 */
#include "base/numbers.h"

#include <charconv>
#include <cmath>

#include "base/text.h"

namespace rw {

size_t NumberLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    size_t after_point = i + 1;
    while (after_point < text.size() && IsDigit(text[after_point])) ++after_point, ++digits;
    // A point counts only with a digit on either side: "12." has length 3, "-.5" also 3, "." none.
    if (digits > 0) i = after_point;
  }
  return digits > 0 ? i : 0;
}

double NumberValue(std::string_view number) {
  // from_chars takes a minus sign but not a plus.
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when any whole digit is not 0, else tiny.
    size_t whole_end = number.find('.');
    bool huge = number.substr(0, whole_end).find_first_of("123456789") != std::string_view::npos;
    bool negative = number[0] == '-';
    value = huge ? (negative ? -HUGE_VAL : HUGE_VAL) : 0;
  }
  return value;
}

double LeadingNumber(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  // Without a number the length is 0, and the empty text then leaves value at 0.
  text.remove_prefix(start);
  return NumberValue(text.substr(0, NumberLength(text)));
}

}  // namespace rw
