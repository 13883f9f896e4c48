// Letters and their accents: a letter composed with a combining mark, the
// same letter with an accent fewer, and the plain stand-in of a letter that
// has no accent to take off.
#pragma once

#include <optional>
#include <string_view>

namespace rw {

bool IsCombiningMark(char32_t ch);
// The order in which marks are put on a letter (lower first).
int MarkClass(char32_t mark);
// The letter with the mark put on it; 0 when no such character exists.
char32_t Compose(char32_t letter, char32_t mark);
// The letter with its last accent taken off ("ǻ" -> "å" -> "a"); 0 when it has none.
char32_t LessAccented(char32_t ch);
// Plain text for a character without an accent to take off ("Ł" -> "L",
// "Œ" -> "OE"); empty for an invisible one (a soft hyphen); no value when
// there is none.
std::optional<std::string_view> StandInText(char32_t ch);

}  // namespace rw
