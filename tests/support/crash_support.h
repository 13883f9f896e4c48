// Helpers for tests that stop a process part way: run one test of this
// binary as a child process with its own environment, and take the contents
// of a directory tree to compare before and after.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rw::test {

// Runs the test named (e.g. "JournalChild.DISABLED_Import") of this test
// binary in a fresh process with the extra environment variables; returns
// its exit status (128 + signal when a signal ended it, -1 when it did not start).
int RunChildTest(const std::string& test_name,
                 const std::vector<std::pair<std::string, std::string>>& env);

// Every file under dir by its path relative to dir, with its bytes; a
// symlink shows as "-> target".
std::map<std::string, std::string> Snapshot(const std::string& dir);

// Copies every file of a tree into an existing empty directory.
void CopyTree(const std::string& from, const std::string& to);

}  // namespace rw::test
