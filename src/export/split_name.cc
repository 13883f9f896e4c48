#include "export/split_name.h"

namespace rw {

// Placeholders until name splitting lands.
SplitName SPLITNAME(std::string_view) { return {}; }
GedcomName PrepareNameForExport(const SplitName&) { return {}; }

}  // namespace rw
