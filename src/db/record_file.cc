#include "db/record_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "db/num_codes.h"
#include "host/interrupt.h"
#include "host/program_end.h"

namespace rw {

RecordFile::RecordFile(int record_length)
    : length_(record_length), record_(static_cast<size_t>(record_length), ' ') {}

namespace {

constexpr size_t kBlockBytes = 16 * 1024;    // read a block at a time
constexpr size_t kPendingBytes = 256 * 1024;  // store written records in writes this large

}  // namespace

RecordFile::~RecordFile() {
  try {
    Flush();
  } catch (const ProgramEnd&) {
    // Nothing more can be done at this point; the report was the caller's to make.
  }
}

bool RecordFile::Open(std::string_view dos_name, std::string& error, bool read_only_ok) {
  name_ = std::string(dos_name);
  pending_.clear();
  block_.clear();
  if (!file_.Open(dos_name, error, read_only_ok)) return false;
  if (!file_.Size(stored_size_, error)) {
    file_.Close();
    return false;
  }
  return true;
}

void RecordFile::Close() {
  if (!file_.is_open()) return;
  try {
    Flush();
  } catch (const ProgramEnd&) {
    file_.Close();
    throw;
  }
  file_.Close();
  block_.clear();
}

void RecordFile::Flush() {
  if (pending_.empty()) return;
  std::string error;
  bool stored = file_.WriteAt(pending_offset_, pending_.data(), pending_.size(), error);
  int first = static_cast<int>(pending_offset_ / length_) + 1;
  int last = first + static_cast<int>(pending_.size() / static_cast<size_t>(length_)) - 1;
  int64_t end = pending_offset_ + static_cast<int64_t>(pending_.size());
  pending_.clear();  // reported once: the program ends on a failure
  if (!stored) {
    std::string which = first == last ? "record " + std::to_string(first)
                                      : "records " + std::to_string(first) + "-" +
                                            std::to_string(last);
    block_.clear();
    throw ProgramEnd{1, "Error writing " + which + " of " + name_ + ": " + error};
  }
  if (end > stored_size_) stored_size_ = end;
}

int64_t RecordFile::SizeInBytes() const {
  int64_t end = pending_offset_ + static_cast<int64_t>(pending_.size());
  return pending_.empty() || end < stored_size_ ? stored_size_ : end;
}

int64_t RecordFile::Census() const { return CensusValue(SizeInBytes(), length_); }

bool RecordFile::ReadFromBlock(int n) {
  int64_t at = Offset(n) - block_offset_;
  if (block_.empty() || at < 0 || at >= static_cast<int64_t>(block_.size())) return false;
  size_t from = static_cast<size_t>(at);
  size_t n_bytes = std::min(record_.size(), block_.size() - from);
  record_.replace(0, n_bytes, block_, from, n_bytes);
  return true;
}

bool RecordFile::Read(int n) {
  CheckInterrupt();
  record_.assign(static_cast<size_t>(length_), ' ');
  if (n < 1) return false;
  int64_t offset = Offset(n);
  if (!pending_.empty() && offset >= pending_offset_ &&
      offset < pending_offset_ + static_cast<int64_t>(pending_.size())) {
    record_.replace(0, record_.size(), pending_, static_cast<size_t>(offset - pending_offset_),
                    record_.size());
    return true;
  }
  if (ReadFromBlock(n)) return true;
  size_t want = std::max(kBlockBytes / static_cast<size_t>(length_), size_t{1}) *
                static_cast<size_t>(length_);
  // The block is read as stored: records written but not yet stored in its
  // range (or past the stored end) are stored first.
  int64_t pending_end = pending_offset_ + static_cast<int64_t>(pending_.size());
  if (!pending_.empty() &&
      (offset + length_ > stored_size_ ||
       (pending_offset_ < offset + static_cast<int64_t>(want) && pending_end > offset))) {
    Flush();
  }
  if (offset >= stored_size_) return false;
  block_.resize(want);
  size_t got = 0;
  std::string error;
  if (!file_.ReadAt(offset, block_.data(), want, got, error)) {
    block_.clear();
    throw ProgramEnd{1, "Error reading record " + std::to_string(n) + " of " + name_ + ": " +
                            error};
  }
  block_.resize(got);
  block_offset_ = offset;
  // A partial record at the end of the file keeps blanks for its missing part.
  return ReadFromBlock(n);
}

void RecordFile::Write(int n) {
  CheckInterrupt();
  if (n < 1 || n > kMaxRecordNumber) {
    throw ProgramEnd{1, "Cannot write record " + std::to_string(n) + " of " + name_ +
                            ": record numbers go from 1 to 32767"};
  }
  int64_t offset = Offset(n);
  // Keep the read block as the file will be.
  int64_t in_block = offset - block_offset_;
  if (!block_.empty() && in_block >= 0 && in_block < static_cast<int64_t>(block_.size())) {
    if (in_block + length_ <= static_cast<int64_t>(block_.size())) {
      block_.replace(static_cast<size_t>(in_block), record_.size(), record_);
    } else {
      block_.clear();
    }
  }
  int64_t pending_end = pending_offset_ + static_cast<int64_t>(pending_.size());
  if (!pending_.empty() && offset >= pending_offset_ && offset < pending_end) {
    pending_.replace(static_cast<size_t>(offset - pending_offset_), record_.size(), record_);
    return;
  }
  if (!pending_.empty() && (offset != pending_end || pending_.size() >= kPendingBytes)) Flush();
  if (pending_.empty()) pending_offset_ = offset;
  pending_.append(record_);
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
  char* field = record_.data() + at;
  if (n > 0) std::memmove(field, value.data(), n);
  std::memset(field + n, ' ', width - n);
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
  auto starts = [name](std::string_view marker) {  // marker in capitals, compared in any case
    for (size_t i = 0; i < marker.size(); ++i) {
      char c = i < name.size() ? name[i] : ' ';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c != marker[i]) return false;
    }
    return true;
  };
  return !starts("NOT USED ") && !starts("*UNKNOWN ");
}

}  // namespace rw
