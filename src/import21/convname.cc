#include "import21/convname.h"

#include <array>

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

// What makes a name take the marks below, looked for at the character at of
// the name: a slash right after another (an empty surname, "//"), a slash
// with only blanks before it in the first four columns (no given name), the
// fifth dash of a run of five.
bool EmptySurnameAt(std::string_view name, size_t at) { return at > 0 && name[at - 1] == '/'; }
bool NoGivenNameAt(std::string_view name, size_t at) {
  return at <= 3 && IsBlankText(name.substr(0, at));
}
bool FiveDashesEndAt(std::string_view name, size_t at) {
  return at >= 4 && name.substr(at - 4, 5) == "-----";
}

// The characters of a name that conversion looks at: blanks, slashes,
// underscores and dashes. A table, so that each of the others, most of a
// name, takes one test on its way through.
constexpr std::array<bool, 256> kLookedAt = [] {
  std::array<bool, 256> looked_at{};
  for (char ch : {' ', '/', '_', '-'}) looked_at[static_cast<unsigned char>(ch)] = true;
  return looked_at;
}();

// A name with no underscore, no empty surname, no run of five dashes and a
// given name takes none of the marks below: its slashes become blanks and
// each run of blanks one blank, with none at the end. That is done here in
// the one reading that also looks for what would need a mark; false when
// the name needs one, with name to be made anew. name comes as long as value
// and leaves as long as the converted name.
bool ConvertPlainName(std::string_view value, std::string& name) {
  // Written through a pointer of its own: a char written through the string
  // could, for all the compiler knows, change the string, which it then reads anew.
  char* const out = name.data();
  size_t size = 0;
  for (size_t at = 0; at < value.size(); ++at) {
    const char ch = value[at];
    if (kLookedAt[static_cast<unsigned char>(ch)]) {
      if (ch == '_' || (ch == '-' && FiveDashesEndAt(value, at))) return false;
      if (ch == ' ' || ch == '/') {
        if (ch == '/' && (EmptySurnameAt(value, at) || NoGivenNameAt(value, at))) return false;
        if (size == 0 || out[size - 1] != ' ') out[size++] = ' ';
        continue;
      }
    }
    out[size++] = ch;
  }
  if (size > 0 && out[size - 1] == ' ') --size;  // the blank a last slash leaves
  name.resize(size);
  return true;
}

}  // namespace

std::string ConvertName(std::string_view value) { return PadTo(ConvertNameText(value), 40); }

std::string ConvertNameText(std::string_view value) {
  value = TrimRight(value);
  std::string name(value.size(), ' ');
  if (ConvertPlainName(value, name)) return name;
  name.assign(value);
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
