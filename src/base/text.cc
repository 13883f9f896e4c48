/*
 * Small text helpers; the comparing ones go through Capital, so case does not matter to them.
 */
#include "base/text.h"

namespace rw {

std::string Capitals(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = Capital(ch);
  return out;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Capital(a[i]) != Capital(b[i])) return false;
  }
  return true;
}

int FirstAtSign(std::string_view line) {
  size_t at = line.find('@');
  // Positions count from 1, which leaves 0 free to mean none.
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    std::string_view part = text.substr(start, at == std::string_view::npos ? at : at - start);
    // Empty parts are dropped: "a,,b" gives "a" and "b". The parts are views, valid only while the
    // text lives.
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace rw
