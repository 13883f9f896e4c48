#include "host/replacing_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/files.h"
#include "host/interrupt.h"

namespace rw {
namespace {

constexpr size_t kChunk = 1 << 16;

}  // namespace

ReplacingWriter::~ReplacingWriter() { Abandon(); }

void ReplacingWriter::Abandon() {
  file_.Close();
  if (!temporary_.empty()) {
    std::string ignored;
    RemoveFile(temporary_, ignored);
  }
  temporary_.clear();
  buffer_.clear();
  written_ = 0;
}

bool ReplacingWriter::Create(std::string_view dos_name, std::string& error) {
  Abandon();
  std::optional<std::string> path = HostPath(dos_name);
  if (!path) {
    error = "no host path for " + std::string(dos_name);
    return false;
  }
  target_ = FindExisting(*path).value_or(*path);
  PathKind kind = KindOfPath(target_);
  if (kind == PathKind::kDirectory) {
    error = "it is a directory";
    return false;
  }
  if (kind != PathKind::kAbsent && kind != PathKind::kRegular) {
    // A device, a pipe or a symlink would be lost, not written, by the rename.
    error = "it is not a regular file";
    return false;
  }
  struct stat old_file;
  bool keep_mode = kind == PathKind::kRegular && stat(target_.c_str(), &old_file) == 0;
  // A name of its own beside the target, so the rename never crosses file systems.
  for (int attempt = 0;; ++attempt) {
    temporary_ = target_ + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".TMP";
    if (file_.Open(temporary_, HostFile::Mode::kCreateNew, error)) break;
    bool taken = KindOfPath(temporary_) != PathKind::kAbsent;
    temporary_.clear();
    if (!taken || attempt == 99) return false;
  }
  if (keep_mode && !file_.SetMode(old_file.st_mode, error)) {
    Abandon();
    return false;
  }
  return true;
}

bool ReplacingWriter::Flush(std::string& error) {
  if (buffer_.empty()) return true;
  if (!file_.WriteAt(written_, buffer_.data(), buffer_.size(), error)) {
    Abandon();  // a half-written file is of no use to anyone
    return false;
  }
  written_ += static_cast<int64_t>(buffer_.size());
  buffer_.clear();
  return true;
}

bool ReplacingWriter::WriteLine(std::string_view line, std::string& error) {
  CheckInterrupt();
  if (!file_.is_open()) {
    error = "the file is no longer open";
    return false;
  }
  buffer_.append(line);
  buffer_.append("\r\n");
  return buffer_.size() < kChunk || Flush(error);
}

bool ReplacingWriter::Commit(std::string& error) {
  if (!file_.is_open()) {
    error = "nothing was written";
    return false;
  }
  if (!Flush(error)) return false;
  if (!file_.Sync(error)) {
    Abandon();
    return false;
  }
  file_.Close();
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = target_ + ": " + std::strerror(errno);
    Abandon();
    return false;
  }
  temporary_.clear();
  return SyncDirectory(DirectoryOf(target_), error);
}

}  // namespace rw
