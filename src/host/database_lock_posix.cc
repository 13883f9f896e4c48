#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/database_lock.h"
#include "host/files.h"
#include "host/host_file.h"

namespace rw {

DatabaseLock::~DatabaseLock() { Release(); }

namespace {

// Whether the open lock file is still the one of that name: a run that ends
// removes the file, and a lock taken on a removed file guards nothing.
bool StillNamed(int fd, const std::string& path) {
  struct stat held;
  struct stat named;
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

void DatabaseLock::Release() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

void DatabaseLock::ReleaseAndRemove() {
  // Only a run that may hold the lock alone removes the file; one that
  // cannot at once leaves it for the other run.
  if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd_, path_)) {
    unlink(path_.c_str());
  }
  Release();
}

LockResult DatabaseLock::Acquire(const std::string& dir, LockMode mode, std::string& error) {
  Release();
  std::string path = (dir.empty() ? std::string(".") : dir);
  if (!path.ends_with('/')) path += '/';
  path += kFileName;
  // A lock file copied from DOS media in small letters is the same lock.
  path = FindExisting(path).value_or(path);
  for (int attempt = 0;; ++attempt) {
    std::string reason;
    int fd = OpenRegularFile(path, kOpenReadWrite | kOpenCreate | kOpenNoFollow, reason);
    if (fd < 0) {
      PathKind kind = KindOfPath(path);
      if (kind == PathKind::kAbsent) {
        error = path + ": " + reason;
        return LockResult::kCannotCreate;
      }
      // A lock file already there that may only be read still takes a lock.
      if (kind == PathKind::kRegular) fd = OpenRegularFile(path, kOpenRead | kOpenNoFollow, reason);
      if (fd < 0) {
        error = path + ": " + reason;
        return LockResult::kRefused;
      }
    }
    int operation = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (flock(fd, operation) != 0) {
      if (errno == EINTR) continue;
      int failure = errno;
      close(fd);
      error = path + ": " + std::strerror(failure);
      return failure == EWOULDBLOCK ? LockResult::kBusy : LockResult::kRefused;
    }
    if (StillNamed(fd, path)) {
      fd_ = fd;
      path_ = path;
      return LockResult::kAcquired;
    }
    close(fd);  // removed by the run that held it: take the new one
    if (attempt == 99) {
      error = path + ": keeps being removed";
      return LockResult::kBusy;
    }
  }
}

}  // namespace rw
