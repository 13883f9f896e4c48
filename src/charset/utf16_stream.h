// UTF-16 turned into UTF-8 a chunk at a time, to stand in front of a line
// reader that splits lines at CR and LF bytes (which UTF-16 does not have).
#pragma once

#include <string>
#include <string_view>

namespace rw {

class Utf16ToUtf8 {
 public:
  explicit Utf16ToUtf8(bool big_endian) : big_endian_(big_endian) {}

  // Appends the UTF-8 of the next bytes to out. A unit or a surrogate pair
  // split between two chunks is completed by the next one; a byte-order
  // mark at the very start is dropped. Only three bytes are kept between
  // calls.
  void Feed(std::string_view bytes, std::string& out);
  // The input is over: a lone last byte or an unpaired surrogate is written
  // as U+FFFD.
  void Finish(std::string& out);

 private:
  void TakeUnit(char16_t unit, std::string& out);

  bool big_endian_;
  bool at_start_ = true;
  bool has_odd_byte_ = false;
  unsigned char odd_byte_ = 0;
  char16_t high_surrogate_ = 0;  // 0: none waiting for its low half
};

}  // namespace rw
