/*
 * Supplies a default row buffer, notes on standard error, and numbers set between blanks.
 */
#include "host/console.h"

#include <charconv>

#include "host/terminal_io.h"

namespace rw {

void Console::Note(std::string_view line) {
  std::string text = "rwgedcom: " + std::string(line) + "\n";
  for (size_t done = 0; done < text.size();) {
    size_t n = 0;
    // A write may take only part of the text, so the loop resumes after done; stopping at n == 0
    // keeps it from spinning forever.
    if (!terminal_io::WriteBytes(2, text.data() + done, text.size() - done, n) || n == 0) {
      break;  // nowhere to tell it; the run goes on
    }
    done += n;
  }
}

char* Console::Row(int column, size_t size) {
  row_column_ = column;
  row_.assign(size, ' ');
  return row_.data();
}

void Console::ShowRow() {
  MoveToColumn(row_column_);
  Write(row_);
}

NumberChars::NumberChars(int n) {
  char* at = chars_;
  // to_chars writes a minus itself, so -5 becomes "-5 ".
  if (n >= 0) *at++ = ' ';
  at = std::to_chars(at, chars_ + sizeof chars_ - 1, n).ptr;  // room for the last blank
  *at++ = ' ';
  length_ = static_cast<size_t>(at - chars_);
}

std::string NumberText(int n) { return std::string(NumberChars(n).text()); }

}  // namespace rw
