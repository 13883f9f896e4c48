#include <signal.h>

#include <cstdlib>

#include "host/interrupt.h"
#include "host/program_end.h"

namespace rw {
namespace {

volatile InterruptHook interrupt_hook = nullptr;

void OnInterrupt(int sig) {
  if (interrupt_hook) interrupt_hook();
  if (interrupt_requested) {  // asked twice: end at once
    signal(sig, SIG_DFL);
    raise(sig);
  }
  interrupt_requested = 1;
}

}  // namespace

volatile std::sig_atomic_t interrupt_requested = 0;

void EndOnInterrupt() {
  throw ProgramEnd{ExitStatus::kInterrupted, "Interrupted - the program stops."};
}

void InstallSignalHandling() {
  signal(SIGXFSZ, SIG_IGN);  // writes past the limit then fail with EFBIG
  signal(SIGPIPE, SIG_IGN);
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;  // no SA_RESTART: a waiting read returns at once
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGQUIT, &action, nullptr);
}

#ifdef RWGEDCOM_TEST_SEAMS
void InterruptPointForTest(std::string_view point) {
  const char* wanted = std::getenv("RWGEDCOM_TEST_INTERRUPT_AT");
  if (wanted != nullptr && point == wanted) raise(SIGTERM);
}
#else
void InterruptPointForTest(std::string_view /*point*/) {}
#endif

void SetInterruptHook(InterruptHook hook) { interrupt_hook = hook; }

}  // namespace rw
