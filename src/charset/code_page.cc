/*
 * Maps bytes to characters by index into a 128-entry table, and characters to bytes by binary
 * search in a sorted copy of it; ASCII bypasses both. Writing tries plainer and plainer forms of a
 * character until one fits, with "?" as the last resort.
 */
#include "charset/code_page.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.h"
#include "base/utf8.h"
#include "charset/letters.h"
#include "charset/tables.h"

namespace rw {
namespace {

const char32_t* HighHalf(CodePage page) {
  return page == CodePage::k850 ? charset_tables::kCodePage850 : charset_tables::kCodePage437;
}

// The high half of a code page sorted by character, to find a character's byte.
using ByteIndex = std::array<std::pair<char32_t, unsigned char>, 128>;

// Pairs sort by character first, the order ByteOf's search relies on.
ByteIndex MakeByteIndex(CodePage page) {
  ByteIndex index;
  for (size_t i = 0; i < index.size(); ++i) {
    index[i] = {HighHalf(page)[i], static_cast<unsigned char>(0x80 + i)};
  }
  std::sort(index.begin(), index.end());
  return index;
}

// The byte of a character in the code page; 0 when it has none.
unsigned char ByteOf(CodePage page, char32_t ch) {
  static const ByteIndex index437 = MakeByteIndex(CodePage::k437);
  static const ByteIndex index850 = MakeByteIndex(CodePage::k850);
  const ByteIndex& index = page == CodePage::k850 ? index850 : index437;
  auto it = std::lower_bound(index.begin(), index.end(), ch,
                             [](const auto& entry, char32_t key) { return entry.first < key; });
  // The search may stop at a larger character, hence the equality test; 0 is free to mean none
  // because the indexed bytes start at 0x80.
  return it != index.end() && it->first == ch ? it->second : 0;
}

}  // namespace

CodePage DatabaseCodePage(const char* value) {
  if (value != nullptr && Trim(value) == "850") return CodePage::k850;
  return CodePage::k437;
}

char32_t CodePageChar(CodePage page, unsigned char byte) {
  return byte < 0x80 ? byte : HighHalf(page)[byte - 0x80];
}

void AppendInCodePage(char32_t ch, CodePage page, std::string& out) {
  char32_t letter = ch;
  do {
    if (letter < 0x80) {
      out += static_cast<char>(letter);
      return;
    }
    if (unsigned char byte = ByteOf(page, letter); byte != 0) {
      out += static_cast<char>(byte);
      return;
    }
    if (std::optional<std::string_view> text = StandInText(letter)) {
      out += *text;
      return;
    }
    // ő becomes o here and is written as ASCII on the next round; 0 means no accent is left and
    // ends the loop.
    letter = LessAccented(letter);
  } while (letter != 0);
  out += '?';
}

std::string CodePageToUtf8(std::string_view text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text) AppendUtf8(CodePageChar(page, static_cast<unsigned char>(byte)), out);
  return out;
}

}  // namespace rw
