// Database records for tests: one builder that sets fields by the layout's
// Field constants, and readers that take stored records and fields apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/records.h"

namespace rw {

// A number field's bytes as a string, for a test that compares a field
// with them: the 2-byte code of n (Num2Chars) and the 5 characters of n
// padded with blanks (Num5Digits).
std::string EncodeNum2(int n);
std::string EncodeNum5(int n);

}  // namespace rw

namespace rw::test {

// A record of the given length made of blanks with "*" CR LF at its end
// (alpha records, which have no end, are all blanks).
std::string BlankRecord(int length);

// The bytes of one record, built field by field on a blank record: the same
// bytes the program stores for a record it cleared and filled.
class Record {
 public:
  explicit Record(int length) : bytes_(BlankRecord(length)) {}
  static Record Name(int number);
  static Record Marriage(int number);
  static Record Message(int number, int owner, std::string_view text);
  static Record Location(int number, int owner, std::string_view place, int slot);

  Record& Text(Field field, std::string_view value, int slot = 1);  // cut or blank padded
  Record& Num2(Field field, int number, int slot = 1);              // 0 (none) is two blanks
  Record& Num5(Field field, int number);

  const std::string& bytes() const { return bytes_; }
  operator std::string() const { return bytes_; }

 private:
  std::string bytes_;
};

// The same field writes on a record already held as bytes.
void SetText(std::string& record, Field field, std::string_view value, int slot = 1);
void SetNum2(std::string& record, Field field, int number, int slot = 1);
void SetNum5(std::string& record, Field field, int number);

using Records = std::vector<std::string>;

// The records of a file of fixed-length records, in order (the last one
// short when the file ends inside it).
Records ReadRecords(const std::string& path, int length);
// Record n (from 1) of a file's bytes; empty when the file is shorter.
std::string RecordOf(std::string_view file, int length, int n);
// A field of a stored record as its bytes, and a Num2 field as its number.
std::string_view FieldOf(std::string_view record, Field field, int slot = 1);
int Num2Of(std::string_view record, Field field, int slot = 1);
// Writes the records end to end as the whole file.
void WriteRecords(const std::string& path, const Records& records);

}  // namespace rw::test
