#include "export/modern_text.h"

#include "base/text.h"
#include "base/utf8.h"

namespace rw {
namespace {

// Runs of blanks made one, and the ends trimmed; words of underscores alone
// (the database's missing part, whole or cut short by the field) left out.
std::string NamePart(std::string_view text) {
  std::string out;
  for (std::string_view word : SplitOn(text, ' ')) {
    if (word.find_first_not_of('_') == std::string_view::npos) continue;
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// Where to end a piece of at most width bytes of text (which is longer):
// the last cut with no blank on either side and not inside a UTF-8
// sequence, else the last cut not inside a sequence.
size_t CutPoint(std::string_view text, size_t width) {
  size_t fallback = 0;
  for (size_t cut = width; cut > 0; --cut) {
    if (IsUtf8Continuation(text[cut])) continue;
    if (fallback == 0) fallback = cut;
    if (text[cut - 1] != ' ' && text[cut] != ' ') return cut;
  }
  return fallback > 0 ? fallback : width;  // width only for text that is not UTF-8
}

}  // namespace

ModernName ModernNameOf(const SplitName& split) {
  ModernName name;
  name.given = NamePart(split.given);
  name.surname = NamePart(split.surname);
  std::string_view suffix = Trim(split.suffix);
  if (!suffix.empty() && suffix.front() == ',') suffix.remove_prefix(1);
  name.suffix = NamePart(suffix);
  if (!name.given.empty()) name.value = name.given + " ";
  name.value += "/" + name.surname + "/";
  if (!name.suffix.empty()) name.value += " " + name.suffix;
  return name;
}

char ModernSex(std::string_view stored) {
  if (stored == "M" || stored == "m") return 'M';
  if (stored == "F" || stored == "f") return 'F';
  return 'U';
}

char Gedcom7Sex(std::string_view stored) {
  if (stored == "X" || stored == "x") return 'X';
  return ModernSex(stored);
}

std::vector<std::string_view> SplitForConc(std::string_view value, size_t first_width,
                                           size_t conc_width) {
  std::vector<std::string_view> pieces;
  size_t width = first_width;
  while (value.size() > width) {
    size_t cut = CutPoint(value, width);
    pieces.push_back(value.substr(0, cut));
    value.remove_prefix(cut);
    width = conc_width;
  }
  pieces.push_back(value);
  return pieces;
}

}  // namespace rw
