#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/host_file.h"
#include "host/interrupt.h"
#include "host/write_hook.h"

namespace rw {
namespace {

std::string Reason() { return std::strerror(errno); }

std::string DriveVariable(char letter) {
  return std::string("RWGEDCOM_DRIVE_") +
         static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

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

std::optional<std::string> HostPath(std::string_view dos_name, const EnvLookup& env) {
  std::string path;
  std::string_view rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const char* dir = env(DriveVariable(rest[0]));
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    path = dir;
    rest.remove_prefix(2);
    if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
    if (!rest.empty() && path.back() != '/') path += '/';
  }
  for (char c : rest) path += (c == '\\') ? '/' : c;
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> HostPath(std::string_view dos_name) {
  return HostPath(dos_name, [](const std::string& name) { return std::getenv(name.c_str()); });
}

std::optional<std::string> FindExisting(const std::string& host_path) {
  struct stat st;
  if (lstat(host_path.c_str(), &st) == 0) return host_path;
  size_t slash = host_path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  if (base.empty()) return std::nullopt;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (struct dirent* entry = readdir(d)) {
    if (SameIgnoringCase(entry->d_name, base)) {
      found = (slash == std::string::npos ? std::string() : dir) + entry->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

bool DosFileExists(std::string_view dos_name) {
  std::optional<std::string> path = HostPath(dos_name);
  return path && FindExisting(*path).has_value();
}

namespace {

// The size of an open file.
bool SizeOf(int fd, int64_t& size, std::string& error) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = Reason();
    return false;
  }
  size = st.st_size;
  return true;
}

}  // namespace

// --- RandomFile ---

RandomFile::~RandomFile() { Close(); }

void RandomFile::Close() {
  if (fd_ >= 0) close(fd_);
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
    fd_ = OpenRegularFile(*existing, O_RDWR, error);
    if (fd_ < 0 && read_only_ok && !IsWritable(*existing)) {
      fd_ = OpenRegularFile(*existing, O_RDONLY, error);
    }
  } else {
    fd_ = OpenRegularFile(host_path, O_RDWR | O_CREAT, error);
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
  fd_ = OpenRegularFile(*existing, writable ? O_RDWR : O_RDONLY, error);
  return fd_ >= 0;
}

bool RandomFile::Size(int64_t& size, std::string& error) const { return SizeOf(fd_, size, error); }

bool RandomFile::ReadAt(int64_t offset, char* data, size_t n, size_t& got,
                        std::string& error) const {
  return ReadFromFile(fd_, offset, data, n, got, error);
}

bool RandomFile::WriteAt(int64_t offset, const char* data, size_t n, std::string& error) {
  return WriteToFile(fd_, data, n, offset, error);
}

bool RandomFile::Sync(std::string& error) {
  if (fsync(fd_) == 0 || errno == EINVAL) return true;
  error = Reason();
  return false;
}

// --- TextReader ---

namespace {

constexpr size_t kChunk = 1 << 16;

}  // namespace

TextReader::~TextReader() { Close(); }

void TextReader::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buffer_.clear();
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
    errno = ENOENT;
    error = Reason();
    return false;
  }
  fd_ = OpenRegularFile(*existing, O_RDONLY, error);
  return fd_ >= 0;
}

bool TextReader::Size(int64_t& size, std::string& error) const { return SizeOf(fd_, size, error); }

bool TextReader::Rewind(std::string& error) {
  if (lseek(fd_, 0, SEEK_SET) < 0) {
    error = Reason();
    return false;
  }
  offset_ = 0;
  pos_ = 0;
  filled_ = 0;
  ended_ = false;
  return true;
}

size_t TextReader::FindLineEnd(size_t from) const {
  // Eight bytes at a time: a byte is a line end when it equals CR or LF.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  auto zero_bytes = [](uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  const char* data = buffer_.data();
  size_t at = from;
  for (; at + 8 <= filled_; at += 8) {
    uint64_t word;
    std::memcpy(&word, data + at, 8);
    uint64_t hits = zero_bytes(word ^ (kOnes * '\n')) | zero_bytes(word ^ (kOnes * '\r'));
    if (hits != 0) {
      // The lowest flagged byte is a true match (later flags may be false).
      if constexpr (std::endian::native == std::endian::little) {
        return at + static_cast<size_t>(std::countr_zero(hits)) / 8;
      }
      break;
    }
  }
  for (; at < filled_; ++at) {
    if (data[at] == '\n' || data[at] == '\r') return at;
  }
  return std::string::npos;
}

bool TextReader::Fill() {
  if (ended_ || fd_ < 0) return false;
  // Keep the part of a line read so far at the front; grow only for long lines.
  std::memmove(buffer_.data(), buffer_.data() + pos_, filled_ - pos_);
  offset_ += static_cast<int64_t>(pos_);
  filled_ -= pos_;
  pos_ = 0;
  if (buffer_.size() - filled_ < kChunk) buffer_.resize(filled_ + kChunk);
  size_t want = buffer_.size() - filled_;
  if (end_ >= 0) {
    // Nothing is read past the end set: the file is taken to stop there.
    int64_t left = end_ - offset_ - static_cast<int64_t>(filled_);
    if (left <= 0) {
      ended_ = true;
      return false;
    }
    want = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(want)));
  }
  for (;;) {
    ssize_t n = read(fd_, buffer_.data() + filled_, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = Reason();
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    filled_ += static_cast<size_t>(n);
    return true;
  }
}

void TextReader::Take(std::string& line, size_t from, size_t to) const {
  size_t room = max_line_ > line.size() ? max_line_ - line.size() : 0;
  line.append(buffer_.data() + from, std::min(to - from, room));
}

bool TextReader::ReadLine(std::string& line) {
  CheckInterrupt();
  line_start_ = offset_ + static_cast<int64_t>(pos_);
  line.clear();
  bool partial = false;  // a long line's first part is already in line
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
      Take(line, pos_, end);
      pos_ = end + 1;
      if (buffer_[end] == '\r' && pos_ < filled_ && buffer_[pos_] == '\n') ++pos_;
      return true;
    }
    if (filled_ - pos_ > max_line_) {
      // Longer than any line is kept: what fits is taken, the rest is passed over.
      Take(line, pos_, filled_);
      pos_ = filled_;
      partial = true;
    }
    size_t seen = filled_ - pos_;
    if (!Fill()) {
      if (pos_ >= filled_ && !partial) return false;
      Take(line, pos_, filled_);  // a last line without a line end
      pos_ = filled_;
      return true;
    }
    scan = pos_ + seen;
  }
}

bool TextReader::Seek(int64_t offset, std::string& error) {
  if (lseek(fd_, offset, SEEK_SET) < 0) {
    error = Reason();
    return false;
  }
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

bool TextWriter::CreateAt(const std::string& host_path, std::string& error,
                          const BeforeCreate& before) {
  Close(error);
  PathKind kind = KindOfPath(host_path);
  if (kind == PathKind::kSymlink) {
    error = "it is a symbolic link - it is not followed";
    return false;
  }
  struct stat st;
  if (kind != PathKind::kAbsent && kind != PathKind::kRegular &&
      lstat(host_path.c_str(), &st) == 0) {
    error = NotRegularReason(st.st_mode);
    return false;
  }
  if (before && !before(host_path, kind == PathKind::kRegular, error)) return false;
  fd_ = OpenRegularFile(host_path, O_WRONLY | O_CREAT | O_NOFOLLOW, error);
  if (fd_ < 0) return false;
  int64_t size = 0;
  bool ok = SizeOf(fd_, size, error);
  // Emptying is a change of the file's bytes, counted as one write.
  if (ok && size > 0) ok = TruncateToSize(fd_, 0, error);
  if (!ok) {
    close(fd_);
    fd_ = -1;
  }
  return ok;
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
  if (!Flush(error)) return false;
  if (fsync(fd_) == 0 || errno == EINVAL) return true;
  error = Reason();
  return false;
}

bool TextWriter::Close(std::string& error) {
  if (fd_ < 0) return true;
  bool ok = Flush(error);
  if (close(fd_) != 0 && ok) {
    error = Reason();
    ok = false;
  }
  fd_ = -1;
  buffer_.clear();
  return ok;
}

Date Today() {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
              local.tm_hour, local.tm_min,     local.tm_sec};
}

}  // namespace rw
