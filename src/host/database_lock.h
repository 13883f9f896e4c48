// One run at a time on a database: a lock on the file RWGEDCOM.LCK in the
// database directory. An import holds it exclusively, an export shared.
// The kernel releases it when the process ends in any way, so a killed run
// never leaves the database locked. A run that ends in order removes the
// lock file when no other run holds it, so the directory is left as it was.
#pragma once

#include <string>

namespace rw {

enum class LockMode { kShared, kExclusive };

enum class LockResult {
  kAcquired,
  kBusy,          // another run holds a lock that conflicts
  kCannotCreate,  // no lock file is there and none can be made (read-only directory)
  kRefused,       // the lock file is no regular file, or cannot be opened at all
};

class DatabaseLock {
 public:
  static constexpr const char* kFileName = "RWGEDCOM.LCK";

  DatabaseLock() = default;
  DatabaseLock(const DatabaseLock&) = delete;
  DatabaseLock& operator=(const DatabaseLock&) = delete;
  ~DatabaseLock();

  // Takes the lock at once or not at all. dir is a host path ("" is the
  // working directory). error holds the lock file's name and the reason when
  // it is not acquired. A lock file this user may only read (another user's
  // run made it) still serves: a lock needs no write permission.
  LockResult Acquire(const std::string& dir, LockMode mode, std::string& error);
  void Release();
  // Release(), and the lock file removed first when no other run holds it.
  void ReleaseAndRemove();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace rw
