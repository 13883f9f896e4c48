// The console rules for typed answers, shared by every question of the
// dialogue: the prompt is shown exactly as given, leading blanks and tabs are
// skipped and trailing blanks dropped, an answer that begins with a double
// quote is taken literally up to the closing quote, and an unquoted comma is
// refused with "Redo from start" and the same prompt again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/console.h"

namespace rw {

// The text of one typed line under the console rules; no value when the line
// must be refused ("Redo from start").
std::optional<std::string> ParseTextAnswer(std::string_view line);

// A 16-bit whole number from a typed line: empty is 0, a decimal is rounded
// half to even; no value for anything else or anything out of range.
std::optional<int> ParseNumberAnswer(std::string_view line);

// Asks until the answer is accepted. Input that ends here ends the program
// with status 1.
std::string AskText(Console& console, std::string_view prompt);
int AskNumber(Console& console, std::string_view prompt);

}  // namespace rw
