// One run: the dialogue from the main menu to the confirmation, the import
// preparation, and the hand-over to exactly one converter. The converters are
// passed in so that a test can watch what the dialogue hands them.
#pragma once

#include <functional>

#include "run/conversion.h"

namespace rw {

struct Converters {
  std::function<void(Conversion&)> export_gedcom;
  std::function<void(Conversion&)> import_paf21;
  std::function<void(Conversion&)> import_paf20;
  std::function<void(Conversion&)> build_alpha_file;
};

// The program's own converters.
Converters StandardConverters();

// Runs the dialogue and the chosen converter; catches the program's end once,
// shows its message as one line and returns its status.
int RunDialogue(Console& console, const Converters& converters);

}  // namespace rw
