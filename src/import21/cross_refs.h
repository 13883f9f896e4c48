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

#include "base/text.h"
#include "base/zeroed_array.h"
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

// The first ch in line at or after from, or npos. Identifiers and tags are a
// few characters long, and a plain loop finds their ends sooner than a call
// to the library's search would.
inline size_t FindChar(std::string_view line, char ch, size_t from) {
  for (size_t at = from; at < line.size(); ++at) {
    if (line[at] == ch) return at;
  }
  return std::string_view::npos;
}

// The pointer whose opening "@" is at index at of line; close is the index
// of its closing "@".
inline Pointer PointerBetween(std::string_view line, size_t at, size_t close) {
  std::string_view text = line.substr(at + 1, close - at - 1);
  // Most identifiers end in no blank.
  if (!text.empty() && text.back() == ' ') text = TrimRight(text);
  if (text.empty()) return {};
  if (text == kVoidIdentifier) return Pointer{PointerKind::kVoid, {}};
  return Pointer{PointerKind::kIdentifier, text};
}

// The pointer that starts at the line's first "@" ("1 FAMS @F3@", "2 @I7@").
// Inline, as every reference line is read for one: where the line holds an
// identifier, its reader then makes no call at all.
inline Pointer PointerOf(std::string_view line) {
  const size_t at = FindChar(line, '@', 0);
  if (at == std::string_view::npos) return {};
  const size_t close = FindChar(line, '@', at + 1);
  if (close == std::string_view::npos) return {};
  return PointerBetween(line, at, close);
}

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
constexpr size_t kScreenKeyWidth = 8;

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
    int entry = 0;      // 0: free
    uint32_t text = 0;  // where hashed_ holds the identifier
  };
  // The entry of an identifier of the table's numbered form: its letter
  // and a number of no leading zero below the size of numbered_ ("I123" with
  // letter_ 'I'). The entries of successive numbers lie side by side, so
  // that the lookups of a file that numbers its records in order stay in
  // a few cache lines; 0 where the number has no entry yet. Every other
  // identifier is looked up by its hash. Which of the two holds an
  // identifier follows from its text alone, so the entries are the same.
  int* NumberedEntry(std::string_view identifier) {
    const size_t size = identifier.size();
    if (size < 2 || size > kNumberedDigits + 1 || identifier[1] == '0') return nullptr;
    const char letter = identifier[0];
    if (letter != letter_ && (letter_ != 0 || !IsAsciiLetter(letter))) return nullptr;
    size_t number = 0;
    for (size_t at = 1; at < size; ++at) {
      // The digit's value: above 9 for any other character (below '0' it wraps round).
      const auto digit = static_cast<unsigned char>(identifier[at] - '0');
      if (digit > 9) return nullptr;
      number = number * 10 + digit;
    }
    if (number >= numbered_.size()) return nullptr;
    letter_ = letter;
    return &numbered_[number];
  }
  // The numbered entry (when numbered holds one of the form, 0 so far)
  // or the hash's entry of any other identifier, added when new.
  int EnterOther(std::string_view identifier, int line, int* numbered);
  // An entry added for an identifier not met before, or the end of the
  // program when the table is full.
  int Add(int line);
  static bool IsAsciiLetter(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  }
  // The longest number of the numbered form, in digits.
  static constexpr size_t kNumberedDigits = 6;
  int capacity_;
  ConversionStatus& status_;
  int size_ = 0;
  char letter_ = 0;  // of the numbered form: the first letter such an identifier had
  ZeroedArray<int>
      numbered_;  // by number: a file numbers its records from 1, and uses the first pages
  // Open addressing over at least twice as many places as entries, so that
  // a search mostly ends at the first place it looks; the number of places
  // is a power of two, so the place of a hash is a mask away.
  ZeroedArray<Slot> slots_;          // whose pages a file of numbered identifiers never touches
  std::vector<std::string> hashed_;  // the identifiers looked up by their hash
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
