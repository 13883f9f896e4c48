/*
 * Joins bytes into 16-bit units, and surrogate pairs into characters. A waiting byte or high
 * surrogate is held in members, so chunks may break anywhere; Finish must follow the last Feed to
 * flush what still waits.
 */
#include "charset/utf16_stream.h"

#include "base/utf8.h"

namespace rw {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void Utf16ToUtf8::Feed(std::string_view bytes, std::string& out) {
  for (char byte : bytes) {
    auto value = static_cast<unsigned char>(byte);
    if (!has_odd_byte_) {
      odd_byte_ = value;
      has_odd_byte_ = true;
      continue;
    }
    has_odd_byte_ = false;
    unsigned first = odd_byte_, second = value;
    TakeUnit(static_cast<char16_t>(big_endian_ ? (first << 8 | second) : (second << 8 | first)),
             out);
  }
}

void Utf16ToUtf8::Finish(std::string& out) {
  // One U+FFFD, even when a high surrogate and a lone byte both wait.
  if (has_odd_byte_ || high_surrogate_ != 0) AppendUtf8(kReplacement, out);
  has_odd_byte_ = false;
  high_surrogate_ = 0;
}

void Utf16ToUtf8::TakeUnit(char16_t unit, std::string& out) {
  const bool at_start = at_start_;
  // Cleared by the first unit whatever it is, so a later U+FEFF is written as a character.
  at_start_ = false;
  if (high_surrogate_ != 0) {
    char16_t high = high_surrogate_;
    high_surrogate_ = 0;
    if (IsLowSurrogate(unit)) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      AppendUtf8(0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{unit} - 0xDC00), out);
      return;
    }
    // No return here: the unit that broke the pair still has to be handled below.
    AppendUtf8(kReplacement, out);
  }
  if (IsHighSurrogate(unit)) {
    high_surrogate_ = unit;
  } else if (IsLowSurrogate(unit)) {
    AppendUtf8(kReplacement, out);
  } else if (!(at_start && unit == 0xFEFF)) {
    AppendUtf8(unit, out);
  }
}

}  // namespace rw
