// Files as the program sees them: DOS-style names (backslashes, drive
// letters) mapped to host paths, existing files found also when their name
// differs only in letter case, random-access files of fixed-length records,
// and text files read or written line by line. Every byte is kept as it is.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_file.h"
#include "host/interrupt.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rw {

// Looks up an environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const std::string& name)>;

// The host path of a DOS-style name: each backslash is a directory separator,
// and a leading drive letter "X:" (with or without a backslash after it) is
// replaced by the directory in RWGEDCOM_DRIVE_X. No value when the drive has
// no such variable, or the name is empty.
std::optional<std::string> HostPath(std::string_view dos_name, const EnvLookup& env);
std::optional<std::string> HostPath(std::string_view dos_name);  // the process environment
// Why a DOS-style name has no host path: the drive with no directory set,
// or an empty name.
std::string NoHostPathReason(std::string_view dos_name);

// The path of an existing file: the exact name, else a file in the same
// directory whose name differs only in letter case. No value when neither is there.
std::optional<std::string> FindExisting(const std::string& host_path);

// Whether a file of this DOS name can be found. Opens nothing, asks nothing;
// any failure counts as "not there".
bool DosFileExists(std::string_view dos_name);

// A file of fixed-length records, opened for reading and writing together.
class RandomFile {
 public:
  RandomFile() = default;
  RandomFile(const RandomFile&) = delete;
  RandomFile& operator=(const RandomFile&) = delete;
  ~RandomFile();

  // Opens the regular file, creating it empty when it does not exist. With
  // read_only_ok, an existing file that may not be written is opened for
  // reading only (writes then fail).
  bool Open(std::string_view dos_name, std::string& error, bool read_only_ok = false);
  // The same for a host path, taken as it is.
  bool OpenAt(const std::string& host_path, std::string& error, bool read_only_ok = false);
  // Opens an existing file at a host path (for reading only unless
  // writable), never creating one: with no file of that name in any letter
  // case, absent is set and nothing is opened.
  bool OpenExistingAt(const std::string& host_path, bool writable, bool& absent,
                      std::string& error);
  void Close();
  bool is_open() const { return fd_ >= 0; }

  bool Size(int64_t& size, std::string& error) const;
  // Reads up to n bytes at offset; got tells how many were there.
  bool ReadAt(int64_t offset, char* data, size_t n, size_t& got, std::string& error) const;
  bool WriteAt(int64_t offset, const char* data, size_t n, std::string& error);
  bool Sync(std::string& error);  // what is written reaches the disk
  // The n bytes at offset start on their way to the disk; see StartWritingOut.
  void StartWritingOut(int64_t offset, size_t n);

 private:
  int fd_ = -1;
};

// A text file read line by line. A line ends at CR LF, LF or CR alone; the
// line end is not part of the line. Lines may be of any length. The file is
// read in large blocks, and a line is handed out where it lies in them.
class TextReader {
 public:
  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  // An existing regular file; a device or FIFO, which could block or never
  // end, is refused.
  bool Open(std::string_view dos_name, std::string& error);
  bool OpenAt(const std::string& host_path, std::string& error);  // a host path as it is
  void Close();
  bool is_open() const { return fd_ >= 0; }
  bool Size(int64_t& size, std::string& error) const;
  bool Rewind(std::string& error);  // back to the first line
  // To the line that starts at offset (a value of line_start()).
  bool Seek(int64_t offset, std::string& error);
  // False at the end of the file, or on a read error (error() then says why).
  // The line is seen where it was read: the view holds until the reader is
  // used again. A line whose end is in the bytes read is handed out here,
  // where the caller's loop can take it without a call; the rest reads on.
  bool ReadLine(std::string_view& line) {
    const size_t end = FindLineEnd(pos_);
    if (end == std::string::npos || (buffer_[end] == '\r' && end + 1 == filled_) ||
        interrupt_requested) {
      return ReadLineOn(line);
    }
    line_start_ = offset_ + static_cast<int64_t>(pos_);
    line = std::string_view(buffer_.data() + pos_, std::min(end - pos_, max_line_));
    pos_ = end + 1;
    if (buffer_[end] == '\r' && buffer_[pos_] == '\n') ++pos_;
    return true;
  }
  bool ReadLine(std::string& line);  // the same, copied into line
  // ReadLine called until the line read starts with first: the lines before
  // it are passed over where they lie, without being handed out one by one.
  // passed counts them.
  bool ReadLineStartingWith(char first, std::string_view& line, int& passed);
  // The file offset where the line read last began.
  int64_t line_start() const { return line_start_; }
  // At most this many bytes of a line are kept; the rest of a longer line
  // is passed over, so memory stays bounded whatever the file holds.
  void set_max_line(size_t bytes) { max_line_ = bytes; }
  // Nothing at or past this offset is read: the file is taken to end there,
  // so a file of any size costs at most that much reading.
  void set_end(int64_t offset) { end_ = offset; }
  const std::string& error() const { return error_; }

 private:
  bool Fill();
  // ReadLine where the line's end is not yet read (or an interrupt is asked for).
  bool ReadLineOn(std::string_view& line);
  // The first CR or LF at or after from; npos if none.
  size_t FindLineEnd(size_t from) const {
    const char* data = buffer_.data();
#if defined(__SSE2__)
    // Sixteen bytes at a time, into the slack past filled_ where a find is dropped.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (size_t at = from; at < filled_; at += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const auto hits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
      if (hits != 0) {
        const size_t found = at + static_cast<size_t>(std::countr_zero(hits));
        return found < filled_ ? found : std::string::npos;
      }
    }
    return std::string::npos;
#else
    // Eight bytes at a time: a byte is a line end when it equals CR or LF.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    for (size_t at = from; at < filled_; at += 8) {
      uint64_t word;
      std::memcpy(&word, data + at, 8);
      const uint64_t lf = word ^ (kOnes * '\n');
      const uint64_t cr = word ^ (kOnes * '\r');
      const uint64_t hits = ((lf - kOnes) & ~lf & kHighs) | ((cr - kOnes) & ~cr & kHighs);
      if (hits != 0) {
        // The lowest flagged byte is a true match (later flags may be false).
        const size_t found = at + static_cast<size_t>(LowestByte(hits));
        return found < filled_ ? found : std::string::npos;
      }
    }
    return std::string::npos;
#endif
  }
  // The index of the lowest byte whose high bit is set in flags.
  static int LowestByte(uint64_t flags) {
    if constexpr (std::endian::native == std::endian::little) {
      return std::countr_zero(flags) / 8;
    } else {
      for (int byte = 0;; ++byte) {
        if ((flags >> (56 - 8 * byte) & 0x80) != 0) return byte;
      }
    }
  }
  int fd_ = -1;
  // Bytes read are buffer_[pos_, filled_); a few bytes more past filled_
  // are always there to be looked at, so a search need not stop short of it.
  std::string buffer_;
  size_t pos_ = 0;
  size_t filled_ = 0;
  // The file offset of buffer_[i] is offset_ + i. Of a line longer than
  // max_line_, the bytes past its kept start are dropped from the buffer and
  // counted into offset_, so this holds for every byte after them.
  int64_t offset_ = 0;
  int64_t line_start_ = 0;
  size_t max_line_ = SIZE_MAX;
  int64_t end_ = -1;  // -1: the file's own end
  bool ended_ = false;
  std::string error_;
};

// What is at the name a text file is to be written at: nothing or a regular
// file (kind says which); false, with the reason, for a symlink, which is
// never followed, or anything else that is no regular file.
bool KindOfNameToWrite(const std::string& host_path, PathKind& kind, std::string& error);
// Opens the regular file at host_path for writing, never through a symlink,
// creating it where it is not there and emptying it where it holds bytes;
// -1 with the reason.
int OpenEmptied(const std::string& host_path, std::string& error);

// A text file written line by line, each line ended by CR LF. Creating it
// empties an existing file of that name.
class TextWriter {
 public:
  TextWriter() = default;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // Called once the name is known to be no symlink and before anything
  // changes: existed tells whether a regular file is there to be emptied,
  // so its contents can be kept first. Returning false stops the create.
  using BeforeCreate =
      std::function<bool(const std::string& host_path, bool existed, std::string& error)>;
  // Creates or empties the file of exactly this name, never through a
  // symlink: a symlink (or anything but a regular file) by that name is a failure.
  bool Create(std::string_view dos_name, std::string& error, const BeforeCreate& before = nullptr);
  // The same for a host path, taken as it is.
  bool CreateAt(const std::string& host_path, std::string& error,
                const BeforeCreate& before = nullptr);
  bool WriteLine(std::string_view line, std::string& error);
  bool Close(std::string& error);  // writes what is buffered
  bool Sync(std::string& error);   // writes what is buffered and syncs it to the disk
  bool is_open() const { return fd_ >= 0; }

 private:
  bool Flush(std::string& error);
  int fd_ = -1;
  std::string buffer_;
};

// The program's arguments in UTF-8, the text of every name it handles: as
// the system gives them on POSIX; on Windows, whose argv is in the ANSI code
// page, from the wide-character command line.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// A local date, with the time of day where it was read from the clock.
struct Date {
  int day = 0;
  int month = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};
Date Today();

}  // namespace rw
