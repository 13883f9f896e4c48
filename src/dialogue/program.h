// The whole program behind the command line: the dialogue and at most one
// conversion. Returns the exit status.
#pragma once

#include "host/console.h"

namespace rw {

int RunProgram(Console& console);

}  // namespace rw
