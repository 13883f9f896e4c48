// The start of the dialogue: the main menu, and the explanatory screen of the
// chosen direction with its continue question.
#pragma once

#include "host/console.h"
#include "run/conversion.h"

namespace rw {

// Draws the menu until a valid letter is typed; returns the direction.
// "S" stops (the program ends with status 0) with the cursor on row 24:
// Direction::kNone.
Direction MainMenu(Console& console);

// The screen that explains the direction, then "Type C to CONTINUE ...";
// true on "C" or "c", the stop path and false on anything else.
bool ExplanatoryScreen(Console& console, Direction direction);

}  // namespace rw
