#include "db/record_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "db/num_codes.h"
#include "host/interrupt.h"
#include "host/program_end.h"

namespace rw {

RecordFile::RecordFile(int record_length, size_t max_span_bytes)
    : length_(record_length),
      max_span_(std::max(max_span_bytes, static_cast<size_t>(record_length))) {}

namespace {

constexpr size_t kBlockBytes = 16 * 1024;  // read a block at a time

}  // namespace

RecordFile::~RecordFile() {
  try {
    Flush();
  } catch (const ProgramEnd&) {
    // Nothing more can be done at this point; the report was the caller's to make.
  } catch (const std::bad_alloc&) {
    // The same: a store on its own thread found no memory.
  }
}

bool RecordFile::Open(std::string_view dos_name, std::string& error, bool read_only_ok) {
  name_ = std::string(dos_name);
  path_.clear();
  span_size_ = 0;
  block_.clear();
  if (!file_.Open(dos_name, error, read_only_ok)) return false;
  if (!file_.Size(stored_size_, error)) {
    file_.Close();
    return false;
  }
  return true;
}

bool RecordFile::OpenExisting(std::string_view shown_name, const std::string& host_path,
                              bool writable, std::string& error) {
  name_ = std::string(shown_name);
  path_ = host_path;
  span_size_ = 0;
  block_.clear();
  stored_size_ = 0;
  if (!file_.OpenExistingAt(path_, writable, absent_, error)) return false;
  if (absent_) return true;
  if (!file_.Size(stored_size_, error)) {
    file_.Close();
    return false;
  }
  return true;
}

bool RecordFile::CreateIfAbsent(std::string& error) {
  if (!absent_) return true;
  if (!file_.OpenAt(path_, error)) return false;
  absent_ = false;
  return true;
}

void RecordFile::Discard() {
  try {
    AwaitStore();
  } catch (const std::bad_alloc&) {
    // What was stored is not wanted either.
  }
  span_size_ = 0;
  collected_ = Collected{};
  block_.clear();
  file_.Close();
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

void RecordFile::FlushAndRelease() {
  Flush();
  span_.reset();
}

void RecordFile::StoreSpan() {
  if (span_size_ == 0) return;
  collected_ = Collected{};
  collected_.failed =
      !file_.WriteAt(span_offset_, SpanAt(span_offset_), span_size_, collected_.error);
  collected_.stored = !collected_.failed;
  if (collected_.stored) file_.StartWritingOut(span_offset_, span_size_);
}

void RecordFile::StartStoring() {
  AwaitStore();
  if (span_size_ == 0) return;
  storing_.Start([this] { StoreSpan(); });
}

void RecordFile::Flush() {
  AwaitStore();
  if (span_size_ == 0) return;
  std::string error;
  bool stored = true;
  if (collected_.stored || collected_.failed) {
    stored = collected_.stored;
    error = std::move(collected_.error);
    collected_ = Collected{};
  } else {
    stored = file_.WriteAt(span_offset_, SpanAt(span_offset_), span_size_, error);
  }
  int first = static_cast<int>(span_offset_ / length_) + 1;
  int last = static_cast<int>(SpanEnd() / length_);
  int64_t end = SpanEnd();
  span_size_ = 0;  // reported once: the program ends on a failure
  if (!stored) {
    std::string which = first == last
                            ? "record " + std::to_string(first)
                            : "records " + std::to_string(first) + "-" + std::to_string(last);
    block_.clear();
    throw ProgramEnd{ExitStatus::kFailed, "Error writing " + which + " of " + name_ + ": " + error};
  }
  if (end > stored_size_) stored_size_ = end;
}

int64_t RecordFile::SizeInBytes() const {
  return span_size_ > 0 && SpanEnd() > stored_size_ ? SpanEnd() : stored_size_;
}

int64_t RecordFile::Census() const { return CensusValue(SizeInBytes(), length_); }

void RecordFile::ExtendSpan(int64_t offset) {
  // The span starts in the middle of room for max_span_ bytes on either
  // side, and never grows past max_span_: it never moves. Between written
  // records past the stored end lies the hole that storing them leaves
  // anyway: zeros. The record itself is copied in next, so only the gap is
  // zeroed; mostly a record is added right at the end, and there is none.
  const int64_t end = offset + length_;
  if (offset < span_offset_) {
    const int64_t old_offset = span_offset_;
    const size_t grow = static_cast<size_t>(old_offset - offset);
    span_front_ -= grow;
    span_offset_ = offset;
    span_size_ += grow;
    if (old_offset > end) std::memset(SpanAt(end), 0, static_cast<size_t>(old_offset - end));
  } else {
    const int64_t old_end = SpanEnd();
    span_size_ += static_cast<size_t>(end - old_end);
    if (offset > old_end) std::memset(SpanAt(old_end), 0, static_cast<size_t>(offset - old_end));
  }
}

bool RecordFile::ReadFromBlock(int n, char* record) {
  int64_t at = Offset(n) - block_offset_;
  if (block_.empty() || at < 0 || at >= static_cast<int64_t>(block_.size())) return false;
  size_t from = static_cast<size_t>(at);
  size_t n_bytes = std::min(static_cast<size_t>(length_), block_.size() - from);
  std::memcpy(record, block_.data() + from, n_bytes);
  return true;
}

void RecordFile::ReadInto(int n, char* record) {
  CheckInterrupt();
  const size_t length = static_cast<size_t>(length_);
  std::memset(record, ' ', length);
  if (n < 1) return;
  int64_t offset = Offset(n);
  if (offset >= stored_size_) {
    if (span_size_ == 0 || offset >= SpanEnd()) return;  // past the end
    if (offset >= span_offset_) {
      std::memcpy(record, SpanAt(offset), length);
    } else {
      std::memset(record, '\0', length);  // in the hole before the span
    }
    return;
  }
  if (ReadFromBlock(n, record)) return;
  size_t want = std::max(kBlockBytes / length, size_t{1}) * length;
  block_.resize(want);
  size_t got = 0;
  std::string error;
  if (!file_.ReadAt(offset, block_.data(), want, got, error)) {
    block_.clear();
    throw ProgramEnd{ExitStatus::kFailed,
                     "Error reading record " + std::to_string(n) + " of " + name_ + ": " + error};
  }
  block_.resize(static_cast<size_t>(std::min(static_cast<int64_t>(got), stored_size_ - offset)));
  block_offset_ = offset;
  // A partial record at the end of the file keeps blanks for its missing part.
  ReadFromBlock(n, record);
}

void RecordFile::WriteFrom(int n, const char* record) {
  CheckInterrupt();
  if (n < 1 || n > kMaxRecordNumber) {
    throw ProgramEnd{ExitStatus::kFailed, "Cannot write record " + std::to_string(n) + " of " +
                                              name_ + ": record numbers go from 1 to 32767"};
  }
  AwaitStore();
  int64_t offset = Offset(n);
  int64_t end = offset + length_;
  if (offset < stored_size_) {
    // A record the file already holds is rewritten in place at once.
    if (before_rewrite_) before_rewrite_(offset);
    int64_t in_block = offset - block_offset_;
    if (!block_.empty() && in_block >= 0 && in_block < static_cast<int64_t>(block_.size())) {
      size_t n_bytes =
          std::min(static_cast<size_t>(length_), block_.size() - static_cast<size_t>(in_block));
      std::memcpy(block_.data() + in_block, record, n_bytes);
    }
    std::string error;
    if (!file_.WriteAt(offset, record, static_cast<size_t>(length_), error)) {
      throw ProgramEnd{ExitStatus::kFailed,
                       "Error writing record " + std::to_string(n) + " of " + name_ + ": " + error};
    }
    if (end > stored_size_) stored_size_ = end;  // a partial last record made whole
    return;
  }
  // Records past the stored end are collected in the span, which a store
  // made before no longer holds as it stands.
  if (collected_.stored || collected_.failed) collected_ = Collected{};
  if (span_size_ > 0) {
    int64_t from = std::min(span_offset_, offset);
    int64_t to = std::max(SpanEnd(), end);
    if (static_cast<size_t>(to - from) > max_span_) {
      Flush();
      return WriteFrom(n, record);  // the record may now lie in what the file holds
    }
    if (from < span_offset_ || to > SpanEnd()) ExtendSpan(offset);
  } else {
    // Pages of the room are only touched as the span grows into them.
    if (!span_) span_ = std::unique_ptr<char[]>(new char[2 * max_span_]);
    span_front_ = max_span_;
    span_offset_ = offset;
    span_size_ = static_cast<size_t>(length_);
  }
  std::memcpy(SpanAt(offset), record, static_cast<size_t>(length_));
}

bool NameBegins(std::string_view name, std::string_view marker) {
  for (size_t i = 0; i < marker.size(); ++i) {
    char c = i < name.size() ? name[i] : ' ';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != marker[i]) return false;
  }
  return true;
}

bool HoldsPerson(std::string_view name) {
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  return !NameBegins(name, "NOT USED ") && !NameBegins(name, "*UNKNOWN ");
}

}  // namespace rw
