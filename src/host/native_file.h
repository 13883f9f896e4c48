// The few calls on open files, paths and processes that each host makes in
// its own way, beneath the files of this folder that are the same on every
// host. An open file is an int descriptor everywhere: the system's own on
// POSIX, on Windows a C runtime descriptor over the file's handle.
// Only src/host/ includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// The characters that end a directory part of a host path.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\";
#else
inline constexpr std::string_view kPathSeparators = "/";
#endif

inline bool IsPathSeparator(char c) { return kPathSeparators.find(c) != std::string_view::npos; }

// The position of the last separator of a path; npos when it has none.
inline size_t LastSeparator(std::string_view path) { return path.find_last_of(kPathSeparators); }

// The value of an environment variable in UTF-8 (on Windows read as wide
// characters, so a directory of any letters comes through); nullptr when
// it is not set. The text lasts until the next call.
const char* EnvironmentValue(const std::string& name);

// The environment variable that names the directory of a drive letter
// (RWGEDCOM_DRIVE_C for c or C).
std::string DriveVariable(char letter);

// How long the root of a path is: "/" on POSIX; on Windows also a drive
// ("C:" or "C:/"). 0 for a relative path.
size_t RootLength(std::string_view path);

// One read of at most n bytes at offset (offset < 0: at the file's position,
// which the read moves on); got is 0 at the end of the file. An interrupted
// call is made again. False with the reason on a failure.
bool ReadOnce(int fd, int64_t offset, char* data, size_t n, size_t& got, std::string& error);
// One write of at most n bytes, as ReadOnce; done tells how many were taken.
bool WriteOnce(int fd, int64_t offset, const char* data, size_t n, size_t& done,
               std::string& error);
bool SizeOfOpenFile(int fd, int64_t& size, std::string& error);
bool PositionOfOpenFile(int fd, int64_t& offset, std::string& error);
bool SeekOpenFile(int fd, int64_t offset, std::string& error);
// Cuts (or extends with zeros) the open file to size bytes.
bool CutOpenFile(int fd, int64_t size, std::string& error);
// What is written reaches the disk; a file that cannot be synced (a
// special file) is no failure.
bool SyncOpenFile(int fd, std::string& error);
// Asks the system to start writing n bytes at offset out to the disk and
// returns without waiting, so that a sync later finds less left to write.
// Nothing is promised and nothing fails: the sync tells what went wrong.
void StartWritingOut(int fd, int64_t offset, size_t n);
void CloseOpenFile(int fd);
// Closes a file that was written and is not synced by anyone after: on a
// host whose file system has no single sync for all of it (Windows), its
// bytes are made durable first.
bool CloseWrittenFile(int fd, std::string& error);

// The permission bits of a file that a replacement of it keeps; no value
// where the host keeps none that way (Windows: a new file gets its folder's).
std::optional<unsigned> PermissionsToKeep(const std::string& path);
// Renames from over to, which is replaced when it exists; the names are in
// one directory.
bool RenameOver(const std::string& from, const std::string& to, std::string& error);

// Whether this host lets files be written on a thread of their own (where
// not, the program writes every file itself, in order).
bool CanWriteOnOwnThread();
// For such a thread, at its start: the signals that ask the program to end
// go to the program's own thread, which answers them.
void LeaveSignalsToMainThread();

// This process's number, and whether a process of that number is running.
int64_t ThisProcess();
bool ProcessRunning(int64_t process);

}  // namespace rw
