// The values of a modern (GEDCOM 5.5.1) export, made from what the database
// stores: dates in GEDCOM form, the name line without the padding and joins
// that readers of the PAF 2.1 dialect wanted, the sex, and long values cut
// into CONC pieces. Pure text functions; the character set is not touched
// here (long values are cut after they are turned into UTF-8).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/split_name.h"

namespace rw {

// A stored 15-character date as a GEDCOM date value:
//  - the layouts the imports write, with or without a qualifier in front
//    (ABT, CIR, BEF, AFT, also CAL, EST, FROM, TO, BET ... AND, as written or
//    in any case): 04-MAY-1954, 04 MAY 1954, 05/04/1954, 05-04-1954,
//    MAY-04-1954, MAY 04 1954 and the eight digits 05041954, all giving
//    "4 MAY 1954"; a dual year 1710/11 is kept; CIR becomes ABT;
//  - an unknown day (00, ??, __) is left out, and so is an unknown month
//    (00, ___) with its day: "00 ___ 1950" gives "1950";
//  - eight digits are read month, day, year, as the import stores them; when
//    that cannot be a date they are read as day, month, year, then as year,
//    month, day ("19540504"); six digits are month, day and a year 19YY;
//  - anything else, also an impossible day or a year that is not 3-4 digits,
//    is a date phrase "(text)"; a blank field gives "" (no DATE line).
std::string ModernDate(std::string_view stored);

// The parts of a modern name: the NAME value "John Henry /Smith/ Jr" and the
// three pieces on their own. Blanks are the name's own, single, without
// padding; a part that is "_____" (the database's missing part) is empty; a
// comma before the suffix is dropped.
struct ModernName {
  std::string value;  // given /surname/ suffix, as "1 NAME " takes it
  std::string given;
  std::string surname;
  std::string suffix;
};
ModernName ModernNameOf(const SplitName& split);

// "M" or "F" (either case) as stored gives that letter; anything else "U".
char ModernSex(std::string_view stored);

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
