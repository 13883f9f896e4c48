// The lock of a Windows host: LockFileEx on the lock file's first byte,
// exclusive for an import and shared for an export, refused at once where
// another run holds one that conflicts (LOCKFILE_FAIL_IMMEDIATELY). Windows
// releases it when the process ends in any way. The lock file is opened so
// that it can be removed while open, and a reparse point by its name is
// refused, never followed.
#include <io.h>
#include <windows.h>

#include "host/database_lock.h"
#include "host/files.h"
#include "host/host_file.h"
#include "host/native_file.h"
#include "host/win32.h"

namespace rw {

DatabaseLock::~DatabaseLock() { Release(); }

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether the open lock file is still the one of that name: a run that ends
// removes the file, and a lock taken on a removed file guards nothing.
bool StillNamed(HANDLE held, const std::string& path) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(held, &info)) return false;
  FileIdentity identity{info.dwVolumeSerialNumber,
                        (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return KindOfPath(path) == PathKind::kRegular && IdentityOf(path) == identity;
}

bool Lock(HANDLE h, LockMode mode, DWORD& failure) {
  OVERLAPPED first_byte = {};
  DWORD flags =
      LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
  if (LockFileEx(h, flags, 0, 1, 0, &first_byte)) return true;
  failure = GetLastError();
  return false;
}

void Unlock(HANDLE h) {
  OVERLAPPED first_byte = {};
  UnlockFileEx(h, 0, 1, 0, &first_byte);
}

// Opens the lock file, made where missing, for reading and writing, or for
// reading where this user may do no more; the handle, or
// INVALID_HANDLE_VALUE with the reason.
HANDLE OpenLockFile(const std::string& path, DWORD& code) {
  std::wstring wide = win32::WidePath(path);
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr,
                         OPEN_ALWAYS, flags, nullptr);
  if (h != INVALID_HANDLE_VALUE) return h;
  code = GetLastError();
  if (KindOfPath(path) != PathKind::kRegular) return INVALID_HANDLE_VALUE;
  // A lock file already there that may only be read still takes a lock.
  h = CreateFileW(wide.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) code = GetLastError();
  return h;
}

}  // namespace

void DatabaseLock::Release() {
  if (fd_ >= 0) _close(fd_);  // closing the handle drops the lock
  fd_ = -1;
}

void DatabaseLock::ReleaseAndRemove() {
  // Only a run that may hold the lock alone removes the file; one that
  // cannot at once leaves it for the other run.
  if (fd_ >= 0) {
    HANDLE h = win32::HandleOf(fd_);
    Unlock(h);
    DWORD failure = 0;
    if (Lock(h, LockMode::kExclusive, failure) && StillNamed(h, path_)) {
      FILE_DISPOSITION_INFO remove = {};
      remove.DeleteFile = TRUE;
      if (!SetFileInformationByHandle(h, FileDispositionInfo, &remove, sizeof remove)) {
        Release();
        DeleteFileW(win32::WidePath(path_).c_str());
        return;
      }
    }
  }
  Release();
}

LockResult DatabaseLock::Acquire(const std::string& dir, LockMode mode, std::string& error) {
  Release();
  std::string path = (dir.empty() ? std::string(".") : dir);
  if (!IsPathSeparator(path.back())) path += '/';
  path += kFileName;
  for (int attempt = 0;; ++attempt) {
    DWORD code = 0;
    HANDLE h = OpenLockFile(path, code);
    if (h == INVALID_HANDLE_VALUE) {
      PathKind kind = KindOfPath(path);
      if (kind == PathKind::kAbsent) {
        // A lock file being removed by the run that held it cannot be
        // opened for a moment: the new one is taken after.
        if (code == ERROR_ACCESS_DENIED && attempt < 5) {
          Sleep(20);
          continue;
        }
        error = path + ": " + win32::Reason(code);
        return LockResult::kCannotCreate;
      }
      std::string reason = NotRegularReasonAt(path);
      if (kind == PathKind::kSymlink) reason = "it is a symbolic link - it is not followed";
      error = path + ": " + (reason.empty() ? win32::Reason(code) : reason);
      return LockResult::kRefused;
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    std::string refused;
    if (GetFileType(h) != FILE_TYPE_DISK) {
      refused = "it is a device, not a regular file";
    } else if (GetFileInformationByHandle(h, &info) &&
               (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      refused = "it is a symbolic link - it is not followed";
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      refused = "it is a directory";
    }
    if (!refused.empty()) {
      CloseHandle(h);
      error = path + ": " + refused;
      return LockResult::kRefused;
    }
    DWORD failure = 0;
    if (!Lock(h, mode, failure)) {
      CloseHandle(h);
      error = path + ": " + win32::Reason(failure);
      return failure == ERROR_LOCK_VIOLATION || failure == ERROR_IO_PENDING ? LockResult::kBusy
                                                                            : LockResult::kRefused;
    }
    if (StillNamed(h, path)) {
      fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), 0);
      if (fd_ < 0) {
        CloseHandle(h);
        error = path + ": Too many open files";
        return LockResult::kRefused;
      }
      path_ = path;
      return LockResult::kAcquired;
    }
    CloseHandle(h);  // removed by the run that held it: take the new one
    if (attempt == 99) {
      error = path + ": keeps being removed";
      return LockResult::kBusy;
    }
  }
}

}  // namespace rw
