// The name and marriage files as the export sees them: every record read
// once, in order, and then looked up by number as often as the passes need
// (a marriage's husband, wife and children, a person's own marriages).
#pragma once

#include <string>
#include <string_view>

#include "db/record_file.h"
#include "db/records.h"

namespace rw {

// One stored record, with the field access of RecordFile.
class RecordView {
 public:
  explicit RecordView(std::string_view bytes) : bytes_(bytes) {}
  std::string_view Text(Field f, int slot = 1) const;
  std::string_view Trimmed(Field f, int slot = 1) const;  // without trailing blanks
  bool IsBlank(Field f, int slot = 1) const;
  // The record number a Num2 field refers to; 0 when it decodes below 1.
  int Reference(Field f, int slot = 1) const;

 private:
  std::string_view bytes_;
};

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
