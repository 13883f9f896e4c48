// A database file of fixed-length records of one layout. Read(n) gives
// stored record n as a value (blanks where the file holds nothing);
// Write(n, record) stores a record whole at position n, extending the file
// when n lies past its end. A failure ends the program with a report naming
// the file.
//
// Records are read a block at a time. Records written past the stored end
// of the file (what an import appends) are collected in a span of up to a
// couple of megabytes, in any order within it, and stored in one positioned
// write; a record the file already holds is rewritten at once. So an import
// or export does a few hundred system calls, not one per record. Flush()
// (also done by Close() and at destruction) stores the span; reads always
// see every record written before them. Between records of a span lie the
// zeros of the hole that writing past the end leaves anyway. Once stored,
// the records are started on their way to the disk, so that the sync at the
// end of an import finds less left to write.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/record.h"
#include "db/records.h"
#include "host/background.h"
#include "host/files.h"

namespace rw {

// What every record file does whatever its layout; RecordFileOf below reads
// and writes the records.
class RecordFile {
 public:
  // Opens (or creates empty) the file; name is the DOS-style name shown in reports.
  bool Open(std::string_view dos_name, std::string& error, bool read_only_ok = false);
  // Opens an existing file at a host path, shown in reports under
  // shown_name, for reading only unless writable; never creates one. A file
  // that is not there is absent: it reads as empty (census 1) until
  // CreateIfAbsent() makes it there.
  bool OpenExisting(std::string_view shown_name, const std::string& host_path, bool writable,
                    std::string& error);
  bool absent() const { return absent_; }
  bool CreateIfAbsent(std::string& error);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Stores the records written so far; a failure ends the program with a report.
  void Flush();
  // The first half of Flush(), for when the records are to be stored while
  // this thread goes on reading them: they are written to the file on a
  // thread of their own (where the host has one), and how that went is
  // kept. The next call that writes a record or stores them waits for it;
  // Flush() then finds them stored (or reports the failure), and a record
  // written since makes it store them anew.
  void StartStoring();
  // Flush(), then gives back the memory that collected them (a later write
  // past the end takes some anew): for when the file takes no more records.
  void FlushAndRelease();
  // Flush() and close; a failure still closes the file and is then reported.
  void Close();
  // Closes without storing the records collected: they are not wanted.
  void Discard();
  bool Sync(std::string& error) { return !file_.is_open() || file_.Sync(error); }

  // Called before a record the file holds is rewritten in place, with the
  // record's offset; it ends the program by a ProgramEnd to stop the rewrite.
  using BeforeRewrite = std::function<void(int64_t offset)>;
  void set_before_rewrite(BeforeRewrite hook) { before_rewrite_ = std::move(hook); }
  bool is_open() const { return file_.is_open(); }
  const std::string& name() const { return name_; }
  int record_length() const { return length_; }

  int64_t SizeInBytes() const;
  // The number the next appended record receives (size / length + 1, half to even).
  int64_t Census() const;

 protected:
  // max_span_bytes bounds the memory held by written records not yet stored.
  RecordFile(int record_length, size_t max_span_bytes);

  // Fills the record_length bytes at record with stored record n: blanks
  // where the file holds nothing of it (n < 1, or past its end).
  void ReadInto(int n, char* record);
  // Stores the record_length bytes at record as record n.
  void WriteFrom(int n, const char* record);
  template <class Layout>
  static char* BytesOf(Record<Layout>& record) {
    return record.bytes_.data();
  }

 private:
  int64_t Offset(int n) const { return static_cast<int64_t>(n - 1) * length_; }
  // Waits for the store StartStoring() began, if any.
  void AwaitStore() { storing_.Wait(); }
  // What the store's own thread does: writes the span and keeps how that went.
  void StoreSpan();
  int64_t SpanEnd() const { return span_offset_ + static_cast<int64_t>(span_size_); }
  char* SpanAt(int64_t offset) { return span_.get() + span_front_ + (offset - span_offset_); }
  // Grows the span to take the record at offset, which lies before or after
  // it; what lies between the two is zeros.
  void ExtendSpan(int64_t offset);
  // Copies record n from the read block into record, if it is there.
  bool ReadFromBlock(int n, char* record);

  int length_;
  std::string name_;
  std::string path_;  // the host path of a file opened by OpenExisting()
  RandomFile file_;
  bool absent_ = false;
  BeforeRewrite before_rewrite_;
  int64_t stored_size_ = 0;  // bytes in the file itself, not counting the span

  // Written records not yet stored: the file's bytes from span_offset_ on,
  // span_size_ of them, kept in span_ from index span_front_ (with room on
  // both sides to grow).
  size_t max_span_;
  std::unique_ptr<char[]> span_;
  size_t span_front_ = 0;
  size_t span_size_ = 0;
  int64_t span_offset_ = 0;
  // What StoreCollected() did with the span, for Flush().
  struct Collected {
    bool stored = false;  // the span as it stands is in the file
    bool failed = false;
    std::string error;
  };
  Collected collected_;
  BackgroundWork storing_;  // after the span it reads, so that it ends first
  // The block of the file read last: the bytes from block_offset_ on, as stored.
  std::string block_;
  int64_t block_offset_ = 0;
};

// The record file of one layout.
template <class Layout>
class RecordFileOf : public RecordFile {
 public:
  explicit RecordFileOf(size_t max_span_bytes = 2 << 20)
      : RecordFile(Layout::kLength, max_span_bytes) {}

  // Record n; all blanks where the file holds nothing of it (n < 1, or past
  // its end), NULs in the hole before records written past the end.
  Record<Layout> Read(int n) {
    Record<Layout> record;
    ReadInto(n, BytesOf(record));
    return record;
  }
  void Write(int n, const Record<Layout>& record) { WriteFrom(n, record.bytes().data()); }
};

// Whether a name field holds a person: not blank, and not a name beginning
// "NOT USED " or "*UNKNOWN " in any case.
bool HoldsPerson(std::string_view name);
// Whether a stored name begins with the marker (given in capitals), in any
// letter case; past the end of the name it reads blanks.
bool NameBegins(std::string_view name, std::string_view marker);

}  // namespace rw
