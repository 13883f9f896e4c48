// Ctrl-C (and a hang-up or termination request) ends the program in order:
// the signal only raises a flag, and the next console, file or record
// operation ends the program with status 130, so an import is undone in
// order and the terminal is restored. A second Ctrl-C ends at once.
#pragma once

#include <csignal>
#include <string_view>

namespace rw {

extern volatile std::sig_atomic_t interrupt_requested;

// Ends the program (ProgramEnd, status 130).
[[noreturn]] void EndOnInterrupt();
// Ends the program so once an interrupt has been asked for. It is asked at
// every line read, so the test stays where it is called.
inline void CheckInterrupt() {
  if (interrupt_requested) EndOnInterrupt();
}

// Makes the program's end on signals orderly: a write past the file size
// limit fails with an error instead of killing the program, a closed pipe
// likewise, and Ctrl-C, SIGTERM, SIGHUP and SIGQUIT raise the flag.
void InstallSignalHandling();

// Only in the test build (RWGEDCOM_TEST_SEAMS; in the shipped program it
// does nothing): with RWGEDCOM_TEST_INTERRUPT_AT=point in the environment, a
// SIGTERM is sent to this process at the named point, as a kill from
// outside could come just then.
void InterruptPointForTest(std::string_view point);

// Called from the signal handler at each interrupt (async-signal-safe code
// only): the terminal console restores the terminal's settings with it.
using InterruptHook = void (*)();
void SetInterruptHook(InterruptHook hook);

}  // namespace rw
