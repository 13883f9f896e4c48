#include "host/files.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/host_file.h"
#include "host/interrupt.h"
#include "host/native_file.h"
#include "host/write_hook.h"

namespace rw {

std::string DriveVariable(char letter) {
  return std::string("RWGEDCOM_DRIVE_") +
         static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

std::string NoHostPathReason(std::string_view dos_name) {
  if (dos_name.size() >= 2 && dos_name[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(dos_name[0]))) {
    return "no directory is set for drive " + std::string(dos_name.substr(0, 2)) + " (" +
           DriveVariable(dos_name[0]) + ")";
  }
  return "empty file name";
}

namespace {

std::optional<std::string> NameError(std::string_view dos_name, std::string& error) {
  error = NoHostPathReason(dos_name);
  return std::nullopt;
}

// The host path of a DOS name; nothing, with the reason in error, when it
// names none. Every open by DOS name starts here.
std::optional<std::string> ResolvedPath(std::string_view dos_name, std::string& error) {
  std::optional<std::string> path = HostPath(dos_name);
  return path ? path : NameError(dos_name, error);
}

}  // namespace

std::optional<std::string> HostPath(std::string_view dos_name) {
  return HostPath(dos_name, EnvironmentValue);
}

bool DosFileExists(std::string_view dos_name) {
  std::optional<std::string> path = HostPath(dos_name);
  return path && FindExisting(*path).has_value();
}

// --- RandomFile ---

RandomFile::~RandomFile() { Close(); }

void RandomFile::Close() {
  if (fd_ >= 0) CloseOpenFile(fd_);
  fd_ = -1;
}

bool RandomFile::Open(std::string_view dos_name, std::string& error, bool read_only_ok) {
  Close();
  std::optional<std::string> path = ResolvedPath(dos_name, error);
  return path && OpenAt(*path, error, read_only_ok);
}

bool RandomFile::OpenAt(const std::string& host_path, std::string& error, bool read_only_ok) {
  Close();
  std::optional<std::string> existing = FindExisting(host_path);
  if (existing) {
    fd_ = OpenRegularFile(*existing, kOpenReadWrite, error);
    if (fd_ < 0 && read_only_ok && !IsWritable(*existing)) {
      fd_ = OpenRegularFile(*existing, kOpenRead, error);
    }
  } else {
    fd_ = OpenRegularFile(host_path, kOpenReadWrite | kOpenCreate, error);
  }
  return fd_ >= 0;
}

bool RandomFile::OpenExistingAt(const std::string& host_path, bool writable, bool& absent,
                                std::string& error) {
  Close();
  absent = false;
  std::optional<std::string> existing = FindExisting(host_path);
  if (!existing) {
    absent = true;
    return true;
  }
  fd_ = OpenRegularFile(*existing, writable ? kOpenReadWrite : kOpenRead, error);
  return fd_ >= 0;
}

bool RandomFile::Size(int64_t& size, std::string& error) const {
  return SizeOfOpenFile(fd_, size, error);
}

bool RandomFile::ReadAt(int64_t offset, char* data, size_t n, size_t& got,
                        std::string& error) const {
  return ReadFromFile(fd_, offset, data, n, got, error);
}

bool RandomFile::WriteAt(int64_t offset, const char* data, size_t n, std::string& error) {
  return WriteToFile(fd_, data, n, offset, error);
}

bool RandomFile::Sync(std::string& error) { return SyncOpenFile(fd_, error); }

void RandomFile::StartWritingOut(int64_t offset, size_t n) { rw::StartWritingOut(fd_, offset, n); }

// --- TextReader ---

namespace {

constexpr size_t kChunk = 1 << 16;
// Readable bytes past the end of what was read, so that the line end search
// takes whole blocks and only drops a find past the end.
constexpr size_t kSlack = 16;

}  // namespace

TextReader::~TextReader() { Close(); }

void TextReader::Close() {
  if (fd_ >= 0) CloseOpenFile(fd_);
  fd_ = -1;
  // The buffer is kept as it is for the next file, so that a reader opened
  // on many small files does not clear a new one for each.
  pos_ = 0;
  offset_ = 0;
  filled_ = 0;
  end_ = -1;
  ended_ = false;
}

bool TextReader::Open(std::string_view dos_name, std::string& error) {
  Close();
  error_.clear();
  std::optional<std::string> path = ResolvedPath(dos_name, error);
  return path && OpenAt(*path, error);
}

bool TextReader::OpenAt(const std::string& host_path, std::string& error) {
  Close();
  error_.clear();
  std::optional<std::string> existing = FindExisting(host_path);
  if (!existing) {
    error = std::strerror(ENOENT);
    return false;
  }
  fd_ = OpenRegularFile(*existing, kOpenRead, error);
  return fd_ >= 0;
}

bool TextReader::Size(int64_t& size, std::string& error) const {
  return SizeOfOpenFile(fd_, size, error);
}

bool TextReader::Rewind(std::string& error) {
  if (!SeekOpenFile(fd_, 0, error)) return false;
  offset_ = 0;
  pos_ = 0;
  filled_ = 0;
  ended_ = false;
  return true;
}

bool TextReader::Fill() {
  if (ended_ || fd_ < 0) return false;
  // Keep the part of a line read so far at the front; grow only for long lines.
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, filled_ - pos_);
    offset_ += static_cast<int64_t>(pos_);
    filled_ -= pos_;
    pos_ = 0;
  }
  if (buffer_.size() < filled_ + kChunk + kSlack) buffer_.resize(filled_ + kChunk + kSlack);
  size_t want = buffer_.size() - kSlack - filled_;
  if (end_ >= 0) {
    // Nothing is read past the end set: the file is taken to stop there.
    int64_t left = end_ - offset_ - static_cast<int64_t>(filled_);
    if (left <= 0) {
      ended_ = true;
      return false;
    }
    want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(want)));
  }
  size_t n = 0;
  if (!ReadOnce(fd_, -1, buffer_.data() + filled_, want, n, error_) || n == 0) {
    ended_ = true;
    return false;
  }
  filled_ += n;
  return true;
}

bool TextReader::ReadLineOn(std::string_view& line) {
  CheckInterrupt();
  line_start_ = offset_ + static_cast<int64_t>(pos_);
  bool cut = false;  // bytes of a long line past the kept ones were dropped
  size_t scan = pos_;
  for (;;) {
    size_t end = FindLineEnd(scan);
    if (end != std::string::npos) {
      if (buffer_[end] == '\r' && end + 1 == filled_ && !ended_) {
        // A CR at the end of what was read: see whether an LF follows.
        scan = end - pos_;
        Fill();
        scan += pos_;
        continue;
      }
      line = std::string_view(buffer_.data() + pos_, std::min(end - pos_, max_line_));
      pos_ = end + 1;
      if (buffer_[end] == '\r' && pos_ < filled_ && buffer_[pos_] == '\n') ++pos_;
      return true;
    }
    if (filled_ - pos_ > max_line_) {
      // Longer than any line is kept: what fits stays, the rest is passed over.
      offset_ += static_cast<int64_t>(filled_ - pos_ - max_line_);
      filled_ = pos_ + max_line_;
      cut = true;
    }
    size_t seen = filled_ - pos_;
    if (!Fill()) {
      if (pos_ >= filled_ && !cut) return false;
      line = std::string_view(buffer_.data() + pos_,
                              filled_ - pos_);  // a last line without a line end
      pos_ = filled_;
      return true;
    }
    scan = pos_ + seen;
  }
}

bool TextReader::ReadLineStartingWith(char first, std::string_view& line, int& passed) {
  for (;;) {
    // As ReadLine would pass each of them: where a line's end is not read
    // yet, or a CR ends the bytes read, ReadLine reads on.
    while (pos_ < filled_ && buffer_[pos_] != first && !interrupt_requested) {
      const size_t end = FindLineEnd(pos_);
      if (end == std::string::npos || (buffer_[end] == '\r' && end + 1 == filled_)) break;
      pos_ = end + 1;
      if (buffer_[end] == '\r' && buffer_[pos_] == '\n') ++pos_;
      ++passed;
    }
    if (!ReadLine(line)) return false;
    if (!line.empty() && line[0] == first) return true;
    ++passed;
  }
}

bool TextReader::ReadLine(std::string& line) {
  std::string_view read;
  if (!ReadLine(read)) {
    line.clear();
    return false;
  }
  line.assign(read);
  return true;
}

bool TextReader::Seek(int64_t offset, std::string& error) {
  if (!SeekOpenFile(fd_, offset, error)) return false;
  offset_ = offset;
  pos_ = 0;
  filled_ = 0;
  ended_ = false;
  return true;
}

// --- TextWriter ---

TextWriter::~TextWriter() {
  std::string ignored;
  Close(ignored);
}

bool TextWriter::Create(std::string_view dos_name, std::string& error, const BeforeCreate& before) {
  Close(error);
  std::optional<std::string> path = ResolvedPath(dos_name, error);
  return path && CreateAt(*path, error, before);
}

bool KindOfNameToWrite(const std::string& host_path, PathKind& kind, std::string& error) {
  kind = KindOfPath(host_path);
  if (kind == PathKind::kSymlink) {
    error = "it is a symbolic link - it is not followed";
    return false;
  }
  if (kind != PathKind::kAbsent && kind != PathKind::kRegular) {
    std::string reason = NotRegularReasonAt(host_path);
    if (!reason.empty()) {
      error = reason;
      return false;
    }
  }
  return true;
}

int OpenEmptied(const std::string& host_path, std::string& error) {
  int fd = OpenRegularFile(host_path, kOpenWrite | kOpenCreate | kOpenNoFollow, error);
  if (fd < 0) return -1;
  int64_t size = 0;
  bool ok = SizeOfOpenFile(fd, size, error);
  // Emptying is a change of the file's bytes, counted as one write.
  if (ok && size > 0) ok = TruncateToSize(fd, 0, error);
  if (ok) return fd;
  CloseOpenFile(fd);
  return -1;
}

bool TextWriter::CreateAt(const std::string& host_path, std::string& error,
                          const BeforeCreate& before) {
  Close(error);
  PathKind kind = PathKind::kAbsent;
  if (!KindOfNameToWrite(host_path, kind, error)) return false;
  if (before && !before(host_path, kind == PathKind::kRegular, error)) return false;
  fd_ = OpenEmptied(host_path, error);
  return fd_ >= 0;
}

bool TextWriter::Flush(std::string& error) {
  if (buffer_.empty()) return true;
  if (!WriteToFile(fd_, buffer_.data(), buffer_.size(), -1, error)) return false;
  buffer_.clear();
  return true;
}

bool TextWriter::WriteLine(std::string_view line, std::string& error) {
  CheckInterrupt();
  buffer_.append(line);
  buffer_.append("\r\n");
  return buffer_.size() < kChunk || Flush(error);
}

bool TextWriter::Sync(std::string& error) {
  if (fd_ < 0) return true;
  return Flush(error) && SyncOpenFile(fd_, error);
}

bool TextWriter::Close(std::string& error) {
  if (fd_ < 0) return true;
  bool ok = Flush(error);
  std::string reason;
  if (!CloseWrittenFile(fd_, reason) && ok) {
    error = reason;
    ok = false;
  }
  fd_ = -1;
  buffer_.clear();
  return ok;
}

}  // namespace rw
