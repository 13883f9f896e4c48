// The console of a Windows host. Standard input and output carry bytes as
// they are (binary mode: no CR added before a LF, none taken away). Where
// standard output is a console its output code page is made the database's
// (437, or 850 with RWGEDCOM_CODEPAGE=850), so the screen shows the DOS
// bytes as the old program did, and put back at the end; its VT100
// sequences are turned on. Where standard input is a console, keys are read
// one by one with ReadConsoleInputW and given to the line editor as a
// terminal sends them (UTF-8, escape sequences for the arrows); where it is
// a pipe or a file, plain reads.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/interrupt.h"
#include "host/terminal_console.h"
#include "host/terminal_io.h"
#include "host/win32.h"

namespace rw {
namespace {

// Before main: the standard streams in binary mode.
const bool binary_streams = [] {
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  return true;
}();

// The console's settings before the program changed them.
HANDLE screen_handle = nullptr;
UINT saved_output_code_page = 0;
DWORD saved_screen_mode = 0;
bool screen_changed = false;

HANDLE keyboard_handle = nullptr;
DWORD saved_keyboard_mode = 0;
volatile LONG keyboard_changed = 0;

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif

bool IsConsole(HANDLE h) {
  DWORD mode = 0;
  return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

// How long a wait looks at the interrupt flag between its looks at input.
constexpr DWORD kLook = 50;

// What a key pressed gives the line editor: the bytes a terminal sends.
void AppendKey(const KEY_EVENT_RECORD& key, wchar_t& high_surrogate, std::string& out) {
  if (!key.bKeyDown) return;
  std::string bytes;
  wchar_t ch = key.uChar.UnicodeChar;
  if (ch == 0) {
    switch (key.wVirtualKeyCode) {
      case VK_LEFT: bytes = "\x1b[D"; break;
      case VK_RIGHT: bytes = "\x1b[C"; break;
      case VK_HOME: bytes = "\x1b[H"; break;
      case VK_END: bytes = "\x1b[F"; break;
      case VK_DELETE: bytes = "\x1b[3~"; break;
      default: return;
    }
  } else if (ch >= 0xD800 && ch < 0xDC00) {
    high_surrogate = ch;
    return;
  } else if (ch >= 0xDC00 && ch < 0xE000) {
    if (high_surrogate == 0) return;
    wchar_t pair[2] = {high_surrogate, ch};
    high_surrogate = 0;
    bytes = win32::Utf8(std::wstring_view(pair, 2));
  } else {
    bytes = win32::Utf8(std::wstring_view(&ch, 1));
  }
  for (WORD i = 0; i < (key.wRepeatCount > 0 ? key.wRepeatCount : 1); ++i) out += bytes;
}

// The next keys pressed on the console, as bytes; false when interrupted.
bool ReadConsoleKeys(HANDLE h, std::string& out) {
  static wchar_t high_surrogate = 0;
  while (out.empty()) {
    if (interrupt_requested) return false;
    if (WaitForSingleObject(h, kLook) != WAIT_OBJECT_0) continue;
    INPUT_RECORD records[16];
    DWORD count = 0;
    if (!ReadConsoleInputW(h, records, 16, &count)) return false;
    for (DWORD i = 0; i < count; ++i) {
      if (records[i].EventType == KEY_EVENT)
        AppendKey(records[i].Event.KeyEvent, high_surrogate, out);
    }
  }
  return true;
}

UINT DatabaseCodePageOfScreen() {
  const char* value = std::getenv("RWGEDCOM_CODEPAGE");
  std::string text = value != nullptr ? value : "";
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  return first != std::string::npos && text.substr(first, last - first + 1) == "850" ? 850 : 437;
}

}  // namespace

bool IsTerminal(int fd) { return IsConsole(win32::HandleOf(fd)); }

namespace terminal_io {

void BeginScreen(int out_fd, bool screen) {
  if (!screen || screen_changed) return;
  screen_handle = win32::HandleOf(out_fd);
  saved_output_code_page = GetConsoleOutputCP();
  GetConsoleMode(screen_handle, &saved_screen_mode);
  SetConsoleOutputCP(DatabaseCodePageOfScreen());
  SetConsoleMode(screen_handle,
                 saved_screen_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  screen_changed = true;
}

void EndScreen() {
  if (!screen_changed) return;
  SetConsoleOutputCP(saved_output_code_page);
  SetConsoleMode(screen_handle, saved_screen_mode);
  screen_changed = false;
}

int64_t CoarseMilliseconds() { return static_cast<int64_t>(GetTickCount64()); }

bool WriteBytes(int fd, const char* data, size_t n, size_t& done) {
  DWORD written = 0;
  constexpr size_t kMost = 1 << 20;
  if (!WriteFile(win32::HandleOf(fd), data, static_cast<DWORD>(n < kMost ? n : kMost), &written,
                 nullptr)) {
    return false;
  }
  done = written;
  return true;
}

Read ReadBytes(int fd, char* data, size_t n, size_t& got) {
  HANDLE h = win32::HandleOf(fd);
  got = 0;
  if (IsConsole(h)) {
    static std::string keys;  // bytes of keys read, not yet given
    if (keys.empty()) {
      if (keyboard_changed) {
        if (!ReadConsoleKeys(h, keys)) return Read::kInterrupted;
      } else {
        // A console in its own line mode: a whole line, as wide characters.
        wchar_t line[1024];
        DWORD count = 0;
        if (!ReadConsoleW(h, line, 1024, &count, nullptr) || count == 0) {
          return interrupt_requested ? Read::kInterrupted : Read::kEnded;
        }
        if (interrupt_requested) return Read::kInterrupted;
        keys = win32::Utf8(std::wstring_view(line, count));
        if (keys.starts_with('\x1a')) return Read::kEnded;  // Ctrl-Z: input ends
      }
    }
    got = keys.size() < n ? keys.size() : n;
    std::memcpy(data, keys.data(), got);
    keys.erase(0, got);
    return Read::kBytes;
  }
  DWORD count = 0;
  if (!ReadFile(h, data, static_cast<DWORD>(n), &count, nullptr) || count == 0) {
    return interrupt_requested ? Read::kInterrupted : Read::kEnded;
  }
  got = count;
  return Read::kBytes;
}

bool SaveKeyboard(int fd) {
  HANDLE h = win32::HandleOf(fd);
  DWORD mode = 0;
  if (!GetConsoleMode(h, &mode)) return false;
  if (!keyboard_changed) {
    keyboard_handle = h;
    saved_keyboard_mode = mode;
  }
  return true;
}

void ReadKeys(int fd, bool /*wait_for_key*/) {
  // Ctrl-C still goes to the handler (processed input); no line editing
  // and no echo by the console: the program does both.
  HANDLE h = win32::HandleOf(fd);
  keyboard_handle = h;
  SetConsoleMode(h, ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS |
                        (saved_keyboard_mode & ENABLE_QUICK_EDIT_MODE));
  keyboard_changed = 1;
}

void RestoreKeyboard() {
  if (InterlockedExchange(&keyboard_changed, 0) != 0) {
    SetConsoleMode(keyboard_handle, saved_keyboard_mode);
  }
}

void WaitForKeyOrInput(int fd, bool keyboard, int seconds) {
  HANDLE h = win32::HandleOf(fd);
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
  if (keyboard && SaveKeyboard(fd)) {
    ReadKeys(fd, /*wait_for_key=*/false);
    while (!interrupt_requested && GetTickCount64() < end) {
      if (WaitForSingleObject(h, kLook) != WAIT_OBJECT_0) continue;
      INPUT_RECORD record;
      DWORD count = 0;
      // The key that ended the pause is taken; other events are passed over.
      if (!ReadConsoleInputW(h, &record, 1, &count)) break;
      if (count == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
    RestoreKeyboard();
    return;
  }
  // Piped input: waiting or ended input ends the pause at once; nothing is
  // read. A file (or NUL) has its input there, or at its end, already.
  if (GetFileType(h) != FILE_TYPE_PIPE) return;
  while (!interrupt_requested && GetTickCount64() < end) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(h, nullptr, 0, nullptr, &waiting, nullptr) || waiting > 0) return;
    Sleep(kLook / 5);
  }
}

}  // namespace terminal_io
}  // namespace rw
