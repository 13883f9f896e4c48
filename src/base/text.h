// Small text helpers in the database's terms: columns counted from 1 (a
// column past the end of the line reads as empty), blanks trimmed, fields
// cut or blank padded to a width, letters and digits in ASCII only (the
// bytes of the DOS code page above 127 are never letters here).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rw {

// Columns from..to of a line, counted from 1; only the characters that exist.
inline std::string_view Columns(std::string_view line, int from, int to) {
  if (from < 1) from = 1;
  if (to < from || static_cast<size_t>(from) > line.size()) return {};
  size_t start = static_cast<size_t>(from - 1);
  size_t length = static_cast<size_t>(to - from + 1);
  return line.substr(start, length);
}

inline std::string_view TrimRight(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

inline std::string_view TrimLeft(std::string_view text) {
  size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

inline std::string_view Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

// Cut to width, or filled with blanks on the right to width.
inline std::string PadTo(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

inline bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// An ASCII letter a-z made a capital; every other byte kept.
inline char Capital(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}
// ASCII letters a-z made capitals; every other byte kept.
std::string Capitals(std::string_view text);
// Equal letters when both are made capitals.
bool SameLetters(std::string_view a, std::string_view b);

// Position (from 1) of the first "@" in the line; 0 when there is none.
int FirstAtSign(std::string_view line);

// The pieces of text between separators, empty pieces left out: "a  b" split
// on blanks gives "a" and "b".
std::vector<std::string_view> SplitOn(std::string_view text, char separator);

}  // namespace rw
