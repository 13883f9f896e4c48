/*
 * Decoding takes the number of bytes still to come and the limits of the second byte from the lead
 * byte, then adds six bits per byte. The length stays 0 until the whole sequence has passed, so
 * callers test the length and not the character returned.
 */
#include "base/utf8.h"

namespace rw {

char32_t DecodeUtf8(std::string_view text, size_t& length) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Read without a size check, so text must not be empty.
  const unsigned char lead = byte(0);
  length = 0;
  size_t need;
  char32_t ch;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // need leaves out the lead byte, so a sequence cut short by the end of text stops here, before
  // byte(i) reads past it.
  if (text.size() <= need) return 0;
  for (size_t i = 1; i <= need; ++i) {
    unsigned char next = byte(i);
    if (i == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return 0;
    // For C3 A9, 0x03 moves up to 0xC0 and 0x29 makes it 0xE9.
    ch = (ch << 6) | (next & 0x3F);
  }
  length = need + 1;
  return ch;
}

void AppendUtf8(char32_t ch, std::string& out) {
  if ((ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) ch = 0xFFFD;
  auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (ch < 0x80) {
    put(ch);
  } else if (ch < 0x800) {
    put(0xC0 | (ch >> 6));
    put(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    put(0xE0 | (ch >> 12));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  } else {
    put(0xF0 | (ch >> 18));
    put(0x80 | ((ch >> 12) & 0x3F));
    put(0x80 | ((ch >> 6) & 0x3F));
    put(0x80 | (ch & 0x3F));
  }
}

size_t Utf8Length(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  if (static_cast<unsigned char>(text[at]) < 0x80) return 1;
  size_t length = 0;
  DecodeUtf8(text.substr(at), length);
  return length;
}

}  // namespace rw
