#include "export/record_table.h"

#include "db/num_codes.h"
#include "db/text.h"

namespace rw {

std::string_view RecordView::Text(Field f, int slot) const {
  return bytes_.substr(static_cast<size_t>(f.offset + (slot - 1) * f.width),
                       static_cast<size_t>(f.width));
}

std::string_view RecordView::Trimmed(Field f, int slot) const { return TrimRight(Text(f, slot)); }

bool RecordView::IsBlank(Field f, int slot) const { return IsBlankText(Text(f, slot)); }

int RecordView::Reference(Field f, int slot) const {
  int n = DecodeNum2(Text(f, slot));
  return n < 1 ? 0 : n;
}

RecordTable::RecordTable(RecordFile& file, int count)
    : file_(file),
      count_(count < 0 ? 0 : count),
      length_(static_cast<size_t>(file.record_length())) {
  bytes_.reserve(static_cast<size_t>(count_) * length_);
  for (int n = 1; n <= count_; ++n) {
    file_.Read(n);
    bytes_.append(file_.record());
  }
}

RecordView RecordTable::Get(int n) {
  if (n >= 1 && n <= count_) {
    return RecordView(
        std::string_view(bytes_).substr(static_cast<size_t>(n - 1) * length_, length_));
  }
  file_.Read(n);
  return RecordView(file_.record());
}

}  // namespace rw
