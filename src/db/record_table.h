// Records 1 to count of a file read once, in order, and then reached by
// number as views as often as needed: the export looks up a marriage's
// husband, wife and children and a person's own marriages, the check
// follows each link both ways.
#pragma once

#include <vector>

#include "db/record.h"
#include "db/record_file.h"

namespace rw {

template <class Layout>
class RecordTable {
 public:
  RecordTable(RecordFileOf<Layout>& file, int count) : file_(file) {
    records_.reserve(count < 0 ? 0 : static_cast<size_t>(count));
    for (int n = 1; n <= count; ++n) records_.push_back(file.Read(n));
  }
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;

  int count() const { return static_cast<int>(records_.size()); }
  bool Has(int n) const { return n >= 1 && n <= count(); }
  // Record n of the table, 1 to count.
  RecordView operator[](int n) const { return records_[static_cast<size_t>(n - 1)].view(); }
  // Record n. A number outside 1..count is read from the file (all blanks
  // past its end); that view lasts only until the next such read.
  RecordView Get(int n) {
    if (Has(n)) return (*this)[n];
    outside_ = file_.Read(n);
    return outside_.view();
  }

 private:
  RecordFileOf<Layout>& file_;
  std::vector<Record<Layout>> records_;
  Record<Layout> outside_;
};

}  // namespace rw
