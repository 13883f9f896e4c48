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

// The same run with every answer already in c (direction, database path,
// GEDCOM name and the options), as a command line gives them: the files
// opened, the census taken (after_census then sees it), the converter run,
// and an import undone if it does not complete. Returns the status.
int RunAnswered(Conversion& c, const Converters& converters,
                const std::function<void(Conversion&)>& after_census);

}  // namespace rw
