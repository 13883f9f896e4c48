#include "host/database_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  for (int attempt = 0;; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0 && mode == LockMode::kShared) {
      // A lock file already there in a read-only directory still serves a reader.
      fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
      error = path + ": " + std::strerror(errno);
      return LockResult::kCannotCreate;
    }
    int operation = (mode == LockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (flock(fd, operation) != 0) {
      if (errno == EINTR) continue;
      int reason = errno;
      close(fd);
      error = path + ": " + std::strerror(reason);
      return reason == EWOULDBLOCK ? LockResult::kBusy : LockResult::kCannotCreate;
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
