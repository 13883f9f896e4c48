// One run: the dialogue from the main menu to the confirmation, the import
// preparation, and the hand-over to exactly one converter. The converters are
// passed in so that a test can watch what the dialogue hands them.
#pragma once

#include <functional>

#include "run/conversion.h"
#include "run/options.h"

namespace rw {

// Each converter is handed the run and its options.
using Converter = std::function<void(Conversion&, const ConversionOptions&)>;
struct Converters {
  Converter export_gedcom;
  Converter import_paf21;
  Converter import_paf20;
  Converter build_alpha_file;
};

// The program's own converters.
Converters StandardConverters();

// Runs the dialogue and the chosen converter, which reports to the
// dialogue's screen; catches the program's end once, shows its message as
// one line and returns its status.
int RunDialogue(Console& console, const Converters& converters);

// The same run with every answer already given (direction, database path
// and GEDCOM name in c, and the options), as a command line gives them: the
// files opened, the census taken (after_census then sees it), the converter
// run, and an import undone if it does not complete. Returns the status.
int RunAnswered(Conversion& c, const ConversionOptions& options, const Converters& converters,
                const std::function<void(Conversion&)>& after_census);

}  // namespace rw
