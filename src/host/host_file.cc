#include "host/host_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "host/files.h"
#include "host/write_hook.h"

namespace rw {
namespace {

std::string Reason() { return std::strerror(errno); }

bool SyncFd(int fd, std::string& error) {
  while (fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // A directory or special file that cannot be synced is no loss of data.
    if (errno == EINVAL || errno == EROFS) return true;
    error = Reason();
    return false;
  }
  return true;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return PathKind::kAbsent;
  if (S_ISLNK(st.st_mode)) return PathKind::kSymlink;
  if (S_ISREG(st.st_mode)) return PathKind::kRegular;
  if (S_ISDIR(st.st_mode)) return PathKind::kDirectory;
  return PathKind::kOther;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::vector<char> cwd(4096);
  while (getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return path;
    cwd.resize(cwd.size() * 2);
  }
  std::string base = cwd.data();
  if (path.empty() || path == ".") return base;
  std::string_view rest = path;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  return base + (base.ends_with('/') ? "" : "/") + std::string(rest);
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool IsWritable(const std::string& path) {
  return access(path.empty() ? "." : path.c_str(), W_OK) == 0;
}

bool CanChangeFile(const std::string& path, bool follow_symlink, std::string& error) {
  struct stat st;
  if ((follow_symlink ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) {
    if (errno == ENOENT) return true;
    error = path + ": " + Reason();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = path + ": " +
            (S_ISLNK(st.st_mode) ? "it is a symbolic link - it is not followed"
                                 : NotRegularReason(st.st_mode));
    return false;
  }
  if (access(path.c_str(), R_OK | W_OK) == 0) return true;
  error = path + ": " + Reason();
  return false;
}

bool CanChangeDirectory(const std::string& dir, std::string& error) {
  const std::string path = dir.empty() ? "." : dir;
  if (access(path.c_str(), W_OK | X_OK) == 0) return true;
  error = path + ": " + Reason();
  return false;
}

std::string NotRegularReason(unsigned mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISDIR(mode)) return "it is a directory";
  const char* kind = S_ISFIFO(mode)                   ? "a FIFO"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISLNK(mode)                  ? "a symbolic link"
                                                      : "a special file";
  return std::string("it is ") + kind + ", not a regular file";
}

int OpenRegularFile(const std::string& path, int flags, std::string& error) {
  // O_NONBLOCK: a FIFO opens at once (or fails) instead of waiting for the
  // other end; O_NOCTTY: a terminal never becomes the controlling one.
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    int reason = errno;
    struct stat st;
    if (reason == ELOOP && (flags & O_NOFOLLOW) != 0 && KindOfPath(path) == PathKind::kSymlink) {
      error = "it is a symbolic link - it is not followed";
    } else if ((reason == ENXIO || reason == EISDIR) && stat(path.c_str(), &st) == 0 &&
               !S_ISREG(st.st_mode)) {
      error = NotRegularReason(st.st_mode);  // ENXIO: a FIFO for writing with no reader
    } else {
      error = std::strerror(reason);
    }
    return -1;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = Reason();
    close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    error = NotRegularReason(st.st_mode);
    close(fd);
    return -1;
  }
  // Reads and writes of a regular file never block anyway; cleared for clarity.
  int status = fcntl(fd, F_GETFL);
  if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

bool ReadFromFile(int fd, int64_t offset, char* data, size_t n, size_t& got, std::string& error) {
  got = 0;
  while (got < n) {
    ssize_t r = pread(fd, data + got, n - got, offset + static_cast<int64_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      error = Reason();
      return false;
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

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

FileIdentity IdentityOf(const std::string& path) {
  struct stat st;
  if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return {};
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

int64_t SizeOfPath(const std::string& path) {
  struct stat st;
  if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool SyncFileSystemOf(const std::string& dir, std::string& error) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = dir + ": " + std::strerror(errno);
    return false;
  }
#ifdef __linux__
  bool ok = syncfs(fd) == 0;
#else
  sync();
  bool ok = fsync(fd) == 0;
#endif
  if (!ok) error = dir + ": " + std::strerror(errno);
  close(fd);
  return ok;
}

bool SyncDirectory(const std::string& dir, std::string& error) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = dir + ": " + Reason();
    return false;
  }
  bool ok = SyncFd(fd, error);
  close(fd);
  return ok;
}

bool ListDirectory(const std::string& dir, std::vector<std::string>& names, std::string& error) {
  names.clear();
  DIR* listing = opendir(dir.c_str());
  if (!listing) {
    error = dir + ": " + std::strerror(errno);
    return false;
  }
  while (struct dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  closedir(listing);
  return true;
}

bool CreateTemporaryFile(HostFile& file, std::string& error) {
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir && *dir ? dir : "/tmp") + "/rwgedcom-XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  return file.Open(name, HostFile::Mode::kReadWrite, error);
}

bool RemoveFile(const std::string& path, std::string& error) {
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = path + ": " + Reason();
  return false;
}

namespace {

// Reads at most max_bytes of the regular file at path; size is its whole size.
bool ReadRegularFile(const std::string& path, size_t max_bytes, std::string& bytes, bool& more,
                     int64_t& size, std::string& error) {
  bytes.clear();
  more = false;
  size = 0;
  int fd = OpenRegularFile(path, O_RDONLY, error);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = Reason();
    close(fd);
    return false;
  }
  size = st.st_size;
  // Read one byte past the cap to learn whether the file holds more.
  constexpr size_t kChunk = 1 << 16;
  for (;;) {
    size_t want = std::min(kChunk, max_bytes + 1 - bytes.size());
    size_t at = bytes.size();
    bytes.resize(at + want);
    ssize_t n = read(fd, bytes.data() + at, want);
    if (n < 0 && errno == EINTR) {
      bytes.resize(at);
      continue;
    }
    if (n < 0) {
      error = Reason();
      close(fd);
      bytes.clear();
      return false;
    }
    bytes.resize(at + static_cast<size_t>(n));
    if (n == 0) break;
    if (bytes.size() > max_bytes) {
      bytes.resize(max_bytes);
      more = true;
      break;
    }
  }
  close(fd);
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
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool HostFile::Open(const std::string& path, Mode mode, std::string& error) {
  Close();
  int flags = O_NOFOLLOW;
  switch (mode) {
    case Mode::kRead: flags |= O_RDONLY; break;
    case Mode::kReadWrite: flags |= O_RDWR; break;
    case Mode::kCreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
    case Mode::kCreate: flags |= O_RDWR | O_CREAT; break;
    case Mode::kReplace: flags |= O_WRONLY | O_CREAT; break;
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
  struct stat st;
  if (fstat(fd_, &st) != 0) {
    error = path_ + ": " + Reason();
    return false;
  }
  size = st.st_size;
  return true;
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
  if (SyncFd(fd_, error)) return true;
  error = path_ + ": " + error;
  return false;
}

bool HostFile::SetMode(unsigned mode, std::string& error) {
  if (fchmod(fd_, static_cast<mode_t>(mode & 07777)) == 0) return true;
  error = path_ + ": " + Reason();
  return false;
}

}  // namespace rw
