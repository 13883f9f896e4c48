// Whole files read without ever creating, locking or changing anything, for
// a run that only looks at a database.
#pragma once

#include <string>

namespace rw {

enum class ReadStatus { kRead, kMissing, kFailed };

// Reads all of the regular file at host_path (or at a name in the same
// directory that differs only in letter case). kMissing when there is none;
// kFailed, with the reason in error, when it is not a regular file or
// cannot be read.
ReadStatus ReadExistingFile(const std::string& host_path, std::string& bytes, std::string& error);

// Whether host_path is a directory (following a symlink).
bool IsDirectory(const std::string& host_path);

}  // namespace rw
