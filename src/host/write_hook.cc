#include "host/write_hook.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rw {
namespace {

// The write the test setting stops at; 0 when it is not set.
int64_t CrashPoint() {
  static const int64_t point = [] {
    const char* value = std::getenv("RWGEDCOM_TEST_CRASH_AT_WRITE");
    if (value == nullptr) return int64_t{0};
    char* end = nullptr;
    long long n = std::strtoll(value, &end, 10);
    return end != value && *end == '\0' && n > 0 ? static_cast<int64_t>(n) : int64_t{0};
  }();
  return point;
}

// Counts one write; true when it is the one to stop at.
bool IsCrashPoint() {
  static int64_t count = 0;
  int64_t point = CrashPoint();
  return point > 0 && ++count == point;
}

bool WriteAll(int fd, const char* data, size_t n, int64_t offset, std::string& error) {
  size_t done = 0;
  while (done < n) {
    ssize_t w = offset < 0 ? write(fd, data + done, n - done)
                           : pwrite(fd, data + done, n - done, offset + static_cast<int64_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error = w < 0 ? std::strerror(errno) : "nothing could be written";
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

bool WriteToFile(int fd, const char* data, size_t n, int64_t offset, std::string& error) {
  if (IsCrashPoint()) {
    std::string ignored;
    WriteAll(fd, data, n / 2, offset, ignored);
    _exit(kCrashExitStatus);
  }
  return WriteAll(fd, data, n, offset, error);
}

bool TruncateToSize(int fd, int64_t size, std::string& error) {
  if (IsCrashPoint()) _exit(kCrashExitStatus);
  while (ftruncate(fd, size) != 0) {
    if (errno == EINTR) continue;
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace rw
