#include "charset/line_convert.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/utf8.h"
#include "charset/letters.h"
#include "charset/tables.h"

namespace rw {
namespace {

// More marks than any letter carries; further ones are dropped.
constexpr size_t kMostMarks = 8;

constexpr char32_t kNoCharacter = 0xFFFD;  // written as "?"

// ANSEL 0xA1-0xCF: letters and signs. 0xC7 and 0xCF are both eszett (the
// library and the genealogy variants), 0xC8 the euro.
constexpr std::array<char32_t, 0xD0 - 0xA0> kAnselSigns = {
    0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,  // A0
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,       // A8
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // B0
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0,  // B8
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // C0
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,  // C8
};

// ANSEL 0xE0-0xFE: combining marks.
constexpr std::array<char32_t, 0xFF - 0xE0> kAnselMarks = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313,          // F8
};

char32_t Windows1252Char(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  char32_t ch = charset_tables::kWindows1252Controls[byte - 0x80];
  return ch != 0 ? ch : kNoCharacter;
}

// Puts letters and their marks together and writes them in the code page.
class LetterWriter {
 public:
  LetterWriter(CodePage page, std::string& out) : page_(page), out_(out) {}

  void AddMark(char32_t mark) {
    if (mark_count_ < kMostMarks) marks_[mark_count_++] = mark;
  }
  // Writes a letter with the marks gathered for it; a mark that does not go
  // on it is dropped.
  void Write(char32_t letter) {
    if (mark_count_ > 0) {
      auto marks = std::span(marks_).first(mark_count_);
      std::stable_sort(marks.begin(), marks.end(),
                       [](char32_t a, char32_t b) { return MarkClass(a) < MarkClass(b); });
      for (char32_t mark : marks) {
        if (char32_t composed = Compose(letter, mark); composed != 0) letter = composed;
      }
      mark_count_ = 0;
    }
    AppendInCodePage(letter, page_, out_);
  }
  void DropMarks() { mark_count_ = 0; }

 private:
  CodePage page_;
  std::string& out_;
  std::array<char32_t, kMostMarks> marks_{};
  size_t mark_count_ = 0;
};

void ConvertUtf8(std::string_view line, CodePage page, std::string& out) {
  LetterWriter writer(page, out);
  char32_t pending = 0;  // the letter the next marks go on
  bool has_pending = false;
  auto flush = [&] {
    if (has_pending) writer.Write(pending);
    has_pending = false;
  };
  for (size_t i = 0; i < line.size();) {
    size_t length;
    char32_t ch = DecodeUtf8(line.substr(i), length);
    if (length == 0) {
      ch = Windows1252Char(static_cast<unsigned char>(line[i]));
      length = 1;
    }
    i += length;
    if (IsCombiningMark(ch)) {
      if (has_pending) writer.AddMark(ch);  // a mark on nothing is dropped
      continue;
    }
    flush();
    pending = ch;
    has_pending = true;
  }
  flush();
}

void ConvertAnsel(std::string_view line, CodePage page, std::string& out) {
  LetterWriter writer(page, out);
  for (char byte : line) {
    char32_t ch = AnselChar(static_cast<unsigned char>(byte));
    if (IsCombiningMark(ch)) {
      writer.AddMark(ch);
    } else {
      writer.Write(ch);
    }
  }
  writer.DropMarks();  // marks at the end of the line have no letter
}

void ConvertWindows1252(std::string_view line, CodePage page, std::string& out) {
  for (char byte : line) {
    AppendInCodePage(Windows1252Char(static_cast<unsigned char>(byte)), page, out);
  }
}

}  // namespace

char32_t AnselChar(unsigned char byte) {
  if (byte < 0x80) return byte;
  char32_t ch = 0;
  if (byte >= 0xA0 && byte < 0xD0) ch = kAnselSigns[byte - 0xA0];
  if (byte >= 0xE0 && byte < 0xFF) ch = kAnselMarks[byte - 0xE0];
  return ch != 0 ? ch : kNoCharacter;
}

void ConvertLine(std::string_view line, GedcomCharset set, CodePage page, std::string& out) {
  out.clear();
  if (set == GedcomCharset::kCopied || std::all_of(line.begin(), line.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x80;
      })) {
    out.assign(line);
    return;
  }
  switch (set) {
    case GedcomCharset::kUtf8:
    case GedcomCharset::kUtf16Le:
    case GedcomCharset::kUtf16Be: ConvertUtf8(line, page, out); return;
    case GedcomCharset::kAnsel: ConvertAnsel(line, page, out); return;
    case GedcomCharset::kWindows1252: ConvertWindows1252(line, page, out); return;
    case GedcomCharset::kCopied: break;
  }
}

}  // namespace rw
