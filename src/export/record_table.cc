/*
 * Copies the records end to end into one string, so a lookup in range slices memory without
 * reading the file.
 */
#include "export/record_table.h"

#include "base/text.h"
#include "db/num_codes.h"

namespace rw {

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
    // With 100-byte records, n = 3 gives bytes 200 to 299.
    return RecordView(
        std::string_view(bytes_).substr(static_cast<size_t>(n - 1) * length_, length_));
  }
  file_.Read(n);
  return RecordView(file_.record());
}

}  // namespace rw
