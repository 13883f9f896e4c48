// The one way a converter or the dialogue ends the program early: main
// catches it, shows the message (if any) as one line and exits with status.
#pragma once

#include <string>

namespace rw {

struct ProgramEnd {
  int status = 0;
  std::string message;  // shown as one line before the end; may be empty
};

}  // namespace rw
