// Field access on the bytes of one stored record, through its layout; slot
// counts from 1. A record value and a table of records read once both read
// their fields this way.
#pragma once

#include <string_view>

#include "db/num_codes.h"
#include "db/records.h"

namespace rw {

class RecordView {
 public:
  explicit RecordView(std::string_view bytes) : bytes_(bytes) {}

  std::string_view bytes() const { return bytes_; }

  std::string_view Text(Field f, int slot = 1) const {
    return bytes_.substr(static_cast<size_t>(f.offset + (slot - 1) * f.width),
                         static_cast<size_t>(f.width));
  }
  // Without trailing blanks.
  std::string_view Trimmed(Field f, int slot = 1) const {
    std::string_view text = Text(f, slot);
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
  }
  bool IsBlank(Field f, int slot = 1) const {
    return Text(f, slot).find_first_not_of(' ') == std::string_view::npos;
  }
  int Num2(Field f, int slot = 1) const { return DecodeNum2(Text(f, slot)); }
  int Num5(Field f) const { return DecodeNum5(Text(f)); }
  // The record number a Num2 field refers to; 0 when it decodes below 1.
  int Reference(Field f, int slot = 1) const {
    int n = Num2(f, slot);
    return n < 1 ? 0 : n;
  }

 private:
  std::string_view bytes_;
};

}  // namespace rw
