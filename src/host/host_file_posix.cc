/*
 * Implements the path queries and the descriptor calls on POSIX system calls. Queries by path use
 * lstat where a symlink must be seen and stat where it is followed; OpenRegularFile makes its
 * check on the opened descriptor instead. Failures are turned into text from errno straight after
 * the failing call. ReadOnce, WriteOnce and CutOpenFile repeat a call a signal interrupted, so
 * callers don't see EINTR from them.
 */
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "host/files.h"
#include "host/host_file.h"
#include "host/native_file.h"

namespace rw {
namespace {

// Reads errno, so it must come before another library call that could change it.
std::string Reason() { return std::strerror(errno); }

// True also where the file cannot be synced by its nature (EINVAL) or lies on a read-only file
// system (EROFS); other failures are reported.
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

// Takes st_mode from stat, lstat or fstat. The symbolic link case can arise only from lstat, since
// the other two look past the link.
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

int OpenFlagsOf(unsigned flags) {
  // kOpenReadWrite is two bits, so it is compared whole: testing for a nonzero result would take
  // kOpenRead alone for reading and writing.
  int mode = (flags & kOpenReadWrite) == kOpenReadWrite ? O_RDWR
             : (flags & kOpenWrite) != 0                ? O_WRONLY
                                                        : O_RDONLY;
  if ((flags & kOpenCreate) != 0) mode |= O_CREAT;
  if ((flags & kOpenExclusive) != 0) mode |= O_EXCL;
  if ((flags & kOpenNoFollow) != 0) mode |= O_NOFOLLOW;
  return mode;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  struct stat st;
  // Any lstat failure counts as absent, a directory that may not be searched included.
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
  // ERANGE means the buffer is too small, so it doubles from 4096 to 8192 and on. Any other
  // failure gives the path back unchanged, still relative.
  while (getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return path;
    cwd.resize(cwd.size() * 2);
  }
  std::string base = cwd.data();
  // In "/home", both "" and "." give "/home", and "././a" gives "/home/a". A ".." part stays as it
  // is. In the root directory base already ends in "/", so no second one is added.
  if (path.empty() || path == ".") return base;
  std::string_view rest = path;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  return base + (base.ends_with('/') ? "" : "/") + std::string(rest);
}

bool IsWritable(const std::string& path) {
  return access(path.empty() ? "." : path.c_str(), W_OK) == 0;
}

bool CanChangeFile(const std::string& path, bool follow_symlink, std::string& error) {
  struct stat st;
  // With lstat a dangling symlink is found and refused below; with stat it gives ENOENT and counts
  // as an absent file.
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
  // Creating or removing an entry takes both write and search permission on the directory.
  if (access(path.c_str(), W_OK | X_OK) == 0) return true;
  error = path + ": " + Reason();
  return false;
}

std::string NotRegularReasonAt(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? NotRegularReason(st.st_mode) : std::string();
}

int OpenRegularFile(const std::string& path, unsigned open_flags, std::string& error) {
  const int flags = OpenFlagsOf(open_flags);
  // O_NONBLOCK: a FIFO opens at once (or fails) instead of waiting for the
  // other end; O_NOCTTY: a terminal never becomes the controlling one.
  // A file made new by this open (O_EXCL fails where any name stands, a
  // symlink too) is a regular file: it needs no look at what it is.
  const bool made_new = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
  int fd = open(path.c_str(), flags | O_CLOEXEC | (made_new ? 0 : O_NONBLOCK) | O_NOCTTY, 0666);
  if (fd >= 0 && made_new) return fd;
  if (fd < 0) {
    // Saved first, because KindOfPath and stat below may overwrite errno.
    int reason = errno;
    struct stat st;
    // ELOOP also comes from a loop of links in the directories of the path, so the name itself is
    // looked at before it is called a symlink.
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
  // Asked of the descriptor, not of the path: the name could be given to another file between the
  // open and the check.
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

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa;
  struct stat sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  // An inode number is unique only within its device, so both must match.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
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
  // Without syncfs, sync writes out every file system. The fsync after it gives a result to
  // report, as sync itself returns none.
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
  // A new or renamed entry lives in the directory, so syncing the file alone need not make its
  // name durable.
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
  // mkstemp writes the chosen letters over the X's in name, so it needs the string's own buffer,
  // and name holds the real path afterwards.
  int fd = mkstemp(name.data());
  if (fd < 0) {
    error = name + ": " + std::strerror(errno);
    return false;
  }
  // HostFile opens by path, so this descriptor is given up and the file, which now exists, is
  // opened again with kReadWrite.
  close(fd);
  return file.Open(name, HostFile::Mode::kReadWrite, error);
}

bool RemoveFile(const std::string& path, std::string& error) {
  // A missing name is success, so a removal may be repeated.
  if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  error = path + ": " + Reason();
  return false;
}

bool HostFile::SetMode(unsigned mode, std::string& error) {
  // The mask drops the file type bits, so a whole st_mode can be passed: 0100644 becomes 0644.
  if (fchmod(fd_, static_cast<mode_t>(mode & 07777)) == 0) return true;
  error = path_ + ": " + Reason();
  return false;
}

// --- the calls on open files ---

size_t RootLength(std::string_view path) { return path.starts_with('/') ? 1 : 0; }

// A negative offset reads at the descriptor's position and moves it; otherwise pread leaves the
// position alone. got may be less than n, and 0 for a nonzero n means the end of the file. On
// failure got is left unchanged.
bool ReadOnce(int fd, int64_t offset, char* data, size_t n, size_t& got, std::string& error) {
  for (;;) {
    ssize_t r = offset < 0 ? read(fd, data, n) : pread(fd, data, n, offset);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      error = Reason();
      return false;
    }
    got = static_cast<size_t>(r);
    return true;
  }
}

// May write fewer than n bytes and still succeed; done tells how many, and the caller must go on
// from there. A negative offset writes at the descriptor's position.
bool WriteOnce(int fd, int64_t offset, const char* data, size_t n, size_t& done,
               std::string& error) {
  for (;;) {
    ssize_t w = offset < 0 ? write(fd, data, n) : pwrite(fd, data, n, offset);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) {
      error = Reason();
      return false;
    }
    done = static_cast<size_t>(w);
    return true;
  }
}

bool SizeOfOpenFile(int fd, int64_t& size, std::string& error) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = Reason();
    return false;
  }
  size = st.st_size;
  return true;
}

bool PositionOfOpenFile(int fd, int64_t& offset, std::string& error) {
  // A move by 0 from the current position changes nothing and returns where it is.
  offset = static_cast<int64_t>(lseek(fd, 0, SEEK_CUR));
  if (offset >= 0) return true;
  error = Reason();
  return false;
}

bool SeekOpenFile(int fd, int64_t offset, std::string& error) {
  if (lseek(fd, offset, SEEK_SET) >= 0) return true;
  error = Reason();
  return false;
}

bool CutOpenFile(int fd, int64_t size, std::string& error) {
  while (ftruncate(fd, size) != 0) {
    if (errno == EINTR) continue;
    error = Reason();
    return false;
  }
  return true;
}

bool SyncOpenFile(int fd, std::string& error) { return SyncFd(fd, error); }

void StartWritingOut(int fd, int64_t offset, size_t n) {
#ifdef __linux__
  // Only a start: the pages go to the disk while the program goes on, and
  // an error of theirs is told by the sync that waits for them.
  (void)sync_file_range(fd, offset, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
  (void)offset;
  (void)n;
#endif
}

void CloseOpenFile(int fd) { close(fd); }

// Does no sync. The result of close still matters, since some file systems report a failed delayed
// write only there. The descriptor must not be used again after either result.
bool CloseWrittenFile(int fd, std::string& error) {
  if (close(fd) == 0) return true;
  error = Reason();
  return false;
}

std::optional<unsigned> PermissionsToKeep(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  // The value is the whole st_mode, file type bits included.
  return static_cast<unsigned>(st.st_mode);
}

// An existing file at the new name is replaced in one step, so others see either the old file or
// the new one. Both names must be on one file system. The error has no path in it.
bool RenameOver(const std::string& from, const std::string& to, std::string& error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  error = Reason();
  return false;
}

bool CanWriteOnOwnThread() { return true; }

void LeaveSignalsToMainThread() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&signals, signal);
  // The mask is that of the calling thread alone, so this must run on the thread that is to be
  // spared. A signal sent to the process then goes to a thread that has not blocked it.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

int64_t ThisProcess() { return getpid(); }

bool ProcessRunning(int64_t process) {
  // Signal 0 sends nothing and only checks the target. ESRCH means no such process; another error,
  // such as EPERM for another user's process, means that it exists.
  return kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

}  // namespace rw
