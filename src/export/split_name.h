// A stored 40-character name split into the parts a GEDCOM name needs: the
// surname is found from the end, passing over suffixes (Jr, Sr, II, III, IV,
// words ending in ".") and taking in one surname prefix (Van, de, Mc, ...).
#pragma once

#include <string>
#include <string_view>

namespace rw {

struct SplitName {
  std::string given;
  std::string surname;
  std::string suffix;
};

SplitName SplitStoredName(std::string_view name);

// The three texts of the "1 NAME given/surname/" and "1 TITL title" lines.
struct GedcomName {
  std::string given;  // always holds exactly two blanks
  std::string surname;
  std::string title;  // empty: no TITL line
};

GedcomName PrepareNameForExport(const SplitName& split);

}  // namespace rw
