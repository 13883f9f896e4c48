/*
 * Shows the stop notice and ends a failed run by exception.
 */
#include "convert/stop_path.h"

#include <string>

#include "host/program_end.h"

namespace rw {

void ShowStopPath(Console& console) {
  console.WriteLine();
  console.WriteLine("Program stopped - no merging done");
  console.WriteLine();
  console.Write("push enter");
  std::string ignored;
  console.ReadLine(ignored);
}

void StopPath(Console& console) {
  ShowStopPath(console);
  // The message is empty because callers report the cause first; EndOnReport then adds nothing.
  throw ProgramEnd{ExitStatus::kFailed, ""};
}

}  // namespace rw
