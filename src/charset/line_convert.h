// One GEDCOM line turned from the file's character set into the database's
// code page, before any field is cut from it, so a field never holds part
// of a character.
#pragma once

#include <string>
#include <string_view>

#include "charset/code_page.h"
#include "charset/gedcom_charset.h"

namespace rw {

// Converts a line (without its line end) into out, which it replaces.
// - UTF-8 (and UTF-16, whose lines come through Utf16ToUtf8): a byte that is
//   not part of valid UTF-8 reads as code page 1252; a letter followed by
//   combining marks is the accented letter; a byte-order mark is dropped.
// - ANSEL: combining marks stand before their letter.
// - code page 1252: bytes 0x80-0xFF.
// - copied: the bytes as they are.
// Characters are written as AppendInCodePage writes them.
void ConvertLine(std::string_view line, GedcomCharset set, CodePage page, std::string& out);

// The character of an ANSEL byte 0x80-0xFF: a letter or sign, a combining
// mark (0xE0-0xFE), or U+FFFD where ANSEL has none.
char32_t AnselChar(unsigned char byte);

}  // namespace rw
