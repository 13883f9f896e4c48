// The files of a Windows host through the wide-character Win32 API: names
// in UTF-8 turned into wide characters, positioned reads and writes by the
// offsets of an OVERLAPPED, FlushFileBuffers for every sync, MoveFileExW for
// a replacement, and a reparse point (a symbolic link, a junction) at a name
// refused where the POSIX build refuses a symlink. The identity of a file is
// its volume's serial number and its file index.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <optional>
#include <vector>

#include "host/files.h"
#include "host/host_file.h"
#include "host/native_file.h"
#include "host/win32.h"

namespace rw {
namespace win32 {

// Each conversion runs twice, first with no buffer to learn the length and then into a string of
// that length. As the input length is given, n counts no terminating null. Empty input returns
// early because the API rejects a length of 0.
std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) {
    // Not UTF-8: each byte as the ANSI code page has it.
    n = MultiByteToWideChar(CP_ACP, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
  }
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// Sized by a first call, like Wide. If that call fails, n is 0 and the result is an empty string.
std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(n, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Wide(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  // A path that has the prefix already must not get a second one.
  if (wide.starts_with(L"\\\\?\\")) return wide;
  // Room for a file name of 12 characters in a directory of the old limit.
  constexpr size_t kOldLimit = MAX_PATH - 12;
  // The limit is 260 - 12 = 248. Both the UTF-16 length and the byte length must be below it, so a
  // name with many non-ASCII letters may take the longer way although its wide form is short.
  if (wide.size() < kOldLimit && path.size() < kOldLimit) return wide;
  // The prefix works only with a full path, hence the expansion. This call returns the length with
  // the terminating null and the second one without it, so the resize drops the null.
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return wide;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(n);
  if (full.size() < kOldLimit) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

// Common codes get the wording strerror has on POSIX systems, so messages read alike on both
// hosts. Several codes may share one text, so callers that must tell them apart compare the code,
// not the string.
std::string Reason(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return "No such file or directory";
    case ERROR_ACCESS_DENIED: return "Permission denied";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return "File exists";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return "No space left on device";
    case ERROR_WRITE_PROTECT: return "Read-only file system";
    case ERROR_DIRECTORY: return "Not a directory";
    case ERROR_FILENAME_EXCED_RANGE: return "File name too long";
    case ERROR_LOCK_VIOLATION: return "Resource temporarily unavailable";
    case ERROR_SHARING_VIOLATION: return "it is in use by another program";
    case ERROR_TOO_MANY_OPEN_FILES: return "Too many open files";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "Cannot allocate memory";
    case ERROR_DIR_NOT_EMPTY: return "Directory not empty";
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return "Input/output error";
    default: break;
  }
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the pointer
  // argument, hence the cast; LocalFree must release it. IGNORE_INSERTS leaves placeholders such
  // as %1 alone, as there are no arguments to fill them.
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = n > 0 ? Utf8(std::wstring_view(text, n)) : std::string();
  if (text != nullptr) LocalFree(text);
  // System messages tend to end in a full stop and a line break, which would spoil a reason set
  // within a longer line.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "system error " + std::to_string(code) : reason;
}

// Must come straight after the failing call, before another Win32 call can replace the thread's
// last error.
std::string LastReason() { return Reason(GetLastError()); }

// The handle still belongs to the descriptor: it must not be passed to CloseHandle, and it is void
// once the descriptor is closed.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace win32

using win32::HandleOf;
using win32::LastReason;
using win32::WidePath;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes are those of the name itself: for a symbolic link or junction they describe the
// link, not its target.
DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(WidePath(path).c_str()); }

// A handle that only asks about what the path names (a directory too).
HANDLE OpenToAsk(const std::string& path) {
  // BACKUP_SEMANTICS is what lets CreateFileW open a directory. Without OPEN_REPARSE_POINT a link
  // is followed, so the handle is that of the target. The caller closes it.
  return CreateFileW(WidePath(path.empty() ? std::string(".") : path).c_str(), FILE_READ_ATTRIBUTES,
                     kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Splits the offset into two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1. For a
// negative offset the result has no meaning, and ReadOnce and WriteOnce pass a null pointer in its
// place.
OVERLAPPED At(int64_t offset) {
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset) & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
  return at;
}

// One call moves at most this much.
constexpr size_t kMostAtOnce = size_t{1} << 30;

// Whether a new file can be made in the directory, found by making one.
bool CanCreateIn(const std::string& dir, std::string& error) {
  std::string probe = (dir.empty() ? std::string(".") : dir) + "/rwgedcom-" +
                      std::to_string(GetCurrentProcessId()) + ".probe";
  // CREATE_NEW never opens a file that is there already, and DELETE_ON_CLOSE removes the probe
  // when its handle is closed below, or by the system if the process ends first.
  HANDLE h = CreateFileW(WidePath(probe).c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (code == ERROR_FILE_EXISTS) return true;  // a probe of this process is there: made
    error = win32::Reason(code);
    return false;
  }
  CloseHandle(h);
  return true;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
  DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kAbsent;
  // Tested before the directory attribute, because a junction or a link to a directory carries
  // both.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return PathKind::kSymlink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::kDirectory;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::kOther;
  return PathKind::kRegular;
}

bool IsDirectory(const std::string& path) {
  DWORD attributes = AttributesOf(path.empty() ? std::string(".") : path);
  // A junction or directory link has the directory attribute itself, so it counts as a directory
  // here although KindOfPath calls it a symlink.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string AbsolutePath(const std::string& path) {
  std::wstring wide = WidePath(path.empty() ? std::string(".") : path);
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(n);
  if (full.starts_with(L"\\\\?\\") && !full.starts_with(L"\\\\?\\UNC\\")) full.erase(0, 4);
  std::string absolute = win32::Utf8(full);
  std::replace(absolute.begin(), absolute.end(), '\\', '/');
  // "C:/GEN/" and "C:/GEN" are one directory; a root keeps its separator.
  if (absolute.size() > 3 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

bool IsWritable(const std::string& path) {
  const std::string name = path.empty() ? std::string(".") : path;
  DWORD attributes = AttributesOf(name);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  std::string ignored;
  // For a directory the read-only attribute does not tell whether files can be made in it, so a
  // probe file is tried instead.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return CanCreateIn(name, ignored);
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return false;
  // The attribute says nothing of access rights, so the file is opened for writing. OPEN_EXISTING
  // neither creates nor empties it.
  HANDLE h = CreateFileW(WidePath(name).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

bool CanChangeFile(const std::string& path, bool follow_symlink, std::string& error) {
  DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD code = GetLastError();
    // A missing directory on the way counts as absent too, not just a missing file.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
    error = path + ": " + win32::Reason(code);
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !follow_symlink) {
    error = path + ": it is a symbolic link - it is not followed";
    return false;
  }
  std::string reason;
  // A trial open without kOpenCreate, so it makes nothing and leaves the contents alone. It leaves
  // out kOpenNoFollow because a link gets this far only with follow_symlink. Directories and
  // devices are refused by OpenRegularFile itself.
  int fd = OpenRegularFile(path, kOpenReadWrite, reason);
  if (fd < 0) {
    error = path + ": " + reason;
    return false;
  }
  CloseOpenFile(fd);
  return true;
}

bool CanChangeDirectory(const std::string& dir, std::string& error) {
  const std::string path = dir.empty() ? "." : dir;
  std::string reason;
  if (CanCreateIn(path, reason)) return true;
  error = path + ": " + reason;
  return false;
}

std::string NotRegularReasonAt(const std::string& path) {
  DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return "";
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return "it is a symbolic link, not a regular file";
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "it is a directory";
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return "it is a device, not a regular file";
  return "";
}

// Opens a handle, checks what it is, and wraps it in a C runtime descriptor, so the callers handle
// an int as on POSIX. Each refusal after the open falls through to the one CloseHandle at the end.
int OpenRegularFile(const std::string& path, unsigned flags, std::string& error) {
  const bool no_follow = (flags & kOpenNoFollow) != 0;
  DWORD access = ((flags & kOpenRead) != 0 ? GENERIC_READ : 0) |
                 ((flags & kOpenWrite) != 0 ? GENERIC_WRITE : 0);
  // kOpenExclusive counts only together with kOpenCreate. OPEN_ALWAYS creates a missing file but
  // keeps the contents of one that is there, so emptying it is up to the caller.
  DWORD disposition = (flags & kOpenCreate) == 0      ? OPEN_EXISTING
                      : (flags & kOpenExclusive) != 0 ? CREATE_NEW
                                                      : OPEN_ALWAYS;
  // Others may read, write, rename and remove the file while it is open,
  // as on POSIX; a reparse point at the name is opened itself, not followed.
  HANDLE h =
      CreateFileW(WidePath(path).c_str(), access, kShareAll, nullptr, disposition,
                  FILE_ATTRIBUTE_NORMAL | (no_follow ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Saved before KindOfPath, whose own calls may replace the last error.
    DWORD code = GetLastError();
    PathKind kind = KindOfPath(path);
    // Without BACKUP_SEMANTICS, opening a directory fails with "access denied"; looking at the
    // name gives the truer reason.
    if (kind == PathKind::kDirectory) {
      error = "it is a directory";
    } else if (kind == PathKind::kSymlink && no_follow) {
      error = "it is a symbolic link - it is not followed";
    } else {
      error = win32::Reason(code);
    }
    return -1;
  }
  DWORD type = GetFileType(h);
  BY_HANDLE_FILE_INFORMATION info = {};
  // A reserved device name or a pipe can open without an error, so the handle's type is checked
  // before anything is asked of it as a file.
  if (type != FILE_TYPE_DISK) {
    error = type == FILE_TYPE_PIPE ? "it is a FIFO, not a regular file"
                                   : "it is a device, not a regular file";
  } else if (GetFileInformationByHandle(h, &info) &&
             (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && no_follow) {
    error = "it is a symbolic link - it is not followed";
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = "it is a directory";
  } else {
    // On success the descriptor owns the handle, and closing the descriptor closes both, so this
    // path must not reach CloseHandle. On failure the handle is still ours and is closed below.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h),
                             _O_BINARY | ((flags & kOpenWrite) == 0 ? _O_RDONLY : 0));
    if (fd >= 0) return fd;
    error = "Too many open files";
  }
  CloseHandle(h);
  return -1;
}

FileIdentity IdentityOf(const std::string& path) {
  HANDLE h = OpenToAsk(path);
  if (h == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info = {};
  bool known = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!known) return {};
  // The index comes in two halves: high 1 and low 2 make 0x100000002. The volume's serial number
  // takes the place of the device, as an index is unique only within its volume.
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool SameFile(const std::string& a, const std::string& b) {
  FileIdentity ia = IdentityOf(a);
  // Without the known() test two missing files would compare equal, both being all zero.
  return ia.known() && ia == IdentityOf(b);
}

int64_t SizeOfPath(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!GetFileAttributesExW(WidePath(path.empty() ? std::string(".") : path).c_str(),
                            GetFileExInfoStandard, &data)) {
    return -1;
  }
  return static_cast<int64_t>((static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
                              data.nFileSizeLow);
}

// Windows has no sync of a directory's entries nor, without the rights of
// an administrator, of a whole volume: each file a run writes is synced by
// itself (CloseWrittenFile), and a replacement is written through.
bool SyncFileSystemOf(const std::string& /*dir*/, std::string& /*error*/) { return true; }
bool SyncDirectory(const std::string& /*dir*/, std::string& /*error*/) { return true; }

bool ListDirectory(const std::string& dir, std::vector<std::string>& names, std::string& error) {
  names.clear();
  std::wstring pattern = WidePath(dir.empty() ? std::string(".") : dir);
  // "C:\GEN" becomes "C:\GEN\*", while "C:\" already ends in a separator and becomes "C:\*".
  // Without the star the search would find the directory itself, not its entries.
  if (!pattern.ends_with(L'\\')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  HANDLE listing = FindFirstFileW(pattern.c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) {
    DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND) return true;  // no entries at all
    error = dir + ": " + win32::Reason(code);
    return false;
  }
  // FindFirstFileW has already filled in the first entry, so the body runs before the next one is
  // asked for.
  do {
    std::string name = win32::Utf8(entry.cFileName);
    if (name != "." && name != "..") names.push_back(std::move(name));
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return true;
}

bool CreateTemporaryFile(HostFile& file, std::string& error) {
  wchar_t dir[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, dir);
  // A result above MAX_PATH is the size that would be needed, with nothing usable in dir; then, as
  // on failure (0), the current directory is used.
  std::string base = n > 0 && n <= MAX_PATH ? win32::Utf8(std::wstring_view(dir, n)) : ".\\";
  // Lives across calls, so one process does not try the same name twice, while the process id
  // keeps names of different processes apart.
  static unsigned counter = 0;
  for (int attempt = 0;; ++attempt) {
    std::string name = base + "rwgedcom-" + std::to_string(GetCurrentProcessId()) + "-" +
                       std::to_string(counter++) + ".tmp";
    // kCreateNew fails on a name that is taken, so a file left by an earlier process with the same
    // id is never reused.
    if (file.Open(name, HostFile::Mode::kCreateNew, error)) return true;
    // If nothing stands at the name, the failure was no clash and another name would not help.
    // Clashes are retried up to 100 names, attempts 0 to 99.
    if (KindOfPath(name) == PathKind::kAbsent || attempt == 99) return false;
  }
}

bool RemoveFile(const std::string& path, std::string& error) {
  if (DeleteFileW(WidePath(path).c_str())) return true;
  DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
  error = path + ": " + win32::Reason(code);
  return false;
}

// A new file on Windows takes the permissions of its folder; there are no
// mode bits to give it.
bool HostFile::SetMode(unsigned /*mode*/, std::string& /*error*/) { return true; }

// --- the calls on open files ---

size_t RootLength(std::string_view path) {
  // "C:/GEN" gives 3, "C:GEN" gives 2 (relative to the drive's current directory), "/GEN" gives 1
  // and "GEN" gives 0. DirectoryOf and FileNameOf rely on this to keep the drive out of a file
  // name.
  if (path.size() >= 2 && path[1] == ':' &&
      std::iswalpha(static_cast<wint_t>(static_cast<unsigned char>(path[0])))) {
    return path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2;
  }
  return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
}

bool ReadOnce(int fd, int64_t offset, char* data, size_t n, size_t& got, std::string& error) {
  DWORD done = 0;
  OVERLAPPED at = At(offset);
  // The count is a DWORD, so n is capped first: 4 GiB would otherwise be cut to 0. A larger read
  // comes back short, and the caller asks again. Unlike pread, a read with an OVERLAPPED also
  // moves the file position of such a handle.
  if (!ReadFile(HandleOf(fd), data, static_cast<DWORD>(std::min(n, kMostAtOnce)), &done,
                offset < 0 ? nullptr : &at)) {
    DWORD code = GetLastError();
    // A positioned read at or past the end fails with HANDLE_EOF, and a pipe whose writer has gone
    // with BROKEN_PIPE. Both become a success with 0 bytes, which callers take as the end.
    if (code != ERROR_HANDLE_EOF && code != ERROR_BROKEN_PIPE) {
      error = win32::Reason(code);
      return false;
    }
    done = 0;
  }
  got = done;
  return true;
}

bool WriteOnce(int fd, int64_t offset, const char* data, size_t n, size_t& done,
               std::string& error) {
  DWORD written = 0;
  OVERLAPPED at = At(offset);
  // Capped like a read, so done may be less than n and the caller has to go on with the rest. This
  // too moves the file position, even when an offset is given.
  if (!WriteFile(HandleOf(fd), data, static_cast<DWORD>(std::min(n, kMostAtOnce)), &written,
                 offset < 0 ? nullptr : &at)) {
    error = LastReason();
    return false;
  }
  done = written;
  return true;
}

bool SizeOfOpenFile(int fd, int64_t& size, std::string& error) {
  LARGE_INTEGER value;
  if (!GetFileSizeEx(HandleOf(fd), &value)) {
    error = LastReason();
    return false;
  }
  size = value.QuadPart;
  return true;
}

bool PositionOfOpenFile(int fd, int64_t& offset, std::string& error) {
  LARGE_INTEGER zero = {};
  LARGE_INTEGER at = {};
  // Moving by 0 from the current position only reports it.
  if (!SetFilePointerEx(HandleOf(fd), zero, &at, FILE_CURRENT)) {
    error = LastReason();
    return false;
  }
  offset = at.QuadPart;
  return true;
}

bool SeekOpenFile(int fd, int64_t offset, std::string& error) {
  LARGE_INTEGER to;
  to.QuadPart = offset;
  if (SetFilePointerEx(HandleOf(fd), to, nullptr, FILE_BEGIN)) return true;
  error = LastReason();
  return false;
}

bool CutOpenFile(int fd, int64_t size, std::string& error) {
  FILE_END_OF_FILE_INFO end = {};
  end.EndOfFile.QuadPart = size;
  // Sets the size without touching the file position, as ftruncate does. A size beyond the end
  // makes the file longer.
  if (SetFileInformationByHandle(HandleOf(fd), FileEndOfFileInfo, &end, sizeof end)) return true;
  // Where that call is missing: the end set at the file's position, which
  // is put back after.
  int64_t was = 0;
  if (!PositionOfOpenFile(fd, was, error) || !SeekOpenFile(fd, size, error)) return false;
  bool cut = SetEndOfFile(HandleOf(fd)) != 0;
  if (!cut) error = LastReason();
  std::string ignored;
  // Put back even when the cut failed. Its own error goes into ignored, so the reason already in
  // error is not overwritten.
  SeekOpenFile(fd, was, ignored);
  return cut;
}

bool SyncOpenFile(int fd, std::string& error) {
  if (FlushFileBuffers(HandleOf(fd))) return true;
  DWORD code = GetLastError();
  // A file open only for reading has nothing of this run's to sync.
  if (code == ERROR_ACCESS_DENIED || code == ERROR_INVALID_FUNCTION) return true;
  error = win32::Reason(code);
  return false;
}

// Windows has no call that starts a write-out without waiting for it: the
// sync does it all.
void StartWritingOut(int /*fd*/, int64_t /*offset*/, size_t /*n*/) {}

void CloseOpenFile(int fd) { _close(fd); }

bool CloseWrittenFile(int fd, std::string& error) {
  // The sync is done here because SyncDirectory and SyncFileSystemOf do nothing on Windows. The
  // descriptor is closed even when the sync fails, so the caller must not use or close it again.
  bool ok = SyncOpenFile(fd, error);
  _close(fd);
  return ok;
}

// There are no mode bits to carry over, so there is no value even for a file that exists.
std::optional<unsigned> PermissionsToKeep(const std::string& /*path*/) { return std::nullopt; }

bool RenameOver(const std::string& from, const std::string& to, std::string& error) {
  // REPLACE_EXISTING lets the move take the place of a file already there, and WRITE_THROUGH holds
  // the return until the move is on the disk. As copying is not allowed by a flag, a move to
  // another volume fails.
  if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DWORD code = GetLastError();
  // Windows refuses to replace a file another program holds open.
  error = code == ERROR_ACCESS_DENIED && KindOfPath(to) == PathKind::kRegular
              ? "Permission denied (another program may hold it open)"
              : win32::Reason(code);
  return false;
}

// The Windows build writes every file on the program's own thread.
bool CanWriteOnOwnThread() { return false; }

void LeaveSignalsToMainThread() {}

int64_t ThisProcess() { return GetCurrentProcessId(); }

bool ProcessRunning(int64_t process) {
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
  // ERROR_INVALID_PARAMETER is what OpenProcess gives for an id no process has. Another failure,
  // such as access denied, means there is a process, so it counts as running.
  if (h == nullptr) return GetLastError() != ERROR_INVALID_PARAMETER;
  // A process that has ended can still be opened while someone holds a handle to it, so opening it
  // proves nothing. Its handle is signalled once it ends; a wait of 0 ms that times out means it
  // still runs.
  bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

}  // namespace rw
