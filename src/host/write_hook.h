// Every change the program makes to the bytes of a file (record writes, text
// file writes, truncates, journal writes) goes through these two functions,
// so that a test can stop the program at any one of them, or make the disk
// full from one of them on.
//
// Settings only of the test build (RWGEDCOM_TEST_SEAMS: the tests and
// rwgedcom-test; the shipped program has none and reads neither), read once
// at the first write:
// - RWGEDCOM_TEST_CRASH_AT_WRITE=N: the Nth write stores only the first half
//   of its bytes (a truncate is not made at all) and the process ends at
//   once with _exit(kCrashExitStatus), as a kill would end it: no cleanup,
//   nothing flushed.
// - RWGEDCOM_TEST_DISK_FULL_AT_WRITE=N: from the Nth write on the disk is
//   full, and stays full whatever is freed: a write stores only the bytes
//   that fall within the file's present size and then fails with "No space
//   left on device"; truncates still succeed.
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

// Whether a test setting counts the writes to stop at one of them: their
// order is then the program's, so every write is made in it (none on a
// thread of its own). Always false in the shipped program.
bool WritesAreCounted();

}  // namespace rw
