// The character tables the conversions read: the high halves of the DOS code
// pages 437 and 850, the printable controls of Windows code page 1252, the
// accents of the Latin letters and the plain stand-ins of letters without
// one. Generated into tables.cc by tools/make_charset_tables.py.
#pragma once

#include <cstddef>

namespace rw::charset_tables {

// Characters of the bytes 0x80-0xFF.
extern const char32_t kCodePage437[128];
extern const char32_t kCodePage850[128];
// Characters of the bytes 0x80-0x9F; 0 where the code page has none. The
// bytes 0xA0-0xFF are the Latin-1 characters of the same number.
extern const char32_t kWindows1252Controls[32];

// A letter with an accent: its letter with one accent fewer, and that accent
// as a combining mark. Sorted by the accented letter.
struct Decomposition {
  char32_t composed;
  char32_t base;
  char32_t mark;
};
extern const Decomposition kDecompositions[];
extern const size_t kDecompositionCount;

// Plain text standing in for a character that has no accent to take off
// ("Ł" -> "L", "Œ" -> "OE", "€" -> "EUR"); may be empty for an invisible one.
// Sorted by the character.
struct StandIn {
  char32_t ch;
  const char* text;
};
extern const StandIn kStandIns[];
extern const size_t kStandInCount;

// The canonical combining class of the marks U+0300-U+036F.
extern const unsigned char kMarkClasses[112];

}  // namespace rw::charset_tables
