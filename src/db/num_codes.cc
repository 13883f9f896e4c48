#include "db/num_codes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rw {

int64_t RoundHalfEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

std::array<char, 2> Num2Chars(int n) {
  int high = static_cast<int>(RoundHalfEven((n - 111) / 222.0));
  int low = n - 222 * high;
  return {static_cast<char>(high + 32), static_cast<char>(low + 32)};
}

std::string EncodeNum2(int n) {
  const std::array<char, 2> chars = Num2Chars(n);
  return {chars[0], chars[1]};
}

int DecodeNum2(std::string_view field) {
  unsigned k1 = field.size() > 0 ? static_cast<unsigned char>(field[0]) : 32;
  unsigned k2 = field.size() > 1 ? static_cast<unsigned char>(field[1]) : 32;
  return static_cast<int16_t>(static_cast<uint16_t>(k1 * 222 + k2 - 7136));
}

Num5Digits::Num5Digits(int n) {
  const std::to_chars_result written = std::to_chars(text_.data(), text_.data() + text_.size(), n);
  size_ = std::min<size_t>(static_cast<size_t>(written.ptr - text_.data()), 5);
}

std::string EncodeNum5(int n) {
  std::string text(Num5Digits(n).text());
  text.resize(5, ' ');
  return text;
}

int DecodeNum5(std::string_view field) {
  int value = 0;
  bool negative = false;
  for (char c : field) {
    if (c == ' ') continue;
    if (c == '-' && value == 0) {
      negative = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > 1000000) break;
  }
  return negative ? -value : value;
}

int64_t CensusValue(int64_t size, int record_length) {
  return RoundHalfEven(static_cast<double>(size) / record_length + 1.0);
}

}  // namespace rw
