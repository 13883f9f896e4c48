// The whole program behind the command line: the dialogue and at most one
// conversion. Returns the exit status.
#pragma once

#include "convert/conversion_run.h"
#include "host/console.h"

namespace rw {

// Runs the dialogue and the chosen converter, which reports to the
// dialogue's screen; catches the program's end once, shows its message as
// one line and returns its status.
ExitStatus RunDialogue(Console& console, const Converters& converters);

// The dialogue with the program's own converters.
ExitStatus RunProgram(Console& console);

}  // namespace rw
