/*
 * Converts record numbers to and from their two-character and five-character text forms, and a
 * file size to the next record number. The decoders take a field of any length and report no
 * error, so range checks fall to the caller.
 */
#include "db/num_codes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rw {

int64_t RoundHalfEven(double value) { return static_cast<int64_t>(std::nearbyint(value)); }

std::array<char, 2> Num2Chars(int n) {
  // (n - 111) / 222 rounded half to even, in whole numbers: n + 111 is the
  // dividend one 222 up, never negative.
  const int shifted = n + 111;
  int high = shifted / 222 - 1;
  const int rest = shifted % 222;
  // An exact half goes to the even neighbour: 222 has high 0, rest 111 and stays; 444 has high 1,
  // rest 111 and moves to 2. For 0, high starts at -1 and comes up to 0.
  if (rest > 111 || (rest == 111 && high % 2 != 0)) ++high;
  int low = n - 222 * high;
  return {static_cast<char>(high + 32), static_cast<char>(low + 32)};
}

int DecodeNum2(std::string_view field) {
  unsigned k1 = field.size() > 0 ? static_cast<unsigned char>(field[0]) : 32;
  unsigned k2 = field.size() > 1 ? static_cast<unsigned char>(field[1]) : 32;
  // Codes 255 255 come to 49729, which wraps to -15807.
  return static_cast<int16_t>(static_cast<uint16_t>(k1 * 222 + k2 - 7136));
}

Num5Digits::Num5Digits(int n) {
  field_.fill(' ');
  // Record numbers: written from their last two digits back.
  if (n >= 0 && n < 100000) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    size_t at = n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : 5;
    for (; n >= 10; n /= 100) {
      const size_t pair = 2 * static_cast<size_t>(n % 100);
      field_[--at] = kPairs[pair + 1];
      field_[--at] = kPairs[pair];
    }
    // An odd count of digits leaves one over: 123 has 23 written above and puts 1 here, while 1234
    // is already complete.
    if (at > 0) field_[0] = static_cast<char>('0' + n);
    return;
  }
  std::array<char, 12> text{};
  const std::to_chars_result written = std::to_chars(text.data(), text.data() + text.size(), n);
  const auto size = std::min<size_t>(static_cast<size_t>(written.ptr - text.data()), field_.size());
  std::copy_n(text.begin(), size, field_.begin());
}

int DecodeNum5(std::string_view field) {
  // Most fields: digits, then blanks, read as they are; any other field is
  // read through the loop below, which gives the same for these.
  size_t digits = 0;
  int leading = 0;
  for (; digits < field.size() && digits < 6 && field[digits] >= '0' && field[digits] <= '9';
       ++digits) {
    leading = leading * 10 + (field[digits] - '0');
  }
  if (digits > 0) {
    size_t blank = digits;
    while (blank < field.size() && field[blank] == ' ') ++blank;
    if (blank == field.size()) return leading;
  }
  int value = 0;
  bool negative = false;
  for (char c : field) {
    if (c == ' ') continue;
    // A minus sign counts until a nonzero digit is read; after that it ends the number.
    if (c == '-' && value == 0) {
      negative = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Stops before further digits could overflow an int.
    if (value > 1000000) break;
  }
  return negative ? -value : value;
}

int64_t CensusValue(int64_t size, int record_length) {
  // At exactly half a record over, evenness decides: 345 / 230 + 1 = 2.5 gives 2, but 575 / 230 +
  // 1 = 3.5 gives 4.
  return RoundHalfEven(static_cast<double>(size) / record_length + 1.0);
}

}  // namespace rw
