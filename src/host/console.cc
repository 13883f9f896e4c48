#include "host/console.h"

#include <charconv>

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

std::string NumberText(int n) {
  char text[16];
  char* at = text;
  if (n >= 0) *at++ = ' ';
  at = std::to_chars(at, text + sizeof text - 1, n).ptr;  // room for the last blank
  *at++ = ' ';
  return std::string(text, at);
}

}  // namespace rw
