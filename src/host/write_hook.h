// Every change the program makes to the bytes of a file (record writes, text
// file writes, truncates, journal writes) goes through these two functions,
// so that a test can stop the program at any one of them.
//
// Test-only setting: with RWGEDCOM_TEST_CRASH_AT_WRITE=N in the environment
// (read once, at the first write), the Nth write stores only the first half
// of its bytes (a truncate is not made at all) and the process ends at once
// with _exit(kCrashExitStatus), as a kill would end it: no cleanup, nothing
// flushed. Users never set it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rw {

inline constexpr int kCrashExitStatus = 86;

// Writes all n bytes at offset (or, with offset < 0, at the file's current
// position), going on after an interrupted call. False with the reason on a failure.
bool WriteToFile(int fd, const char* data, size_t n, int64_t offset, std::string& error);

// Cuts (or extends with zeros) the open file to size bytes.
bool TruncateToSize(int fd, int64_t size, std::string& error);

}  // namespace rw
