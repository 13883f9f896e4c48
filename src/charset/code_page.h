// The DOS code page the database holds its text in, and single characters
// written in it or read out of it.
#pragma once

#include <string>
#include <string_view>

namespace rw {

enum class CodePage { k437, k850 };

// The code page named by RWGEDCOM_CODEPAGE (its value, or nullptr when it is
// not set): 850 for "850", otherwise 437, the code page of the DOS program.
CodePage DatabaseCodePage(const char* value);

// The character of one byte of text in the code page; bytes below 0x80 are ASCII.
char32_t CodePageChar(CodePage page, unsigned char byte);

// Appends one character in the code page: its own byte where the code page
// has it; else the letter with an accent fewer, down to its plain letter
// ("ő" -> "o", "ǻ" -> "å" where that exists); else a plain stand-in
// ("Ł" -> "L", "Œ" -> "OE", "€" -> "EUR"); else "?".
void AppendInCodePage(char32_t ch, CodePage page, std::string& out);

// Text of the database, in the code page, as UTF-8.
std::string CodePageToUtf8(std::string_view text, CodePage page);

}  // namespace rw
