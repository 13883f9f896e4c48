// The stop path, through which a run gives up before any conversion has
// started: "Program stopped - no merging done", then a wait for Enter.
#pragma once

#include "host/console.h"

namespace rw {

// Shows the stop path and waits for Enter (ended input is enough).
void ShowStopPath(Console& console);

// The stop path of a failure: shown, then the run ends with status 1.
[[noreturn]] void StopPath(Console& console);

}  // namespace rw
