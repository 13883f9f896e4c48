#include "import21/cross_refs.h"

#include <algorithm>

#include "base/text.h"
#include "host/program_end.h"

namespace rw::paf21 {
namespace {

size_t SkipBlanks(std::string_view line, size_t at) {
  while (at < line.size() && line[at] == ' ') ++at;
  return at;
}

KeyLookup Look(KeyTable& table, std::string_view identifier, int line) {
  return KeyLookup{table.Enter(identifier, line), ScreenKey(identifier)};
}

}  // namespace

RecordStart RecordStartOf(std::string_view line) {
  RecordStart record;
  size_t at = 0;
  while (at < line.size() && IsDigit(line[at])) ++at;
  if (at == 0 || at >= line.size() || line[at] != ' ') return record;
  at = SkipBlanks(line, at);
  if (at < line.size() && line[at] == '@') {
    record.has_identifier = true;
    size_t close = FindChar(line, '@', at + 1);
    if (close == std::string_view::npos) {  // "0 @I1 INDI": the tag follows the cut identifier
      at = FindChar(line, ' ', at);
      if (at == std::string_view::npos) return record;
    } else if (close == at + 1) {  // "0 @@ INDI", "0 @@@@@ INDI"
      at = close;
      while (at < line.size() && line[at] == '@') ++at;
    } else {
      record.pointer = PointerBetween(line, at, close);
      at = close + 1;
    }
    if (at >= line.size() || line[at] != ' ') return record;  // "0 @1@INDI" names no tag
    at = SkipBlanks(line, at);
  }
  size_t end = FindChar(line, ' ', at);
  record.tag = line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
  return record;
}

std::string ScreenKey(std::string_view identifier) {
  const std::string_view shown = identifier.substr(identifier.empty() ? 0 : 1);
  // Made blank at its width and the shown text copied in: one string, never resized.
  std::string key(kScreenKeyWidth, ' ');
  std::copy_n(shown.data(), std::min(shown.size(), kScreenKeyWidth), key.begin());
  return key;
}

namespace {

size_t SlotCount(int capacity) {
  size_t count = 16;
  while (count < 2 * static_cast<size_t>(capacity)) count *= 2;
  return count;
}

// FNV-1a: identifiers are a few characters long, for which this is quicker
// than the library's hash. Where an entry lies tells nothing outside the
// table, so any hash gives the same entries.
size_t IdentifierHash(std::string_view identifier) {
  uint64_t hash = 14695981039346656037ull;
  for (char ch : identifier) {
    hash ^= static_cast<unsigned char>(ch);
    hash *= 1099511628211ull;
  }
  return static_cast<size_t>(hash ^ (hash >> 32));
}

}  // namespace

// Four numbers for each entry: files number their records from 1, with gaps
// where records were deleted; beyond that the hash serves. The first lines,
// by entry, have their room from the start, so that adding an entry never moves them.
KeyTable::KeyTable(int capacity, ConversionStatus& status)
    : capacity_(capacity),
      status_(status),
      numbered_(4 * static_cast<size_t>(capacity) + 16),
      slots_(SlotCount(capacity)) {
  first_lines_.reserve(static_cast<size_t>(capacity) + 1);
}

int KeyTable::Add(int line) {
  if (size_ >= capacity_) {
    status_.OverLimit(Limit::kKeys, 0);
    throw ProgramEnd{ExitStatus::kFailed, ""};
  }
  first_lines_.push_back(line);
  return ++size_;
}

int KeyTable::Enter(std::string_view identifier, int line) {
  int* numbered = NumberedEntry(identifier);
  return numbered != nullptr && *numbered != 0 ? *numbered : EnterOther(identifier, line, numbered);
}

int KeyTable::EnterOther(std::string_view identifier, int line, int* numbered) {
  if (numbered != nullptr) {
    *numbered = Add(line);
    return *numbered;
  }
  const size_t hash = IdentifierHash(identifier);
  const auto part = static_cast<uint32_t>(hash);
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  // The table is never more than half full, so a free place always ends the search.
  for (; slots_[at].entry != 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == part && hashed_[slot.text] == identifier) return slot.entry;
  }
  slots_[at] = Slot{part, Add(line), static_cast<uint32_t>(hashed_.size())};
  hashed_.emplace_back(identifier);
  return size_;
}

KeyLookup LookUpIndividual(CrossRefs& refs, std::string_view identifier, int line) {
  return Look(refs.individuals, identifier, line);
}

KeyLookup LookUpFamily(CrossRefs& refs, std::string_view identifier, int line) {
  return Look(refs.families, identifier, line);
}

}  // namespace rw::paf21
