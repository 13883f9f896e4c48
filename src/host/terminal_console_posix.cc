// The console of a POSIX host: the terminal's settings (termios) for keys
// read one by one, and poll(2) for the wait of a pause.
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/terminal_console.h"
#include "host/terminal_io.h"

namespace rw {
namespace {

// The terminal settings in force before a pause changed them; restored by
// the pause itself or, on Ctrl-C in the middle of it, by the signal handler.
struct termios saved_termios;
volatile sig_atomic_t termios_changed = 0;
int termios_fd = 0;

}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

namespace terminal_io {

void BeginScreen(int /*out_fd*/, bool /*screen*/) {}
void EndScreen() {}

int64_t CoarseMilliseconds() {
#ifdef CLOCK_MONOTONIC_COARSE
  constexpr clockid_t kClock = CLOCK_MONOTONIC_COARSE;  // read without the time stamp counter
#else
  constexpr clockid_t kClock = CLOCK_MONOTONIC;
#endif
  struct timespec now = {};
  clock_gettime(kClock, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool WriteBytes(int fd, const char* data, size_t n, size_t& done) {
  for (;;) {
    ssize_t w = write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    done = static_cast<size_t>(w);
    return true;
  }
}

Read ReadBytes(int fd, char* data, size_t n, size_t& got) {
  ssize_t r = read(fd, data, n);
  if (r < 0 && errno == EINTR) return Read::kInterrupted;
  if (r <= 0) return Read::kEnded;
  got = static_cast<size_t>(r);
  return Read::kBytes;
}

bool SaveKeyboard(int fd) { return tcgetattr(fd, &saved_termios) == 0; }

// Keys are read one at a time and not echoed, from the settings saved in
// saved_termios: an answer being edited waits for each key, a pause does not.
void ReadKeys(int fd, bool wait_for_key) {
  struct termios keys = saved_termios;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_cc[VMIN] = wait_for_key ? 1 : 0;
  keys.c_cc[VTIME] = 0;
  termios_fd = fd;
  termios_changed = 1;
  tcsetattr(fd, TCSANOW, &keys);
}

void RestoreKeyboard() {
  if (termios_changed) {
    tcsetattr(termios_fd, TCSANOW, &saved_termios);
    termios_changed = 0;
  }
}

void WaitForKeyOrInput(int fd, bool keyboard, int seconds) {
  struct pollfd wait = {fd, POLLIN, 0};
  if (!keyboard || !SaveKeyboard(fd)) {
    // Piped input: waiting or ended input ends the pause at once; nothing is read.
    poll(&wait, 1, seconds * 1000);
    return;
  }
  ReadKeys(fd, /*wait_for_key=*/false);
  if (poll(&wait, 1, seconds * 1000) > 0) {
    char key[16];
    [[maybe_unused]] ssize_t n = read(fd, key, sizeof key);  // the key that ended the pause
  }
  RestoreKeyboard();
}

}  // namespace terminal_io
}  // namespace rw
