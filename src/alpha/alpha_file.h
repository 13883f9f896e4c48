// The alpha file alphfile.DT4, the database's name index: one 10-character
// key (five characters of the surname, five of the name's start) per name
// record, rebuilt over the whole name file at the end of every import.
#pragma once

#include <string>
#include <string_view>

#include "run/conversion.h"

namespace rw {

// The key of a 40-character name field.
std::string AlphaKey(std::string_view name);

// Rebuilds the alpha file and shows the closing messages; the import is then over.
void BuildAlphaFile(Conversion& c);

}  // namespace rw
