#include "export/split_name.h"

#include <array>

#include "base/text.h"
#include "db/records.h"

namespace rw {
namespace {

constexpr int kNameWidth = NameRecord::name.width;

// The name field with positions counted from 1, as blanks beyond column 40.
class NameColumns {
 public:
  explicit NameColumns(std::string_view name) : text_(PadTo(name, kNameWidth)) {}
  char At(int pos) const {
    return pos >= 1 && pos <= kNameWidth ? text_[static_cast<size_t>(pos - 1)] : ' ';
  }
  bool Blank(int pos) const { return At(pos) == ' '; }
  std::string Span(int from, int to) const { return std::string(Columns(text_, from, to)); }
  std::string Upper(int from, int to) const {
    std::string out;
    for (int p = from; p <= to; ++p) out += At(p);
    return Capitals(out);
  }
  const std::string& whole() const { return text_; }

 private:
  std::string text_;
};

// Whether the word starting after the blank at pos is a suffix by its first
// three characters: Jr or Sr in any case, II, III or IV only in capitals.
bool IsSuffixWord(const NameColumns& n, int pos) {
  std::string upper = n.Upper(pos + 1, pos + 3);
  if (upper == "JR " || upper == "SR ") return true;
  std::string as_written;
  for (int p = pos + 1; p <= pos + 3; ++p) as_written += n.At(p);
  return as_written == "II " || as_written == "III" || as_written == "IV ";
}

// Whether the whole word from..to is one of the suffixes a modern name
// takes besides those above.
bool IsModernSuffixWord(const NameColumns& n, int from, int to) {
  static constexpr std::array<std::string_view, 10> kRoman = {"I",  "II",  "III",  "IV", "V",
                                                              "VI", "VII", "VIII", "IX", "X"};
  static constexpr std::array<std::string_view, 13> kWords = {
      "JR", "SR", "ESQ", "MD", "PHD", "2ND", "3RD", "4TH", "5TH", "6TH", "7TH", "8TH", "9TH"};
  std::string word = n.Span(from, to);
  for (std::string_view roman : kRoman) {
    if (word == roman) return true;
  }
  std::string upper = Capitals(word);
  for (std::string_view suffix : kWords) {
    if (upper == suffix) return true;
  }
  return false;
}

int WordsIn(std::string_view text) {
  int words = 0;
  bool in_word = false;
  for (char ch : text) {
    if (ch != ' ' && !in_word) ++words;
    in_word = ch != ' ';
  }
  return words;
}

bool IsSurnamePrefix(const std::string& upper_word) {
  static constexpr std::array<std::string_view, 8> kPrefixes = {"VAN", "VANDER", "VON", "ST",
                                                                "ST.", "DE",     "MC",  "MAC"};
  for (std::string_view p : kPrefixes) {
    if (upper_word == p) return true;
  }
  return false;
}

// The blank before a surname prefix standing just before the blank at pos,
// or pos itself when that word is no prefix (or is the first word).
int TakeSurnamePrefix(const NameColumns& n, int pos) {
  int p2 = pos;
  while (p2 > 2 && n.Blank(p2)) --p2;
  if (p2 < 3) return pos;
  int p3 = p2;
  while (p3 > 1 && !n.Blank(p3)) --p3;
  if (p3 < 2) return pos;
  return IsSurnamePrefix(n.Upper(p3 + 1, p2)) ? p3 : pos;
}

}  // namespace

SplitName SplitStoredName(std::string_view name, SuffixWords words) {
  NameColumns n(name);
  int pos = kNameWidth;  // the blank before the surname
  int end = pos;         // the last character of the surname
  for (;;) {
    while (pos > 2 && n.Blank(pos)) --pos;
    end = pos;
    while (pos > 1 && !n.Blank(pos)) --pos;
    if (pos < 3) break;
    // Suffixes are taken off the end one word at a time.
    if (n.At(end) == '.' || IsSuffixWord(n, pos)) continue;
    // Only where two words stay before it: "John X" keeps X as the surname.
    if (words == SuffixWords::kModern && IsModernSuffixWord(n, pos + 1, end) &&
        WordsIn(n.Span(1, pos - 1)) >= 2) {
      continue;
    }
    pos = TakeSurnamePrefix(n, pos);
    break;
  }
  if (end > 1 && n.At(end) == ',') --end;  // "Smith, Jr.": the comma goes with the suffix

  SplitName split;
  if (pos > 1) {
    split.surname = n.Span(pos + 1, end);
    split.given = n.Span(1, pos - 1);
    if (end < kNameWidth) split.suffix = n.Span(end + 1, kNameWidth);
  } else {
    split.given = n.whole();
  }
  return split;
}

namespace {

// GEDCOM readers of the day expect the given part to hold exactly two
// blanks: missing ones are added at the end, extra ones joined by "_".
std::string GivenPart(std::string_view given) {
  std::string part(Trim(given));
  for (;;) {
    size_t blanks = 0;
    for (char ch : part) blanks += ch == ' ';
    if (blanks == 2) return part;
    if (blanks < 2) return part.append(2 - blanks, ' ');
    part[part.find(' ')] = '_';
  }
}

}  // namespace

GedcomName PrepareNameForExport(const SplitName& split) {
  GedcomName out;
  out.given = GivenPart(split.given);
  out.surname = std::string(Trim(split.surname));
  std::string suffix = split.suffix;
  if (suffix.compare(0, 2, ", ") == 0) suffix.replace(0, 2, "  ");
  out.title = std::string(Trim(suffix));
  return out;
}

}  // namespace rw
