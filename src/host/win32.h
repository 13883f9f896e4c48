// What the Windows files of this folder share: text between UTF-8 (the
// program's own) and the wide characters of the Win32 API, paths made fit
// for it, and a system error told in the words the POSIX build uses where
// there are such, so both builds give the same lines. Windows only; only
// src/host/ includes this header.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace rw::win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// A host path for the wide Win32 calls: every separator a backslash, and a
// path whose full form is longer than the old limit of 260 characters made
// absolute with the \\?\ prefix, which lifts that limit.
std::wstring WidePath(const std::string& path);

// The reason of a Win32 error code, and of the last one.
std::string Reason(DWORD code);
std::string LastReason();

// The handle under a C runtime descriptor.
HANDLE HandleOf(int fd);

}  // namespace rw::win32
