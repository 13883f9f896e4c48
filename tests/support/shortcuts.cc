/*
 * Wraps a few steps over the program's own file, check and note-wrapping types into single calls.
 */
#include "support/shortcuts.h"

#include "host/host_file.h"
#include "import/note_lines.h"

namespace rw::test {

bool TruncateFile(const std::string& path, int64_t size, std::string& error) {
  HostFile file;
  // The chain stops at the first step that fails, so no later step runs after it.
  return file.Open(path, HostFile::Mode::kReadWrite, error) && file.Truncate(size, error) &&
         file.Sync(error);
}

int CountOf(const CheckResult& result, FaultKind kind) {
  int count = 0;
  for (const Faults& list : result.faults) {
    if (list.kind == kind) count += list.count;
  }
  return count;
}

std::vector<std::string> WrapNoteLine(std::string_view text) {
  std::vector<std::string> lines;
  // Each stored line is copied out of its view inside the callback.
  NoteLineWrapper wrapper([&lines](std::string_view stored, bool) { lines.emplace_back(stored); });
  wrapper.Begin(text);
  wrapper.End();
  return lines;
}

}  // namespace rw::test
