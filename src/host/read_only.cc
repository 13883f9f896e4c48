/*
 * Opens the file under the name FindExisting settles on, checks through the open descriptor that
 * it is regular, then reads up to the size it had at that check.
 */
#include "host/read_only.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "host/files.h"

namespace rw {

ReadStatus ReadExistingFile(const std::string& host_path, std::string& bytes, std::string& error) {
  bytes.clear();
  std::optional<std::string> path = FindExisting(host_path);
  if (!path) return ReadStatus::kMissing;
  // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before the type check
  // below could refuse it.
  int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = std::strerror(errno);
    return ReadStatus::kFailed;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    close(fd);
    return ReadStatus::kFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file";
    close(fd);
    return ReadStatus::kFailed;
  }
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      close(fd);
      return ReadStatus::kFailed;
    }
    if (n == 0) break;  // the file shrank while it was read
    got += static_cast<size_t>(n);
  }
  // If 100 bytes were expected and 60 came, this drops the 40 zero bytes left at the end.
  bytes.resize(got);
  close(fd);
  return ReadStatus::kRead;
}

bool IsDirectory(const std::string& host_path) {
  struct stat st;
  // A path that stat cannot reach counts as no directory.
  return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace rw
