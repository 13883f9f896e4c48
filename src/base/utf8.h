// UTF-8 read and written a character at a time: the bytes that continue a
// character, the character at the front of a text, its length, and a
// character appended.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rw {

// A byte that continues a UTF-8 character (10xxxxxx) rather than starting one.
inline bool IsUtf8Continuation(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// The character of a valid UTF-8 sequence of two to four bytes at the front
// of text (no overlong forms, surrogates or values past U+10FFFF), and its
// length; a length of 0 when the first byte does not start one.
char32_t DecodeUtf8(std::string_view text, size_t& length);
// The length of the valid UTF-8 character at text[at] (1 for ASCII); 0 when
// the bytes there are not one.
size_t Utf8Length(std::string_view text, size_t at);

// Appends a character as UTF-8. Surrogates and values past U+10FFFF
// are written as U+FFFD.
void AppendUtf8(char32_t ch, std::string& out);

}  // namespace rw
