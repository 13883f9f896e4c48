// Fuzz target: the whole dialogue fed arbitrary answer lines, in a scratch
// working directory. Answers are kept inside it: no absolute paths, no "..".
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogue/program.h"
#include "fuzz_support.h"
#include "support/scripted_console.h"
#include "support/test_support.h"

namespace {

std::string KeepInside(std::string answer) {
  for (char& ch : answer) {
    if (ch == '/') ch = '_';
  }
  for (size_t at = answer.find(".."); at != std::string::npos; at = answer.find("..", at)) {
    answer.replace(at, 2, "__");
  }
  if (!answer.empty() && answer[0] == '\\') answer.insert(0, "x");
  return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  rw::fuzz::Scratch dir;
  std::string drive = dir / "c";
  mkdir(drive.c_str(), 0777);
  rw::test::ScopedEnv c_drive("RWGEDCOM_DRIVE_C", drive);
  // Something to import and something to write over.
  rw::fuzz::WriteFile(dir / "IN.GED", "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME A /B/\r\n0 TRLR\r\n");
  rw::fuzz::WriteFile(dir / "OLD.GED", "0 HEAD\r\n0 TRLR\r\n");
  std::vector<std::string> answers;
  for (std::string& line : rw::fuzz::Split(bytes, "\n")) answers.push_back(KeepInside(line));
  char old_dir[4096];
  if (getcwd(old_dir, sizeof old_dir) == nullptr) __builtin_trap();
  if (chdir(dir.path().c_str()) != 0) __builtin_trap();
  int status;
  {
    rw::ScriptedConsole console(answers);
    status = rw::ExitCode(rw::RunProgram(console));
  }
  if (chdir(old_dir) != 0) __builtin_trap();
  if (status != 0 && status != 1) __builtin_trap();
  return 0;
}
