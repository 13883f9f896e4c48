// The name and marriage files as the export sees them: every record read
// once, in order, and then looked up by number as often as the passes need
// (a marriage's husband, wife and children, a person's own marriages).
#pragma once

#include <string>
#include <string_view>

#include "db/record_file.h"
#include "db/records.h"

namespace rw {

class RecordTable {
 public:
  // Reads records 1 to count of the file, one positioned read each.
  RecordTable(RecordFile& file, int count);
  RecordTable(const RecordTable&) = delete;
  RecordTable& operator=(const RecordTable&) = delete;

  // Record n. A number outside 1..count is read from the file (all blanks
  // past its end); that view lasts only until the file's next read.
  RecordView Get(int n);
  int count() const { return count_; }

 private:
  RecordFile& file_;
  int count_;
  size_t length_;
  std::string bytes_;
};

}  // namespace rw
