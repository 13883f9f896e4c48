// The cross-reference tables of one PAF 2.1 import. An identifier such as
// "@I12@" is known by its key: the characters after its letter up to the
// closing "@", cut or blank padded to 8 ("12      "). Each table gives a key
// an entry number, its rank among the distinct keys in the order they were
// first looked up; new_person_numbers and new_marriage_numbers of the Conversion,
// indexed by entry, hold the new record numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/console.h"

namespace rw::paf21 {

constexpr int kMaxIndividualKeys = 13000;
constexpr int kMaxFamilyKeys = 7000;

// The key of the identifier whose first character after the letter is at
// column start. No value for a malformed identifier: no closing "@" at or
// after start, or nothing before it.
std::optional<std::string> IdentifierKey(std::string_view line, int start);

// Keys to entry numbers 1..capacity, filled in order of first appearance.
class KeyTable {
 public:
  KeyTable(int capacity, Console& console);

  // The entry of key, added when new. A new key that does not fit rings the
  // bell, shows "TOO MANY TO ADD ", pauses 4 seconds and ends the program.
  int Enter(const std::string& key);
  int size() const { return size_; }

 private:
  int capacity_;
  Console& console_;
  int size_ = 0;
  // An open-addressing index from the 8 key bytes to the entry (0: slot free),
  // at most half full.
  std::vector<uint64_t> slot_keys_;
  std::vector<int> slot_entries_;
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
