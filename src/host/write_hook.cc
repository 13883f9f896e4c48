/*
 * Sends each write and truncate through one gate before the file is touched. In a test build the
 * gate numbers the two kinds of call in one shared sequence and decides whether this one goes
 * ahead, ends the process or meets a full disk; otherwise the call goes straight to the loop that
 * repeats partial writes until all bytes are stored. The count is a plain static without a lock,
 * so counted calls must not run on several threads at once.
 */
#include "host/write_hook.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/native_file.h"

namespace rw {
namespace {

#ifdef RWGEDCOM_TEST_SEAMS
// The number a test setting holds; 0 when it is not set.
int64_t TestSetting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return 0;
  char* end = nullptr;
  long long n = std::strtoll(value, &end, 10);
  // Text after the digits ("12x"), no digits, zero or a negative number all count as not set.
  return end != value && *end == '\0' && n > 0 ? static_cast<int64_t>(n) : int64_t{0};
}

// What the test settings make of one write.
enum class Fate { kWritten, kCrash, kDiskFull };

int64_t CrashAt() {
  static const int64_t crash_at = TestSetting("RWGEDCOM_TEST_CRASH_AT_WRITE");
  return crash_at;
}

int64_t FullAt() {
  static const int64_t full_at = TestSetting("RWGEDCOM_TEST_DISK_FULL_AT_WRITE");
  return full_at;
}

// Counts one write or truncate and tells its fate.
Fate CountWrite() {
  const int64_t crash_at = CrashAt();
  const int64_t full_at = FullAt();
  static int64_t count = 0;
  if (crash_at == 0 && full_at == 0) return Fate::kWritten;
  ++count;
  // Tested before the full disk, so with both settings at 5 the fifth call crashes.
  if (count == crash_at) return Fate::kCrash;
  if (full_at > 0 && count >= full_at) return Fate::kDiskFull;
  return Fate::kWritten;
}
#endif

bool WriteAll(int fd, const char* data, size_t n, int64_t offset, std::string& error) {
  size_t done = 0;
  while (done < n) {
    size_t w = 0;
    // A negative offset is passed on unchanged, since the file's own position moves with each part
    // written.
    if (!WriteOnce(fd, offset < 0 ? offset : offset + static_cast<int64_t>(done), data + done,
                   n - done, w, error)) {
      return false;
    }
    // Without this a call that succeeds but stores nothing would repeat forever.
    if (w == 0) {
      error = "nothing could be written";
      return false;
    }
    done += w;
  }
  return true;
}

#ifdef RWGEDCOM_TEST_SEAMS
// A write on a full disk: what falls within the file's present size is
// stored (those blocks are there already), the rest fails for space.
bool WriteOnFullDisk(int fd, const char* data, size_t n, int64_t offset, std::string& error) {
  int64_t at = offset;
  int64_t size = 0;
  if ((offset < 0 && !PositionOfOpenFile(fd, at, error)) || !SizeOfOpenFile(fd, size, error)) {
    return false;
  }
  // With size 100, at 90 and n 30, ten bytes are stored and the call then fails; a start past the
  // end leaves no room.
  int64_t room = std::max<int64_t>(0, size - at);
  size_t fits = static_cast<size_t>(std::min<int64_t>(room, static_cast<int64_t>(n)));
  if (fits > 0 && !WriteAll(fd, data, fits, offset, error)) return false;
  if (fits == n) return true;
  error = std::strerror(ENOSPC);
  return false;
}
#endif

}  // namespace

bool WriteToFile(int fd, const char* data, size_t n, int64_t offset, std::string& error) {
#ifdef RWGEDCOM_TEST_SEAMS
  switch (CountWrite()) {
    case Fate::kWritten: break;
    case Fate::kCrash: {
      std::string ignored;
      WriteAll(fd, data, n / 2, offset, ignored);
      _exit(kCrashExitStatus);
    }
    case Fate::kDiskFull: return WriteOnFullDisk(fd, data, n, offset, error);
  }
#endif
  return WriteAll(fd, data, n, offset, error);
}

bool WritesAreCounted() {
#ifdef RWGEDCOM_TEST_SEAMS
  return CrashAt() != 0 || FullAt() != 0;
#else
  return false;
#endif
}

bool TruncateToSize(int fd, int64_t size, std::string& error) {
#ifdef RWGEDCOM_TEST_SEAMS
  if (CountWrite() == Fate::kCrash) _exit(kCrashExitStatus);
#endif
  return CutOpenFile(fd, size, error);
}

}  // namespace rw
