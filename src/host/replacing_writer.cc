#include "host/replacing_writer.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "host/files.h"
#include "host/interrupt.h"
#include "host/native_file.h"

namespace rw {
namespace {

constexpr size_t kChunk = 1 << 16;

constexpr std::string_view kTemporaryEnd = ".TMP";
// Room for ".<process>-<attempt>.TMP" after the stem.
constexpr size_t kSuffixRoom = 1 + 10 + 1 + 2 + kTemporaryEnd.size();
// The longest name of a directory entry (NAME_MAX on POSIX; Windows takes
// 255 characters too).
constexpr size_t kLongestName = 255;
constexpr size_t kLongestStem = kLongestName - kSuffixRoom;

std::string HashText(std::string_view text) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char ch : text) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 16777619u;
  }
  char out[9];
  std::snprintf(out, sizeof out, "%08x", hash);
  return out;
}

// The file name part of a temporary name for target: its own name, or for
// a long one its first part and a hash of the whole.
std::string TemporaryStem(const std::string& target) {
  std::string base = FileNameOf(target);
  if (base.size() <= kLongestStem) return base;
  return base.substr(0, kLongestStem - 9) + "~" + HashText(base);
}

std::string DirectoryPart(const std::string& target) {
  size_t slash = LastSeparator(target);
  if (slash == std::string::npos) return target.substr(0, RootLength(target));
  return target.substr(0, slash + 1);
}

// The process number of a name of the form stem.<process>-<attempt>.TMP;
// 0 when the name is of another form.
int64_t TemporaryOwner(std::string_view name, std::string_view stem) {
  if (!name.starts_with(stem) || !name.ends_with(kTemporaryEnd)) return 0;
  name.remove_prefix(stem.size());
  name.remove_suffix(kTemporaryEnd.size());
  if (name.size() < 4 || name[0] != '.') return 0;
  size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash < 2 || dash + 1 == name.size()) return 0;
  long long owner = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (i == dash) continue;
    if (name[i] < '0' || name[i] > '9') return 0;
    if (i < dash && owner < INT_MAX) owner = owner * 10 + (name[i] - '0');
  }
  return owner > 0 && owner <= INT_MAX ? static_cast<int64_t>(owner) : 0;
}

// Removes the temporary files of target that a process no longer running
// left (a killed export); those of a running one are its own business.
void RemoveLeftovers(const std::string& target, const std::string& stem) {
  std::string dir = DirectoryPart(target);
  std::vector<std::string> names;
  std::string ignored;
  if (!ListDirectory(dir.empty() ? "." : dir, names, ignored)) return;
  for (const std::string& name : names) {
    int64_t owner = TemporaryOwner(name, stem);
    if (owner == 0 || owner == ThisProcess() || ProcessRunning(owner)) continue;
    if (KindOfPath(dir + name) == PathKind::kRegular) RemoveFile(dir + name, ignored);
  }
}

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
  return CreateTemporary(error);
}

bool ReplacingWriter::CreateAt(const std::string& host_path, std::string& error) {
  Abandon();
  target_ = host_path;
  return CreateTemporary(error);
}

bool ReplacingWriter::CreateTemporary(std::string& error) {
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
  std::optional<unsigned> old_mode;
  if (kind == PathKind::kRegular) old_mode = PermissionsToKeep(target_);
  const std::string stem = TemporaryStem(target_);
  RemoveLeftovers(target_, stem);
  // A name of its own beside the target, so the rename never crosses file systems.
  for (int attempt = 0;; ++attempt) {
    temporary_ = DirectoryPart(target_) + stem + "." + std::to_string(ThisProcess()) + "-" +
                 std::to_string(attempt) + std::string(kTemporaryEnd);
    if (file_.Open(temporary_, HostFile::Mode::kCreateNew, error)) break;
    bool taken = KindOfPath(temporary_) != PathKind::kAbsent;
    temporary_.clear();
    if (!taken || attempt == 99) return false;
  }
  if (old_mode && !file_.SetMode(*old_mode, error)) {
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

bool ReplacingWriter::Write(std::string_view bytes, std::string& error) {
  CheckInterrupt();
  if (!file_.is_open()) {
    error = "the file is no longer open";
    return false;
  }
  buffer_.append(bytes);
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
  if (!RenameOver(temporary_, target_, error)) {
    error = target_ + ": " + error;
    Abandon();
    return false;
  }
  temporary_.clear();
  return SyncDirectory(DirectoryOf(target_), error);
}

}  // namespace rw
