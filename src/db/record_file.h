// A database file of fixed-length records with its one current record.
// Read(n) replaces the current record with stored record n (blanks where the
// file holds nothing); Write(n) stores the current record at position n,
// extending the file when n lies past its end. A failure ends the program
// with a report naming the file.
//
// Records are read a block at a time. Records written past the stored end
// of the file (what an import appends) are collected in a span of up to a
// couple of megabytes, in any order within it, and stored in one positioned
// write; a record the file already holds is rewritten at once. So an import
// or export does a few hundred system calls, not one per record. Flush()
// (also done by Close() and at destruction) stores the span; reads always
// see every record written before them. Between records of a span lie the
// zeros of the hole that writing past the end leaves anyway.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/record_view.h"
#include "db/records.h"
#include "host/files.h"

namespace rw {

class RecordFile {
 public:
  // max_span_bytes bounds the memory held by written records not yet stored.
  explicit RecordFile(int record_length, size_t max_span_bytes = 2 << 20);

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

  // False when record n lies wholly past the end of the file (or n < 1):
  // the current record is then all blanks.
  bool Read(int n);
  void Write(int n);

  // Field access on the current record; slot counts from 1.
  RecordView view() const { return RecordView(record_); }
  std::string_view Text(Field f, int slot = 1) const { return view().Text(f, slot); }
  // Without trailing blanks.
  std::string Trimmed(Field f, int slot = 1) const { return std::string(view().Trimmed(f, slot)); }
  void SetText(Field f, std::string_view value, int slot = 1);  // cut or blank padded
  bool IsBlank(Field f, int slot = 1) const { return view().IsBlank(f, slot); }
  void Blank(Field f);  // every slot of the field
  // Every field from first to last, which lie end to end in the layout.
  void BlankRun(Field first, Field last);
  int Num2(Field f, int slot = 1) const { return view().Num2(f, slot); }
  void SetNum2(Field f, int n, int slot = 1);  // 0 (none) is two blanks
  int Num5(Field f) const { return view().Num5(f); }
  void SetNum5(Field f, int n);

  const std::string& record() const { return record_; }
  std::string& record() { return record_; }

 private:
  int64_t Offset(int n) const { return static_cast<int64_t>(n - 1) * length_; }
  int64_t SpanEnd() const { return span_offset_ + static_cast<int64_t>(span_size_); }
  char* SpanAt(int64_t offset) { return span_.get() + span_front_ + (offset - span_offset_); }
  // Grows the span to cover [from, to); what no record fills is zeros.
  void ExtendSpan(int64_t from, int64_t to);
  // Copies record n from the read block into the current record, if it is there.
  bool ReadFromBlock(int n);

  int length_;
  std::string name_;
  std::string path_;  // the host path of a file opened by OpenExisting()
  RandomFile file_;
  bool absent_ = false;
  BeforeRewrite before_rewrite_;
  std::string record_;
  int64_t stored_size_ = 0;  // bytes in the file itself, not counting the span

  // Written records not yet stored: the file's bytes from span_offset_ on,
  // span_size_ of them, kept in span_ from index span_front_ (with room on
  // both sides to grow).
  size_t max_span_;
  std::unique_ptr<char[]> span_;
  size_t span_front_ = 0;
  size_t span_size_ = 0;
  int64_t span_offset_ = 0;
  // The block of the file read last: the bytes from block_offset_ on, as stored.
  std::string block_;
  int64_t block_offset_ = 0;
};

// The record mark and record end of the four main records: "*" CR LF.
void SetRecordEnd(RecordFile& file, Field mark, Field end);

// The cleared values of a new name record: every field but number and
// reserved_pairs blank, and the record end.
void ClearNameRecord(RecordFile& names);
// The cleared values of a new marriage record: every field but number blank.
void ClearMarriageRecord(RecordFile& marriages);

// Whether a name field holds a person: not blank, and not a name beginning
// "NOT USED " or "*UNKNOWN " in any case.
bool HoldsPerson(std::string_view name);
// Whether a stored name begins with the marker (given in capitals), in any
// letter case; past the end of the name it reads blanks.
bool NameBegins(std::string_view name, std::string_view marker);

}  // namespace rw
