#include "host/console.h"

#include <unistd.h>

namespace rw {

void Console::Note(std::string_view line) {
  std::string text = "rwgedcom: " + std::string(line) + "\n";
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(2, text.data() + done, text.size() - done);
    if (n <= 0) break;  // nowhere to tell it; the run goes on
    done += static_cast<size_t>(n);
  }
}

std::string NumberText(int n) {
  std::string digits = std::to_string(n);
  return (n < 0 ? "" : " ") + digits + " ";
}

}  // namespace rw
