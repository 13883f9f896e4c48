// The cross-reference tables of one PAF 2.1 import. An identifier such as
// "@I12@" is known by the whole text after its letter up to the closing "@"
// ("12"; trailing blanks do not count), of any length, as today's programs
// write long ones ("@I102233434568@"). Each table gives an identifier an
// entry number, its rank among the distinct identifiers in the order they
// were first looked up; new_person_numbers and new_marriage_numbers of the
// Conversion, indexed by entry, hold the new record numbers. The screen
// shows an identifier by its key: the text cut or blank padded to 8
// ("12      ").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/console.h"

namespace rw::paf21 {

constexpr int kMaxIndividualKeys = 13000;
constexpr int kMaxFamilyKeys = 7000;

// The text of the identifier whose first character after the letter is at
// column start, without trailing blanks. No value for a malformed
// identifier: no closing "@" at or after start, or nothing before it.
std::optional<std::string_view> IdentifierText(std::string_view line, int start);
// Its key as the screen shows it.
std::optional<std::string> IdentifierKey(std::string_view line, int start);

// Identifiers to entry numbers 1..capacity, filled in order of first appearance.
class KeyTable {
 public:
  KeyTable(int capacity, Console& console);

  // The entry of an identifier, added when new. A new one that does not fit
  // rings the bell, shows "TOO MANY TO ADD ", pauses 4 seconds and ends the
  // program.
  int Enter(std::string_view identifier);
  int size() const { return size_; }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  int capacity_;
  Console& console_;
  int size_ = 0;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> entries_;
};

struct CrossRefs {
  explicit CrossRefs(Console& console)
      : individuals(kMaxIndividualKeys, console), families(kMaxFamilyKeys, console) {}
  KeyTable individuals;
  KeyTable families;
};

// The entry (0 for a malformed identifier: no reference) and the key.
struct KeyLookup {
  int entry = 0;
  std::string key;
};

// An individual identifier of line, from column start, in the individual table.
KeyLookup LookUpIndividual(CrossRefs& refs, std::string_view line, int start);
// A family identifier in the family table.
KeyLookup LookUpFamily(CrossRefs& refs, std::string_view line, int start);

}  // namespace rw::paf21
