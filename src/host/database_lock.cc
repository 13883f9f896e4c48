#include "host/database_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rw {

DatabaseLock::~DatabaseLock() { Release(); }

void DatabaseLock::Release() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor drops the lock
  fd_ = -1;
}

LockResult DatabaseLock::Acquire(const std::string& dir, LockMode mode, std::string& error) {
  Release();
  std::string path = (dir.empty() ? std::string(".") : dir);
  if (!path.ends_with('/')) path += '/';
  path += kFileName;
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
  fd_ = fd;
  return LockResult::kAcquired;
}

}  // namespace rw
