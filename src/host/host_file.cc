/*
 * Splits paths, compares names and reads or changes regular files on top of platform calls such as
 * OpenRegularFile, ReadOnce and SizeOfOpenFile. Both whole-file readers end in ReadRegularFile,
 * which holds its descriptor from open to close. HostFile instead keeps one descriptor and its
 * path between calls, so Open must succeed before a read, write or sync. The calls below it give a
 * reason without a path, and HostFile puts the path in front.
 */
#include "host/host_file.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "host/files.h"
#include "host/native_file.h"
#include "host/write_hook.h"

namespace rw {

// The root is never cut into: "/a" gives "/", "/a/b" gives "/a", and "a" gives ".". On Windows
// "C:a" has a root of two characters and no separator, so it gives "C:".
std::string DirectoryOf(const std::string& path) {
  size_t slash = LastSeparator(path);
  size_t root = RootLength(path);
  if (slash == std::string::npos) return root > 0 ? path.substr(0, root) : ".";
  if (slash < root) return path.substr(0, root);
  return path.substr(0, slash);
}

// ReadOnce may return fewer bytes than asked, so the loop goes on until n bytes are there or a
// read returns none, which is the end of the file. A short count in got is therefore a success; on
// failure got holds what was read before it.
bool ReadFromFile(int fd, int64_t offset, char* data, size_t n, size_t& got, std::string& error) {
  got = 0;
  while (got < n) {
    size_t r = 0;
    if (!ReadOnce(fd, offset + static_cast<int64_t>(got), data + got, n - got, r, error)) {
      return false;
    }
    if (r == 0) break;
    got += r;
  }
  return true;
}

std::string FileNameOf(const std::string& path) {
  size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return path.substr(RootLength(path));
  return path.substr(slash + 1);
}

// SameFile is false when either file is missing, so the fallback compares the last parts without
// letter case and then the directories, which must exist. With neither file there yet,
// "x/Data.dt4" and "x/DATA.DT4" still count as one.
bool NamesOneFile(const std::string& a, const std::string& b) {
  if (SameFile(a, b)) return true;
  const std::string name_a = FileNameOf(a);
  const std::string name_b = FileNameOf(b);
  if (name_a.size() != name_b.size() || name_a.empty()) return false;
  for (size_t i = 0; i < name_a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(name_a[i])) !=
        std::tolower(static_cast<unsigned char>(name_b[i]))) {
      return false;
    }
  }
  return SameFile(DirectoryOf(a), DirectoryOf(b));
}

namespace {

// Reads at most max_bytes of the regular file at path; size is its whole size.
bool ReadRegularFile(const std::string& path, size_t max_bytes, std::string& bytes, bool& more,
                     int64_t& size, std::string& error) {
  bytes.clear();
  more = false;
  size = 0;
  int fd = OpenRegularFile(path, kOpenRead, error);
  if (fd < 0) return false;
  if (!SizeOfOpenFile(fd, size, error)) {
    CloseOpenFile(fd);
    return false;
  }
  // Read one byte past the cap to learn whether the file holds more.
  constexpr size_t kChunk = 1 << 16;
  for (;;) {
    // With max_bytes 100 the first pass asks for 101 bytes. If 60 arrive, the next asks for 41;
    // reaching 101 proves there is more, and the extra byte is cut off. Since a pass goes on with
    // at most max_bytes held, the subtraction stays at 1 or above.
    size_t want = std::min(kChunk, max_bytes + 1 - bytes.size());
    size_t at = bytes.size();
    bytes.resize(at + want);
    size_t n = 0;
    // Offset -1 reads from the descriptor's own position, so each pass goes on where the last one
    // ended.
    if (!ReadOnce(fd, -1, bytes.data() + at, want, n, error)) {
      CloseOpenFile(fd);
      bytes.clear();
      return false;
    }
    bytes.resize(at + n);
    if (n == 0) break;
    if (bytes.size() > max_bytes) {
      bytes.resize(max_bytes);
      more = true;
      break;
    }
  }
  CloseOpenFile(fd);
  return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t max_bytes, std::string& bytes, bool& more,
                   std::string& error) {
  int64_t size = 0;
  return ReadRegularFile(path, max_bytes, bytes, more, size, error);
}

ReadStatus ReadExistingFile(const std::string& host_path, size_t max_bytes, std::string& bytes,
                            int64_t& size, std::string& error) {
  bytes.clear();
  size = 0;
  std::optional<std::string> path = FindExisting(host_path);
  if (!path) return ReadStatus::kMissing;
  bool more = false;
  return ReadRegularFile(*path, max_bytes, bytes, more, size, error) ? ReadStatus::kRead
                                                                     : ReadStatus::kFailed;
}

ReadStatus ReadExistingFile(const std::string& host_path, std::string& bytes, std::string& error) {
  int64_t size = 0;
  return ReadExistingFile(host_path, size_t{1} << 30, bytes, size, error);
}

// --- HostFile ---

HostFile::~HostFile() { Close(); }

void HostFile::Close() {
  if (fd_ >= 0) CloseOpenFile(fd_);
  fd_ = -1;
}

bool HostFile::Open(const std::string& path, Mode mode, std::string& error) {
  Close();
  unsigned flags = kOpenNoFollow;
  switch (mode) {
    case Mode::kRead: flags |= kOpenRead; break;
    case Mode::kReadWrite: flags |= kOpenReadWrite; break;
    case Mode::kCreateNew: flags |= kOpenReadWrite | kOpenCreate | kOpenExclusive; break;
    case Mode::kCreate: flags |= kOpenReadWrite | kOpenCreate; break;
    // No flag here empties the file; that is left to the Truncate call below, once the open has
    // shown it to be a regular file.
    case Mode::kReplace: flags |= kOpenWrite | kOpenCreate; break;
  }
  fd_ = OpenRegularFile(path, flags, error);
  if (fd_ < 0) {
    error = path + ": " + error;
    return false;
  }
  path_ = path;
  int64_t size = 0;
  // Emptying an existing file is a change of its bytes: counted like a write.
  if (mode == Mode::kReplace && (!Size(size, error) || (size > 0 && !Truncate(0, error)))) {
    Close();
    return false;
  }
  return true;
}

bool HostFile::Size(int64_t& size, std::string& error) const {
  if (SizeOfOpenFile(fd_, size, error)) return true;
  error = path_ + ": " + error;
  return false;
}

bool HostFile::ReadAt(int64_t offset, char* data, size_t n, size_t& got, std::string& error) const {
  if (ReadFromFile(fd_, offset, data, n, got, error)) return true;
  error = path_ + ": " + error;
  return false;
}

bool HostFile::WriteAt(int64_t offset, const char* data, size_t n, std::string& error) {
  if (WriteToFile(fd_, data, n, offset, error)) return true;
  error = path_ + ": " + error;
  return false;
}

bool HostFile::Truncate(int64_t size, std::string& error) {
  if (TruncateToSize(fd_, size, error)) return true;
  error = path_ + ": " + error;
  return false;
}

bool HostFile::Sync(std::string& error) {
  if (SyncOpenFile(fd_, error)) return true;
  error = path_ + ": " + error;
  return false;
}

}  // namespace rw
