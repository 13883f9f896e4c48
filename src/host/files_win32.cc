// The files of a Windows host: DOS names are its own, so C:\GEN\FAMLFILE.DT4
// is that file (a drive variable, where set, still names the directory of
// a letter), and names compare without regard to letter case, as the file
// system does: the name as given finds a file in any letter case.
// clang-format off
#include <windows.h>
#include <shellapi.h>  // after windows.h, which it needs
// clang-format on

#include <cctype>

#include "host/files.h"
#include "host/native_file.h"
#include "host/win32.h"

namespace rw {

std::optional<std::string> HostPath(std::string_view dos_name, const EnvLookup& env) {
  std::string path;
  std::string_view rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    const char* dir = env(DriveVariable(rest[0]));
    if (dir != nullptr && *dir != '\0') {
      path = dir;
      rest.remove_prefix(2);
      if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
      if (!rest.empty() && !IsPathSeparator(path.back())) path += '/';
    }
  }
  for (char c : rest) path += (c == '\\') ? '/' : c;
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::string> FindExisting(const std::string& host_path) {
  if (host_path.empty()) return std::nullopt;
  if (GetFileAttributesW(win32::WidePath(host_path).c_str()) == INVALID_FILE_ATTRIBUTES) {
    return std::nullopt;
  }
  return host_path;
}

const char* EnvironmentValue(const std::string& name) {
  thread_local std::string value;
  std::wstring wide_name = win32::Wide(name);
  DWORD n = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (n == 0) return nullptr;
  std::wstring wide(n, L'\0');
  n = GetEnvironmentVariableW(wide_name.c_str(), wide.data(), n);
  wide.resize(n);
  value = win32::Utf8(wide);
  return value.c_str();
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != argc) {
    if (wide != nullptr) LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(win32::Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

Date Today() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return Date{now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond};
}

}  // namespace rw
