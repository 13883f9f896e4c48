// One record of a layout of db/records.h held as a value: its bytes, with
// field access through the layout's Field declarations; slot counts from 1.
// A record is built where it is filled and written whole; a read hands one
// out. What a field returns as text lies in the record, so those accessors
// are only for a record that outlives the text (not for a temporary).
#pragma once

#include <array>
#include <cstring>
#include <string_view>

#include "db/num_codes.h"
#include "db/record_view.h"
#include "db/records.h"

namespace rw {

class RecordFile;

template <class Layout>
class Record {
 public:
  static constexpr int kLength = Layout::kLength;
  using Field = FieldOf<Layout>;

  // All blanks.
  Record() { bytes_.fill(' '); }
  // The bytes of a stored record, cut or blank padded to the length.
  explicit Record(std::string_view stored) {
    const size_t n = stored.size() < bytes_.size() ? stored.size() : bytes_.size();
    std::memcpy(bytes_.data(), stored.data(), n);
    std::memset(bytes_.data() + n, ' ', bytes_.size() - n);
  }

  std::string_view bytes() const& { return {bytes_.data(), bytes_.size()}; }
  std::string_view bytes() const&& = delete;
  RecordView view() const& { return RecordView(bytes()); }
  RecordView view() const&& = delete;

  std::string_view Text(Field f, int slot = 1) const& { return view().Text(f, slot); }
  std::string_view Text(Field f, int slot = 1) const&& = delete;
  // Without trailing blanks.
  std::string_view Trimmed(Field f, int slot = 1) const& { return view().Trimmed(f, slot); }
  std::string_view Trimmed(Field f, int slot = 1) const&& = delete;
  bool IsBlank(Field f, int slot = 1) const { return view().IsBlank(f, slot); }
  int Num2(Field f, int slot = 1) const { return view().Num2(f, slot); }
  int Num5(Field f) const { return view().Num5(f); }
  // The record number a Num2 field refers to; 0 when it decodes below 1.
  int Reference(Field f, int slot = 1) const { return view().Reference(f, slot); }

  // Cut, or blank padded, to the field's width.
  void SetText(Field f, std::string_view value, int slot = 1) {
    char* field = At(f, slot);
    const size_t width = static_cast<size_t>(f.width);
    const size_t n = value.size() < width ? value.size() : width;
    // Only a value shorter than the field leaves blanks to pad (padded first:
    // in the other order GCC's bounds check takes the value to be one of its
    // own short strings and warns).
    if (n < width) std::memset(field + n, ' ', width - n);
    if (n > 0) std::memmove(field, value.data(), n);
  }
  // 0 (none) is two blanks.
  void SetNum2(Field f, int n, int slot = 1) {
    if (n <= 0) {
      SetText(f, "  ", slot);
    } else {
      const std::array<char, 2> chars = Num2Chars(n);
      SetText(f, std::string_view(chars.data(), chars.size()), slot);
    }
  }
  // The digits with the blanks that pad them, set as one text of the field's width.
  void SetNum5(Field f, int n) { SetText(f, Num5Digits(n).field()); }
  // Every slot of the field.
  void Blank(Field f) { std::memset(At(f, 1), ' ', static_cast<size_t>(f.width * f.count)); }
  // Every slot moves on by one, the last one's value is dropped, and the
  // first keeps its value until it is set anew.
  void ShiftSlots(Field f) {
    std::memmove(At(f, 2), At(f, 1), static_cast<size_t>(f.width * (f.count - 1)));
  }

 private:
  friend class RecordFile;
  char* At(Field f, int slot) { return bytes_.data() + f.offset + (slot - 1) * f.width; }

  std::array<char, static_cast<size_t>(kLength)> bytes_;
};

// A new record as an import writes one: blanks, its own number, and the
// record mark and end "*" CR LF of the four main record files.
template <class Layout>
Record<Layout> NewRecord(int number) {
  Record<Layout> record;
  record.SetNum5(Layout::number, number);
  record.SetText(Layout::record_mark, "*");
  record.SetText(Layout::record_end, "\r\n");
  return record;
}

}  // namespace rw
