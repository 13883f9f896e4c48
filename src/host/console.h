// The text screen and keyboard as the program sees them: an 80 x 25 screen
// with a cursor, lines typed by the user, the bell, and pauses that a key
// press ends early. TerminalConsole is the real one; ScriptedConsole drives
// the dialogue in tests and records what was shown.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rw {

class Console {
 public:
  virtual ~Console() = default;
  virtual void ClearScreen() = 0;
  virtual void MoveTo(int row, int column) = 0;  // 1-based
  virtual void MoveToColumn(int column) = 0;     // on the current row
  virtual void Write(std::string_view text) = 0;
  // A row at a column of the current row put together in place: Row gives
  // room for its size characters, which the caller fills whole, and
  // ShowRow, the next call, shows them as MoveToColumn(column) and a Write
  // of them would. The real console gives the room in its own output, so
  // the row is copied once.
  virtual char* Row(int column, size_t size);
  virtual void ShowRow();
  virtual void Bell() = 0;
  virtual bool ReadLine(std::string& line) = 0;  // false: input ended
  virtual void Pause(int seconds) = 0;           // a key press ends it early
  // A line beside the screen, on standard error: the file and the system's
  // reason behind a report whose screen stays as it always was, or a notice
  // the screen has no place for.
  virtual void Note(std::string_view line);

  // Conveniences used everywhere.
  void WriteLine(std::string_view text = {}) {
    Write(text);
    Write("\n");
  }

 private:
  std::string row_;  // the row of Row, until ShowRow
  int row_column_ = 1;
};

// A 16-bit number shown inside a line: a leading blank (or the minus sign)
// and one trailing blank, so twelve reads " 12 ".
std::string NumberText(int n);

// The characters of NumberText(n) held in place, for a row put together
// without a string of its own.
class NumberChars {
 public:
  explicit NumberChars(int n);
  std::string_view text() const { return {chars_, length_}; }

 private:
  char chars_[16];
  size_t length_;
};

}  // namespace rw
