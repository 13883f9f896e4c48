// The values of a modern (GEDCOM 5.5.1) export, made from what the database
// stores: dates in GEDCOM form (gedcom_dates.h), the name line without the
// padding and joins that readers of the PAF 2.1 dialect wanted, the sex, and
// long values cut into CONC pieces. Pure text functions; the character set is not touched
// here (long values are cut after they are turned into UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/gedcom_dates.h"  // the dates of the modern exports
#include "export/split_name.h"

namespace rw {

// The parts of a modern name: the NAME value "John Henry /Smith/ Jr" and the
// three pieces on their own. Blanks are the name's own, single, without
// padding; a word of underscores alone (the database's missing part "_____",
// or what the field's width left of it) is left out; a comma before the
// suffix is dropped.
struct ModernName {
  std::string value;  // given /surname/ suffix, as "1 NAME " takes it
  std::string given;
  std::string surname;
  std::string suffix;
};
ModernName ModernNameOf(const SplitName& split);

// "M" or "F" (either case) as stored gives that letter; anything else "U".
char ModernSex(std::string_view stored);
// GEDCOM 7 also has "X" (either case as stored).
char Gedcom7Sex(std::string_view stored);

// The longest line a modern export writes, without its line end.
constexpr size_t kMaxGedcomLine = 255;

// A UTF-8 value cut into a first piece of at most first_width bytes and
// further pieces (CONC lines) of at most conc_width bytes each; joined they
// are the value again. A cut never falls inside a UTF-8 sequence and, where
// the window allows, never next to a blank (readers trim the ends of line
// values). An empty value is one empty piece. Widths must be at least 4.
std::vector<std::string_view> SplitForConc(std::string_view value, size_t first_width,
                                           size_t conc_width);

}  // namespace rw
