// The two ways the database stores a record number in text:
//   Num5  decimal digits, left-justified, blank padded to five characters;
//   Num2  two characters c1 c2 worth (c1 - 32) * 222 + (c2 - 32), so that two
//         blanks are 0 (no reference). Exact multiples of 222 have two forms.
// And the census value: the number the next appended record of a file gets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

constexpr int kMaxRecordNumber = 32767;

// The two characters of n in a 2-byte number field. n must be 0..32767.
// Rounds (n - 111) / 222 half to even, as the database does, so 222 encodes
// as codes 32 254 and 444 as 34 32.
std::array<char, 2> Num2Chars(int n);
// Signed 16-bit wrap-around of k1 * 222 + k2 - 7136; readers treat below 1 as none.
int DecodeNum2(std::string_view field);

// The characters of n in a 5-character number field: the decimal digits of
// n (1..32767; 0 gives "0"), at most five, then the blanks that pad them.
class Num5Digits {
 public:
  explicit Num5Digits(int n);
  // The whole field: the digits and their padding.
  std::string_view field() const { return {field_.data(), field_.size()}; }

 private:
  std::array<char, 5> field_;
};
// The digits of the field with its blanks removed, read as a decimal number.
int DecodeNum5(std::string_view field);

// Size / length + 1, rounded half to even: a partial last record counts when
// more than half of it is there. May exceed 32767 for an oversized file.
int64_t CensusValue(int64_t size, int record_length);

// Rounds half to even, as the old runtime's conversions do.
int64_t RoundHalfEven(double value);

}  // namespace rw
