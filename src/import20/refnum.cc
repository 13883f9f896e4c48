#include "import20/refnum.h"

#include <charconv>
#include <string>

#include "db/num_codes.h"

namespace rw {
namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

size_t FirstAt(std::string_view line) {
  size_t at = line.find('@');
  return at == std::string_view::npos ? 0 : at + 1;
}

int64_t REFNUM(std::string_view line, size_t at) {
  std::string_view text = at < line.size() ? line.substr(at) : std::string_view();
  text = text.substr(0, text.find('@'));
  std::string number;  // the text without its blanks
  for (char ch : text) {
    if (ch != ' ') number += ch;
  }
  size_t i = 0;
  bool negative = false;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
  size_t start = i;
  size_t digits = 0;
  while (i < number.size() && IsDigit(number[i])) ++i, ++digits;
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && IsDigit(number[i]); ++i) ++digits;
  }
  if (digits == 0) return 0;
  double value = 0;
  auto [end, error] = std::from_chars(number.data() + start, number.data() + i, value);
  const double limit = static_cast<double>(kRefnumSaturation);
  if (error == std::errc::result_out_of_range) {
    // Too many digits for a double: huge when a whole digit is not 0, else tiny.
    size_t point = number.find('.', start);
    size_t whole_end = point < i ? point : i;
    std::string_view whole_digits(number.data() + start, whole_end - start);
    value = whole_digits.find_first_not_of('0') == std::string_view::npos ? 0 : limit;
  }
  if (value > limit) value = limit;
  int64_t whole = RoundHalfEven(value);
  return negative ? -whole : whole;
}

}  // namespace rw
