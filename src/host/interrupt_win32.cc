// Ctrl-C, Ctrl-Break and the closing of the console window on a Windows
// host, through SetConsoleCtrlHandler. The handler (a thread of its own)
// only raises the flag, as the POSIX signal handler does; a second Ctrl-C
// ends the program at once. Windows ends a process whose window closes
// when its handler returns, so that handler waits, and the program's own
// end (an import undone) comes first.
#include <windows.h>

#include <cstdlib>

#include "host/interrupt.h"
#include "host/program_end.h"

namespace rw {
namespace {

volatile InterruptHook interrupt_hook = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (interrupt_hook) interrupt_hook();
  const bool key = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  if (key && interrupt_requested) return FALSE;  // asked twice: the default ends it at once
  interrupt_requested = 1;
  if (!key) Sleep(INFINITE);  // the window closes: the run ends the process, in order
  return TRUE;
}

}  // namespace

volatile std::sig_atomic_t interrupt_requested = 0;

void EndOnInterrupt() {
  throw ProgramEnd{ExitStatus::kInterrupted, "Interrupted - the program stops."};
}

void InstallSignalHandling() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

#ifdef RWGEDCOM_TEST_SEAMS
// As a Ctrl-C just then would.
void InterruptPointForTest(std::string_view point) {
  const char* wanted = std::getenv("RWGEDCOM_TEST_INTERRUPT_AT");
  if (wanted != nullptr && point == wanted) interrupt_requested = 1;
}
#else
void InterruptPointForTest(std::string_view /*point*/) {}
#endif

void SetInterruptHook(InterruptHook hook) { interrupt_hook = hook; }

}  // namespace rw
