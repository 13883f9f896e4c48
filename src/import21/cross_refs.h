// The cross-reference tables of one PAF 2.1 import. An identifier is the
// whole text between its two "@" signs ("@I12@" is "I12"; trailing blanks do
// not count), of any length and any first character: "@I1@" and "@X1@" are
// two people, and "@2@", "@_@" or "@I@" are identifiers like any other.
// Which kind of record one names comes from the record's tag, never from the
// identifier. Each table gives an identifier an entry number, its rank among
// the distinct identifiers in the order they were first looked up;
// new_person_numbers and new_marriage_numbers of the import, indexed by
// entry, hold the new record numbers. The screen shows an identifier by its
// key: the text after its first character, cut or blank padded to 8
// ("12      ").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run/conversion_status.h"

namespace rw::paf21 {

constexpr int kMaxIndividualKeys = 13000;
constexpr int kMaxFamilyKeys = 7000;

// GEDCOM 7's pointer to nothing.
constexpr std::string_view kVoidIdentifier = "VOID";

// What a line's "@...@" holds.
enum class PointerKind {
  kIdentifier,
  kVoid,       // "@VOID@": no record, no number
  kMalformed,  // no "@", no closing "@", or nothing between the two
};
struct Pointer {
  PointerKind kind = PointerKind::kMalformed;
  std::string_view identifier;  // for kIdentifier: the text between the "@" signs
};

// The pointer that starts at the line's first "@" ("1 FAMS @F3@", "2 @I7@").
Pointer PointerOf(std::string_view line);

// A level-0 line: the record's tag and its identifier ("0 @I12@ INDI" is an
// INDI record named "I12"). has_identifier is false for a record that has
// none at all ("0 INDI"), when pointer is kMalformed. The tag is empty when
// the line is not of the form "0 [@identifier@ ]TAG[ value]".
struct RecordStart {
  std::string_view tag;
  Pointer pointer;
  bool has_identifier = false;
};
RecordStart RecordStartOf(std::string_view line);

// The key the screen shows for an identifier.
std::string ScreenKey(std::string_view identifier);

// Identifiers to entry numbers 1..capacity, filled in order of first appearance.
class KeyTable {
 public:
  KeyTable(int capacity, ConversionStatus& status);

  // The entry of an identifier, added when new, with the GEDCOM line number
  // of its first appearance. A new one that does not fit is told as over
  // the limit and ends the program.
  int Enter(std::string_view identifier, int line);
  int size() const { return size_; }
  // The line where the identifier of entry (1..size) first appeared.
  int first_line(int entry) const { return first_lines_[static_cast<size_t>(entry)]; }

 private:
  // A place of the table: the entry whose identifier hashes to it (or, when
  // that place is taken, to one before it), and a part of that hash, so
  // that most places passed over need no look at the identifier.
  struct Slot {
    uint32_t hash = 0;
    int entry = 0;  // 0: free
  };
  int capacity_;
  ConversionStatus& status_;
  int size_ = 0;
  // Open addressing over at least twice as many places as entries, so that
  // a search mostly ends at the first place it looks; the number of places
  // is a power of two, so the place of a hash is a mask away.
  std::vector<Slot> slots_;
  std::vector<std::string> identifiers_ = {""};  // by entry
  std::vector<int> first_lines_ = {0};
};

struct CrossRefs {
  explicit CrossRefs(ConversionStatus& status)
      : individuals(kMaxIndividualKeys, status), families(kMaxFamilyKeys, status) {}
  KeyTable individuals;
  KeyTable families;
};

// The entry of an identifier and its key.
struct KeyLookup {
  int entry = 0;
  std::string key;
};

// An individual identifier, met on GEDCOM line number line, in the individual table.
KeyLookup LookUpIndividual(CrossRefs& refs, std::string_view identifier, int line);
// A family identifier in the family table.
KeyLookup LookUpFamily(CrossRefs& refs, std::string_view identifier, int line);

}  // namespace rw::paf21
