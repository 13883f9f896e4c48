/*
 * Reads the number between "@" signs as a bounded integer.
 */
#include "import20/refnum.h"

#include <string>

#include "base/numbers.h"
#include "db/num_codes.h"

namespace rw::paf20 {

int64_t ReferenceNumber(std::string_view line, int at) {
  // A position counted from 1 is the index just after it: for "0 @12@INDI" at is 3, where "12"
  // starts.
  size_t from = static_cast<size_t>(at);
  std::string_view text = from < line.size() ? line.substr(from) : std::string_view();
  text = text.substr(0, text.find('@'));
  std::string number;  // the text without its blanks
  for (char ch : text) {
    if (ch != ' ') number += ch;
  }
  const double limit = static_cast<double>(kRefnumSaturation);
  double value = NumberValue(std::string_view(number).substr(0, NumberLength(number)));
  // Clamped before rounding, so RoundHalfEven gets no larger magnitude.
  if (value > limit) value = limit;
  if (value < -limit) value = -limit;
  return RoundHalfEven(value);
}

}  // namespace rw::paf20
