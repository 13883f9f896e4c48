#include "host/terminal_console.h"

#include <cstring>

#include "base/utf8.h"
#include "host/interrupt.h"
#include "host/program_end.h"
#include "host/terminal_io.h"

namespace rw {
namespace {

constexpr int64_t kFlushIntervalMs = 100;

}  // namespace

TerminalConsole::TerminalConsole(int input_fd, int output_fd)
    : in_(input_fd),
      out_(output_fd),
      screen_(IsTerminal(output_fd)),
      keyboard_(IsTerminal(input_fd)),
      pending_(new char[kFlushSize]),
      last_flush_ms_(terminal_io::CoarseMilliseconds()) {
  // Ctrl-C in the middle of a pause gives the terminal its settings back.
  SetInterruptHook(terminal_io::RestoreKeyboard);
  terminal_io::BeginScreen(out_, screen_);
}

TerminalConsole::~TerminalConsole() {
  Flush();
  terminal_io::EndScreen();
}

void TerminalConsole::WriteOut(const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    size_t n = 0;
    if (!terminal_io::WriteBytes(out_, data + done, size - done, n) || n == 0) {
      break;  // nowhere to show it; the work goes on
    }
    done += n;
  }
}

void TerminalConsole::Flush() {
  WriteOut(pending_.get(), pending_size_);
  pending_size_ = 0;
  last_flush_ms_ = terminal_io::CoarseMilliseconds();
}

inline void TerminalConsole::Put(std::string_view text) {
  if (text.size() > kFlushSize - pending_size_) {
    PutBeyondRoom(text);
  } else if (!text.empty()) {  // an empty text may have no bytes to point at
    std::memcpy(pending_.get() + pending_size_, text.data(), text.size());
    pending_size_ += text.size();
  }
}

// What is held goes out first; a text as large as the room goes out at once.
void TerminalConsole::PutBeyondRoom(std::string_view text) {
  Flush();
  if (text.size() >= kFlushSize) {
    WriteOut(text.data(), text.size());
  } else {
    std::memcpy(pending_.get(), text.data(), text.size());
    pending_size_ = text.size();
  }
}

void TerminalConsole::ClearScreen() {
  if (screen_) Write("\x1b[2J\x1b[H");
}

namespace {

// The decimal text of n put in just before end (at most 11 characters);
// gives where it begins.
char* DigitsBefore(char* end, int n) {
  unsigned value = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  do {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  if (n < 0) *--end = '-';
  return end;
}

}  // namespace

void TerminalConsole::MoveTo(int row, int column) {
  if (!screen_) return;
  char sequence[32];
  char* end = sequence + sizeof sequence;
  char* at = end;
  *--at = 'H';
  at = DigitsBefore(at, column);
  *--at = ';';
  at = DigitsBefore(at, row);
  *--at = '[';
  *--at = '\x1b';
  Write(std::string_view(at, static_cast<size_t>(end - at)));
}

void TerminalConsole::PutColumnSequence(int column) {
  if (column >= 1 && column <= 99) {  // the screen's own columns, the digits put in straight
    const bool one_digit = column < 10;
    const char digits[5] = {'\x1b', '[',
                            static_cast<char>('0' + (one_digit ? column : column / 10)),
                            one_digit ? 'G' : static_cast<char>('0' + column % 10), 'G'};
    Put(std::string_view(digits, one_digit ? 4 : 5));
    return;
  }
  char sequence[16];
  char* end = sequence + sizeof sequence;
  char* at = end;
  *--at = 'G';
  at = DigitsBefore(at, column);
  *--at = '[';
  *--at = '\x1b';
  Put(std::string_view(at, static_cast<size_t>(end - at)));
}

inline void TerminalConsole::PutColumn(int column) {
  if (screen_) {
    PutColumnSequence(column);
  } else if (column == 1) {
    Put("\r");
  }
}

// A move alone shows nothing new, so only a full room makes it write; the
// text that follows it is written in time.
void TerminalConsole::MoveToColumn(int column) {
  PutColumn(column);
  if (pending_size_ == kFlushSize) Flush();
}

void TerminalConsole::Write(std::string_view text) {
  Put(text);
  FlushWhenDue();
}

// The room of a row is taken in the output held, after what is held went
// out if the row would run past its end; only a row larger than the whole
// room is put together apart.
char* TerminalConsole::Row(int column, size_t size) {
  PutColumn(column);
  if (size > kFlushSize - pending_size_) return RowBeyondRoom(size);
  char* row = pending_.get() + pending_size_;
  pending_size_ += size;
  return row;
}

char* TerminalConsole::RowBeyondRoom(size_t size) {
  Flush();
  if (size <= kFlushSize) {
    pending_size_ = size;
    return pending_.get();
  }
  row_apart_.assign(size, ' ');
  return row_apart_.data();
}

void TerminalConsole::ShowRow() {
  if (!row_apart_.empty()) {
    ShowRowApart();
  } else {
    FlushWhenDue();
  }
}

void TerminalConsole::ShowRowApart() {
  WriteOut(row_apart_.data(), row_apart_.size());
  row_apart_.clear();
  FlushWhenDue();
}

void TerminalConsole::FlushWhenDue() {
  if (pending_size_ == kFlushSize ||
      (screen_ && terminal_io::CoarseMilliseconds() - last_flush_ms_ >= kFlushIntervalMs)) {
    Flush();
  }
}

void TerminalConsole::Bell() { Write("\a"); }

void TerminalConsole::Note(std::string_view line) {
  Flush();
  Console::Note(line);
}

bool TerminalConsole::FillInput() {
  if (input_ended_) return false;
  char buffer[4096];
  for (;;) {
    size_t n = 0;
    terminal_io::Read read = terminal_io::ReadBytes(in_, buffer, sizeof buffer, n);
    if (read == terminal_io::Read::kInterrupted) {
      CheckInterrupt();
      continue;
    }
    if (read == terminal_io::Read::kEnded || n == 0) {
      input_ended_ = true;
      return false;
    }
    input_.erase(0, input_pos_);
    input_pos_ = 0;
    input_.append(buffer, n);
    return true;
  }
}

// The next byte typed; false when input has ended.
bool TerminalConsole::NextKey(char& key) {
  if (input_pos_ >= input_.size() && !FillInput()) return false;
  key = input_[input_pos_++];
  return true;
}

// A line typed at the terminal, edited here rather than by the terminal
// driver, so that arrow keys and other escape sequences move the cursor
// (left, right, home, end, delete) instead of becoming part of the answer.
namespace {

// The bytes a UTF-8 character takes from its lead byte (1 for any other byte).
size_t CharLength(char lead) {
  unsigned char byte = static_cast<unsigned char>(lead);
  return byte >= 0xF0 && byte < 0xF8 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

}  // namespace

bool TerminalConsole::ReadEditedLine(std::string& line) {
  terminal_io::ReadKeys(in_, /*wait_for_key=*/true);
  // The cursor is a byte position at the start of a character; the screen
  // shows one column per character (a UTF-8 character takes several bytes).
  size_t cursor = 0;
  auto columns = [&line](size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i) n += !IsUtf8Continuation(line[i]);
    return n;
  };
  auto char_before = [&line](size_t at) {
    while (at > 0 && IsUtf8Continuation(line[--at])) {
    }
    return at;
  };
  auto char_after = [&line](size_t at) {
    if (at < line.size()) ++at;
    while (at < line.size() && IsUtf8Continuation(line[at])) ++at;
    return at;
  };
  auto back = [this](size_t n) { Write(std::string(n, '\b')); };
  auto redraw_tail = [&](size_t erased) {  // from the cursor to the end, then back
    Write(line.substr(cursor) + std::string(erased, ' '));
    back(columns(cursor, line.size()) + erased);
  };
  bool typed = false;
  bool held = false;  // a key read ahead, still to be handled
  char key = 0;
  for (;;) {
    Flush();
    if (!held && !NextKey(key)) break;
    held = false;
    typed = true;
    if (key == '\n' || key == '\r') {
      Write("\r\n");
      break;
    }
    if (key == 0x7F || key == '\b') {
      if (cursor == 0) continue;
      size_t start = char_before(cursor);
      back(1);
      line.erase(start, cursor - start);
      cursor = start;
      redraw_tail(1);
    } else if (key == 0x04 && line.empty()) {  // Ctrl-D on an empty line: input ends
      typed = false;
      break;
    } else if (key == 0x15) {  // Ctrl-U: the whole line goes
      back(columns(0, cursor));
      size_t had = columns(0, line.size());
      cursor = 0;
      line.clear();
      redraw_tail(had);
    } else if (key == 0x1B) {
      std::string sequence;
      char next = 0;
      if (!NextKey(next)) break;
      if (next == '[' || next == 'O') {
        while (NextKey(next) && (next < 0x40 || next > 0x7E)) sequence += next;
      }
      if (next == 'D' && cursor > 0) {
        back(1);
        cursor = char_before(cursor);
      } else if (next == 'C' && cursor < line.size()) {
        size_t end = char_after(cursor);
        Write(line.substr(cursor, end - cursor));
        cursor = end;
      } else if (next == 'H' || (next == '~' && (sequence == "1" || sequence == "7"))) {
        back(columns(0, cursor));
        cursor = 0;
      } else if (next == 'F' || (next == '~' && (sequence == "4" || sequence == "8"))) {
        Write(line.substr(cursor));
        cursor = line.size();
      } else if (next == '~' && sequence == "3" && cursor < line.size()) {
        line.erase(cursor, char_after(cursor) - cursor);
        redraw_tail(1);
      }
    } else if (static_cast<unsigned char>(key) >= 0x20 || key == '\t') {
      // A whole UTF-8 character goes in at once; a byte that cannot go on
      // one (another code page's letter) is a character of its own.
      std::string typed_char(1, key);
      for (size_t more = CharLength(key) - 1; more > 0; --more) {
        if (!NextKey(key)) break;
        if (!IsUtf8Continuation(key)) {
          held = true;
          break;
        }
        typed_char += key;
      }
      line.insert(cursor, typed_char);
      Write(line.substr(cursor));
      cursor += typed_char.size();
      back(columns(cursor, line.size()));
    }
  }
  Flush();
  terminal_io::RestoreKeyboard();
  return typed;
}

bool TerminalConsole::ReadLine(std::string& line) {
  Flush();
  line.clear();
  if (keyboard_ && screen_ && terminal_io::SaveKeyboard(in_)) return ReadEditedLine(line);
  bool any = false;
  for (;;) {
    size_t nl = input_.find('\n', input_pos_);
    if (nl != std::string::npos) {
      line.append(input_, input_pos_, nl - input_pos_);
      input_pos_ = nl + 1;
      any = true;
      break;
    }
    if (input_pos_ < input_.size()) any = true;
    line.append(input_, input_pos_, std::string::npos);
    input_pos_ = input_.size();
    if (!FillInput()) break;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!any) return false;
  if (!screen_) Write("\n");
  return true;
}

void TerminalConsole::Pause(int seconds) {
  Flush();
  CheckInterrupt();
  if (seconds <= 0 || input_pos_ < input_.size() || input_ended_) return;
  terminal_io::WaitForKeyOrInput(in_, keyboard_, seconds);
  CheckInterrupt();
}

}  // namespace rw
