/*
 * Builds fixed-length records as byte strings and takes them apart again by the offsets and widths
 * of Field constants. Record's chained setters hand their bytes to the free Set functions; the two
 * number setters turn the number into characters and end in SetText, so padding happens in one
 * place. Writers and FieldOf share SlotOffset, which keeps both sides agreed on where a repeated
 * field lies.
 */
#include "support/records.h"

#include "base/text.h"
#include "db/num_codes.h"
#include "support/test_support.h"

namespace rw {

std::string EncodeNum2(int n) {
  const std::array<char, 2> chars = Num2Chars(n);
  return {chars[0], chars[1]};
}

std::string EncodeNum5(int n) { return std::string(Num5Digits(n).field()); }

}  // namespace rw

namespace rw::test {

namespace {

// Slots count from 1: with offset 10 and width 5, slot 3 starts at 10 + 2 * 5 = 20.
size_t SlotOffset(Field field, int slot) {
  return static_cast<size_t>(field.offset + (slot - 1) * field.width);
}

}  // namespace

std::string BlankRecord(int length) {
  std::string record(static_cast<size_t>(length), ' ');
  if (length > 3) record.replace(record.size() - 3, 3, "*\r\n");
  return record;
}

Record Record::Name(int number) {
  // Num5 returns an lvalue reference to the temporary, so without std::move the result would be
  // copied.
  return std::move(Record(NameRecord::kLength).Num5(NameRecord::number, number));
}

Record Record::Marriage(int number) {
  return std::move(Record(MarriageRecord::kLength).Num5(MarriageRecord::number, number));
}

Record Record::Message(int number, int owner, std::string_view text) {
  return std::move(Record(MessageRecord::kLength)
                       .Num5(MessageRecord::number, number)
                       .Num5(MessageRecord::owner, owner)
                       .Text(MessageRecord::text, text));
}

Record Record::Location(int number, int owner, std::string_view place, int slot) {
  // The slot parameter is written as text into the field of that name; it does not choose a repeat
  // of a field.
  return std::move(Record(LocationRecord::kLength)
                       .Num5(LocationRecord::number, number)
                       .Num5(LocationRecord::owner, owner)
                       .Text(LocationRecord::place, place)
                       .Text(LocationRecord::slot, std::to_string(slot)));
}

Record& Record::Text(Field field, std::string_view value, int slot) {
  SetText(bytes_, field, value, slot);
  return *this;
}

Record& Record::Num2(Field field, int number, int slot) {
  SetNum2(bytes_, field, number, slot);
  return *this;
}

Record& Record::Num5(Field field, int number) {
  SetNum5(bytes_, field, number);
  return *this;
}

void SetText(std::string& record, Field field, std::string_view value, int slot) {
  const size_t width = static_cast<size_t>(field.width);
  // As many characters go in as come out, so the record keeps its length and later fields their
  // offsets.
  record.replace(SlotOffset(field, slot), width, PadTo(value, width));
}

void SetNum2(std::string& record, Field field, int number, int slot) {
  SetText(record, field, number <= 0 ? std::string("  ") : EncodeNum2(number), slot);
}

void SetNum5(std::string& record, Field field, int number) {
  SetText(record, field, EncodeNum5(number));
}

Records ReadRecords(const std::string& path, int length) {
  const std::string bytes = ReadFile(path);
  const size_t step = static_cast<size_t>(length);
  Records records;
  // The length must be above 0, or the loop would not advance. A file of 25 bytes read by 10 gives
  // records of 10, 10 and 5 bytes.
  for (size_t at = 0; at < bytes.size(); at += step) records.push_back(bytes.substr(at, step));
  return records;
}

std::string RecordOf(std::string_view file, int length, int n) {
  const size_t at = static_cast<size_t>(n - 1) * static_cast<size_t>(length);
  // An n below 1 wraps to a meaningless unsigned offset, so it is refused by its own test.
  if (n < 1 || at >= file.size()) return {};
  return std::string(file.substr(at, static_cast<size_t>(length)));
}

// The result points into the caller's record and must not outlive it; a field past the record's
// end comes back empty.
std::string_view FieldOf(std::string_view record, Field field, int slot) {
  const size_t at = SlotOffset(field, slot);
  if (at >= record.size()) return {};
  return record.substr(at, static_cast<size_t>(field.width));
}

int Num2Of(std::string_view record, Field field, int slot) {
  return DecodeNum2(FieldOf(record, field, slot));
}

void WriteRecords(const std::string& path, const Records& records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record;
  WriteFile(path, bytes);
}

}  // namespace rw::test
