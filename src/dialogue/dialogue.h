// One run: the dialogue from the main menu to the confirmation, the import
// preparation, and the hand-over to exactly one converter. The converters are
// passed in so that a test can watch what the dialogue hands them.
#pragma once

#include <functional>

#include "dialogue/conversion.h"

namespace rw {

struct Converters {
  std::function<void(Conversion&)> exportGedcom;
  std::function<void(Conversion&)> importPaf21;
  std::function<void(Conversion&)> importPaf20;
  std::function<void(Conversion&)> buildAlphaFile;
};

// The program's own converters.
Converters StandardConverters();

// The record buffers in their starting state for an import: cleared name and
// marriage records (reservedPairs and numbers untouched) and the record end
// on all four.
void PrepareImport(Conversion& c);

// Runs the dialogue and the chosen converter; catches the program's end once,
// shows its message as one line and returns its status.
int RunDialogue(Console& console, const Converters& converters);

}  // namespace rw
