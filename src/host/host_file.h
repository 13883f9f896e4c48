// Files named by their host path, as the safe-keeping of a run needs them:
// opened without following a symlink, synced to the disk, cut to a size,
// removed, read whole up to a cap, and compared by identity. No DOS-name
// mapping and no letter-case search here; callers resolve names first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rw {

// What a name is, looked at without following a symlink.
enum class PathKind { kAbsent, kRegular, kSymlink, kDirectory, kOther };
PathKind KindOfPath(const std::string& path);

// Whether the path is a directory, a symlink to one followed.
bool IsDirectory(const std::string& path);

// The path made absolute against the working directory (not resolved further).
std::string AbsolutePath(const std::string& path);
// The directory part of a path ("." when it has none); "/" stays "/".
std::string DirectoryOf(const std::string& path);

// Whether this process may write the file or directory (false when missing).
bool IsWritable(const std::string& path);
// A file a run is about to change: true when it is absent, or a regular
// file this process may read and write (a symlink followed only with
// follow_symlink); else false with the path and the reason in error.
bool CanChangeFile(const std::string& path, bool follow_symlink, std::string& error);
// Whether this process may create and remove files in the directory; false
// with the path and the reason in error when not.
bool CanChangeDirectory(const std::string& dir, std::string& error);

// Why what the path names, looked at without following a symlink, is no
// regular file: "it is a directory", "it is a FIFO, not a regular file",
// ...; empty for a regular file or nothing at all.
std::string NotRegularReasonAt(const std::string& path);

// How OpenRegularFile opens a file: for reading, writing or both; creating
// a missing one; failing where one is there already; never through a
// symlink (on Windows, any reparse point) at the name.
enum OpenFlags : unsigned {
  kOpenRead = 1u << 0,
  kOpenWrite = 1u << 1,
  kOpenReadWrite = kOpenRead | kOpenWrite,
  kOpenCreate = 1u << 2,
  kOpenExclusive = 1u << 3,
  kOpenNoFollow = 1u << 4,
};

// Opens a regular file (made with permissions 0666 less the umask where
// created) and returns its descriptor. A FIFO or device by that name is
// opened without blocking and refused, so no open waits for a writer or
// starts a device. -1 with the reason in error (no path in it) when it
// cannot be opened or is no regular file; with kOpenNoFollow a symlink is
// refused as one.
int OpenRegularFile(const std::string& path, unsigned flags, std::string& error);

// Reads up to n bytes of the open file at offset, going on after an
// interrupted call; got tells how many were there. False with the reason
// (no path in it) on a failure.
bool ReadFromFile(int fd, int64_t offset, char* data, size_t n, size_t& got, std::string& error);

// Whether both names are one file (same device and inode, symlinks followed).
// False when either is missing.
bool SameFile(const std::string& a, const std::string& b);
// Whether both names lead to one file whether or not it exists yet, as a
// DOS program would see them: one file by SameFile, or names that differ
// only in letter case in one directory.
bool NamesOneFile(const std::string& a, const std::string& b);
// The last part of a path (all of it when it has no "/").
std::string FileNameOf(const std::string& path);

// What tells one file or directory from every other while it lives: its
// device and inode. A rename keeps it; a copy, or a file put back from a
// backup, has another.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool known() const { return device != 0 || inode != 0; }
  bool operator==(const FileIdentity&) const = default;
};
// The identity of what the path names (symlinks followed); unknown (all
// zero) when it is missing.
FileIdentity IdentityOf(const std::string& path);
// The size in bytes of what the path names (symlinks followed); -1 when missing.
int64_t SizeOfPath(const std::string& path);

// Makes the directory's entries (files created, renamed, removed) durable.
bool SyncDirectory(const std::string& dir, std::string& error);
// Makes everything written to the file system that holds dir durable, in
// one call: cheaper than a sync of each of many small files.
bool SyncFileSystemOf(const std::string& dir, std::string& error);

// Removes a file (never a directory); a file already gone is no failure.
bool RemoveFile(const std::string& path, std::string& error);

// Reads at most max_bytes of a regular file (a symlink is followed) into
// bytes; more tells whether the file held more than that.
bool ReadWholeFile(const std::string& path, size_t max_bytes, std::string& bytes, bool& more,
                   std::string& error);

// What a whole-file read of a file that may be missing found.
enum class ReadStatus { kRead, kMissing, kFailed };
// The regular file at host_path, or at a name in the same directory that
// differs only in letter case: its first max_bytes bytes into bytes, and its
// whole size into size, whatever was read of it.
ReadStatus ReadExistingFile(const std::string& host_path, size_t max_bytes, std::string& bytes,
                            int64_t& size, std::string& error);
// The whole of the regular file at host_path, or at a name in the same
// directory that differs only in letter case, for a run that only looks
// (up to 1 GiB). kMissing when there is none; kFailed, with the reason in
// error, when it is not a regular file or cannot be read.
ReadStatus ReadExistingFile(const std::string& host_path, std::string& bytes, std::string& error);

// An open file descriptor by host path. A symlink at the name is never
// followed, and anything but a regular file is refused: opening one fails
// with an error that names it.
class HostFile {
 public:
  enum class Mode {
    kRead,       // an existing file
    kReadWrite,  // an existing file
    kCreateNew,  // a new file; one already there is a failure
    kCreate,     // opened for writing, created empty when missing, contents kept
    kReplace,    // opened for writing, created or emptied
  };

  HostFile() = default;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile();

  bool Open(const std::string& path, Mode mode, std::string& error);
  void Close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  bool Size(int64_t& size, std::string& error) const;
  // Reads up to n bytes at offset; got tells how many were there.
  bool ReadAt(int64_t offset, char* data, size_t n, size_t& got, std::string& error) const;
  bool WriteAt(int64_t offset, const char* data, size_t n, std::string& error);  // counted
  bool Truncate(int64_t size, std::string& error);                               // counted
  bool Sync(std::string& error);
  // Gives the file the permission bits of mode (the low 12 bits).
  bool SetMode(unsigned mode, std::string& error);

 private:
  int fd_ = -1;
  std::string path_;
};

// The names in a directory (not "." and ".."), in no particular order.
bool ListDirectory(const std::string& dir, std::vector<std::string>& names, std::string& error);

// A new empty file of its own name in the temporary directory ($TMPDIR or
// /tmp), open for reading and writing; the caller removes it.
bool CreateTemporaryFile(HostFile& file, std::string& error);

}  // namespace rw
