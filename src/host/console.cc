#include "host/console.h"

#include "host/terminal_io.h"

namespace rw {

void Console::Note(std::string_view line) {
  std::string text = "rwgedcom: " + std::string(line) + "\n";
  for (size_t done = 0; done < text.size();) {
    size_t n = 0;
    if (!terminal_io::WriteBytes(2, text.data() + done, text.size() - done, n) || n == 0) {
      break;  // nowhere to tell it; the run goes on
    }
    done += n;
  }
}

void Console::WriteAt(int column, std::initializer_list<std::string_view> pieces) {
  MoveToColumn(column);
  for (std::string_view piece : pieces) Write(piece);
}

// The digits are put in from the last one back, the blank after them first.
NumberChars::NumberChars(int n) {
  chars_[--start_] = ' ';
  unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
  do {
    chars_[--start_] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  chars_[--start_] = n < 0 ? '-' : ' ';
}

std::string NumberText(int n) { return std::string(NumberChars(n).text()); }

}  // namespace rw
