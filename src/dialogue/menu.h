// The start of the dialogue: the main menu, the explanatory screen of the
// chosen direction with its continue question, and the stop path through
// which the dialogue gives up before any conversion has started.
#pragma once

#include "run/conversion.h"

namespace rw {

// Draws the menu until a valid letter is typed; returns the direction.
// "S" ends the program (status 0) with the cursor on row 24.
Direction MainMenu(Console& console);

// The screen that explains the direction, then "Type C to CONTINUE ...";
// returns on "C" or "c", takes the stop path (status 0) on anything else.
void ExplanatoryScreen(Console& console, Direction direction);

// "Program stopped - no merging done", waits for Enter (ended input is
// enough), then ends the program with the given status.
[[noreturn]] void StopPath(Console& console, int status);

}  // namespace rw
