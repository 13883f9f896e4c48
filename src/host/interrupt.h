// Ctrl-C (and a hang-up or termination request) ends the program in order:
// the signal only raises a flag, and the next console, file or record
// operation ends the program with status 130, so buffered records are
// still written and the terminal is restored. A second Ctrl-C ends at once.
#pragma once

#include <csignal>

namespace rw {

extern volatile std::sig_atomic_t interrupt_requested;

// Ends the program (ProgramEnd, status 130) once an interrupt has been asked for.
void CheckInterrupt();

}  // namespace rw
