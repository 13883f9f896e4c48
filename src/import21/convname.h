// The GEDCOM name of a "1 NAME" line (given names /surname/ suffix) as the
// 40-character name field. Five underscores stand for a missing name part:
// a missing given name or an empty surname becomes "_____", five underscores
// in the GEDCOM name stay five underscores, and any other underscore becomes
// a blank.
#pragma once

#include <string>
#include <string_view>

namespace rw::paf21 {

// value is columns 8-47 of the "1 NAME" line; the result is 40 characters.
std::string ConvertName(std::string_view value);
// The same conversion at its whole length, not fitted to the field.
std::string ConvertNameText(std::string_view value);

}  // namespace rw::paf21
