#include "import21/convname.h"

#include "base/text.h"

namespace rw::paf21 {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool LacksGivenName(std::string_view text) {
  size_t slash = text.find('/');
  return slash != std::string::npos && slash <= 3 && text.find_first_not_of(' ') == slash;
}

// Trailing blanks removed and every run of blanks made one blank.
std::string SingleBlanks(std::string_view text) {
  std::string out;
  for (char ch : TrimRight(text)) {
    if (ch == ' ' && !out.empty() && out.back() == ' ') continue;
    out += ch;
  }
  return out;
}

}  // namespace

std::string ConvertName(std::string_view value) { return PadTo(ConvertNameText(value), 40); }

std::string ConvertNameText(std::string_view value) {
  value = TrimRight(value);
  // A name with no underscore, no empty surname, no run of five dashes and a
  // given name takes none of the marks below: its slashes become blanks and
  // each run of blanks one blank, in one go.
  if (value.find('_') == std::string_view::npos && value.find("//") == std::string_view::npos &&
      value.find("-----") == std::string_view::npos && !LacksGivenName(value)) {
    std::string name(value.size(), ' ');
    size_t size = 0;
    for (char ch : value) {
      if (ch == '/') ch = ' ';
      if (ch == ' ' && size > 0 && name[size - 1] == ' ') continue;
      name[size++] = ch;
    }
    if (size > 0 && name[size - 1] == ' ') --size;  // the blank a last slash leaves
    name.resize(size);
    return name;
  }
  std::string name(value);
  ReplaceAll(name, "_____", "-----");
  if (LacksGivenName(name)) name.insert(0, "----- ");
  size_t empty_surname = name.find("//");
  if (empty_surname != std::string::npos) name.insert(empty_surname + 1, "-----");
  for (char& ch : name) {
    if (ch == '/') ch = ' ';
  }
  name = SingleBlanks(name);
  for (char& ch : name) {
    if (ch == '_') ch = ' ';
  }
  ReplaceAll(name, "-----", "_____");
  return name;
}

}  // namespace rw::paf21
