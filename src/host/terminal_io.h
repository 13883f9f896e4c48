// The calls of the real console that differ between hosts, beneath
// TerminalConsole: raw reads and writes of the standard streams, keys read
// one by one, and the wait of a pause. Only src/host/ includes this header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rw::terminal_io {

// Prepares the screen on out_fd for the program (on Windows: the console's
// output code page made the database's, and its VT100 sequences turned
// on); EndScreen puts back what BeginScreen changed.
void BeginScreen(int out_fd, bool screen);
void EndScreen();

// Milliseconds on a clock that only goes forward, cheap to read because its
// steps may lie a few milliseconds apart: for the timed flush of the screen.
int64_t CoarseMilliseconds();

// Writes up to n bytes; done tells how many were taken. False when nothing
// more can be written there.
bool WriteBytes(int fd, const char* data, size_t n, size_t& done);

// What ReadBytes found.
enum class Read { kBytes, kEnded, kInterrupted };
// Waits for input and reads what is there, at most n bytes (got). On a
// terminal whose keys are read one by one (ReadKeys), a key that stands for
// several bytes (an arrow, a letter beyond ASCII) gives them all as a
// terminal sends them: an escape sequence, UTF-8.
Read ReadBytes(int fd, char* data, size_t n, size_t& got);

// Whether fd is a terminal whose settings could be saved for ReadKeys;
// RestoreKeyboard puts the saved ones back (also from the interrupt hook).
bool SaveKeyboard(int fd);
// Keys are taken one at a time and not echoed: an answer being edited
// waits for each key (wait_for_key), a pause does not.
void ReadKeys(int fd, bool wait_for_key);
void RestoreKeyboard();

// A pause of seconds on input fd: on a keyboard it ends at the first key,
// which is taken; on other input it ends at once when input is waiting or
// has ended, and reads nothing. An interrupt ends it too.
void WaitForKeyOrInput(int fd, bool keyboard, int seconds);

}  // namespace rw::terminal_io
