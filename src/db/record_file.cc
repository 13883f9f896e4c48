#include "db/record_file.h"

#include <cctype>

#include "db/num_codes.h"
#include "host/program_end.h"

namespace rw {

RecordFile::RecordFile(int record_length)
    : length_(record_length), record_(static_cast<size_t>(record_length), ' ') {}

bool RecordFile::Open(std::string_view dos_name, std::string& error, bool read_only_ok) {
  name_ = std::string(dos_name);
  return file_.Open(dos_name, error, read_only_ok);
}

int64_t RecordFile::SizeInBytes() const {
  int64_t size = 0;
  std::string error;
  if (!file_.Size(size, error)) {
    throw ProgramEnd{1, "Error reading file " + name_ + ": " + error};
  }
  return size;
}

int64_t RecordFile::Census() const { return CensusValue(SizeInBytes(), length_); }

bool RecordFile::Read(int n) {
  record_.assign(static_cast<size_t>(length_), ' ');
  if (n < 1) return false;
  size_t got = 0;
  std::string error;
  if (!file_.ReadAt(static_cast<int64_t>(n - 1) * length_, record_.data(), record_.size(), got,
                    error)) {
    throw ProgramEnd{1, "Error reading record " + std::to_string(n) + " of " + name_ + ": " +
                            error};
  }
  // A partial record at the end of the file keeps blanks for its missing part.
  return got > 0;
}

void RecordFile::Write(int n) {
  if (n < 1 || n > kMaxRecordNumber) {
    throw ProgramEnd{1, "Cannot write record " + std::to_string(n) + " of " + name_ +
                            ": record numbers go from 1 to 32767"};
  }
  std::string error;
  if (!file_.WriteAt(static_cast<int64_t>(n - 1) * length_, record_.data(), record_.size(),
                     error)) {
    throw ProgramEnd{1, "Error writing record " + std::to_string(n) + " of " + name_ + ": " +
                            error};
  }
}

std::string_view RecordFile::Text(Field f, int slot) const {
  return std::string_view(record_).substr(static_cast<size_t>(f.offset + (slot - 1) * f.width),
                                          static_cast<size_t>(f.width));
}

std::string RecordFile::Trimmed(Field f, int slot) const {
  std::string_view text = Text(f, slot);
  size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

void RecordFile::SetText(Field f, std::string_view value, int slot) {
  size_t at = static_cast<size_t>(f.offset + (slot - 1) * f.width);
  size_t width = static_cast<size_t>(f.width);
  size_t n = value.size() < width ? value.size() : width;
  record_.replace(at, n, value.substr(0, n));
  record_.replace(at + n, width - n, width - n, ' ');
}

bool RecordFile::IsBlank(Field f, int slot) const {
  return Text(f, slot).find_first_not_of(' ') == std::string_view::npos;
}

void RecordFile::Blank(Field f) {
  record_.replace(static_cast<size_t>(f.offset), static_cast<size_t>(f.width * f.count),
                  static_cast<size_t>(f.width * f.count), ' ');
}

int RecordFile::Num2(Field f, int slot) const { return DecodeNum2(Text(f, slot)); }

void RecordFile::SetNum2(Field f, int n, int slot) {
  SetText(f, n <= 0 ? std::string("  ") : EncodeNum2(n), slot);
}

int RecordFile::Num5(Field f) const { return DecodeNum5(Text(f)); }

void RecordFile::SetNum5(Field f, int n) { SetText(f, EncodeNum5(n)); }

void SetRecordEnd(RecordFile& file, Field mark, Field end) {
  file.SetText(mark, "*");
  file.SetText(end, "\r\n");
}

void ClearNameRecord(RecordFile& names) {
  using N = NameRecord;
  for (Field f : {N::name, N::birthDate, N::birthPlace, N::afterBirthDate, N::afterBirthPlace,
                  N::deathDate, N::deathPlace, N::afterDeathDate, N::afterDeathPlace,
                  N::fifthDate, N::fifthPlace, N::ref, N::occupation, N::sex, N::parentsMarriage,
                  N::marriages, N::messages, N::reserved}) {
    names.Blank(f);
  }
  SetRecordEnd(names, N::recordMark, N::recordEnd);
}

void ClearMarriageRecord(RecordFile& marriages) {
  using M = MarriageRecord;
  for (Field f : {M::husband, M::wife, M::marriageDate, M::marriagePlace, M::afterMarriageDate,
                  M::afterMarriagePlace, M::reservedPairs, M::children}) {
    marriages.Blank(f);
  }
  SetRecordEnd(marriages, M::recordMark, M::recordEnd);
}

bool HoldsPerson(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  std::string start;
  for (size_t i = 0; i < 9; ++i) {
    char c = i < name.size() ? name[i] : ' ';
    start += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return start != "NOT USED " && start != "*UNKNOWN ";
}

}  // namespace rw
