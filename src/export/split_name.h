// A stored 40-character name split into the parts a GEDCOM name needs: the
// surname is found from the end, passing over suffixes and taking in one
// surname prefix (Van, de, Mc, ...).
#pragma once

#include <string>
#include <string_view>

namespace rw {

struct SplitName {
  std::string given;
  std::string surname;
  std::string suffix;
};

// Which words after the surname are suffixes. kPaf21, as readers of that
// dialect expect: words ending in ".", and by their first three characters
// Jr and Sr in any case, II, III and IV in capitals. kModern also takes, as
// whole words, the roman numerals I to X in capitals and Jr, Sr, Esq, MD,
// PhD and 2nd to 9th in any case.
enum class SuffixWords { kPaf21, kModern };

SplitName SplitStoredName(std::string_view name, SuffixWords words = SuffixWords::kPaf21);

// The three texts of the "1 NAME given/surname/" and "1 TITL title" lines.
struct GedcomName {
  std::string given;  // always holds exactly two blanks
  std::string surname;
  std::string title;  // empty: no TITL line
};

GedcomName PrepareNameForExport(const SplitName& split);

}  // namespace rw
