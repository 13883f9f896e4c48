// The files of a POSIX host: a DOS name's drive letter is a directory named
// in the environment, and a name that differs only in letter case is looked
// for, as the host's file systems tell letter cases apart.
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "host/files.h"
#include "host/native_file.h"

namespace rw {
namespace {

// The casts matter: tolower is undefined for a negative char, which a name byte above 127 can be.
// Bytes are compared singly, so a multibyte letter is not folded as a whole.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> HostPath(std::string_view dos_name, const EnvLookup& env) {
  std::string path;
  std::string_view rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const char* dir = env(DriveVariable(rest[0]));
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    path = dir;
    rest.remove_prefix(2);
    // With the drive's directory set to /db, "C:\A\B.DAT" and "C:A\B.DAT" both become /db/A/B.DAT,
    // and "C:" alone stays /db. The empty check above lets back() be called.
    if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
    if (!rest.empty() && path.back() != '/') path += '/';
  }
  for (char c : rest) path += (c == '\\') ? '/' : c;
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> FindExisting(const std::string& host_path) {
  struct stat st;
  // lstat rather than stat, so a symlink counts as found even when its target is gone; callers
  // decide whether to follow it.
  if (lstat(host_path.c_str(), &st) == 0) return host_path;
  size_t slash = host_path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  if (base.empty()) return std::nullopt;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return std::nullopt;
  std::optional<std::string> found;
  // Only the last component is matched without regard to case; the directory must be spelled
  // exactly. With several matches, the first in readdir's unspecified order wins.
  while (struct dirent* entry = readdir(d)) {
    if (SameIgnoringCase(entry->d_name, base)) {
      found = (slash == std::string::npos ? std::string() : dir) + entry->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

const char* EnvironmentValue(const std::string& name) { return std::getenv(name.c_str()); }

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

Date Today() {
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900, so 0 and 124 give month 1 of 2024.
  return Date{local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
              local.tm_hour, local.tm_min,     local.tm_sec};
}

}  // namespace rw
