// Shortcuts over the program's own parts that only tests need: the program
// reaches each of these results through the parts themselves (a HostFile, a
// check's fault lists, a NoteLineWrapper fed line by line).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"

namespace rw::test {

// Opens the file, cuts it to size (a counted write), syncs and closes it.
bool TruncateFile(const std::string& path, int64_t size, std::string& error);

// How many faults of the kind the check found, over all files.
int CountOf(const CheckResult& result, FaultKind kind);

// The stored lines of one note line's text.
std::vector<std::string> WrapNoteLine(std::string_view text);

}  // namespace rw::test
