#include "import21/cross_refs.h"

#include <algorithm>
#include <cstring>

#include "db/text.h"
#include "host/program_end.h"

namespace rw::paf21 {
namespace {

KeyLookup Look(KeyTable& table, std::string_view line, int start) {
  std::optional<std::string> key = IdentifierKey(line, start);
  if (!key) return {};
  return KeyLookup{table.Enter(*key), *key};
}

}  // namespace

std::optional<std::string> IdentifierKey(std::string_view line, int start) {
  if (start < 1 || static_cast<size_t>(start) > line.size()) return std::nullopt;
  size_t from = static_cast<size_t>(start - 1);
  size_t close = line.find('@', from);
  if (close == std::string_view::npos || close == from) return std::nullopt;
  return PadTo(line.substr(from, close - from), 8);
}

namespace {

size_t IndexSize(int capacity) {
  size_t n = 16;
  while (n < 2 * static_cast<size_t>(capacity)) n *= 2;
  return n;
}

}  // namespace

KeyTable::KeyTable(int capacity, Console& console)
    : capacity_(capacity),
      console_(console),
      slot_keys_(IndexSize(capacity), 0),
      slot_entries_(IndexSize(capacity), 0) {}

int KeyTable::Enter(const std::string& key) {
  uint64_t packed = 0;
  std::memcpy(&packed, key.data(), std::min(key.size(), sizeof packed));
  size_t mask = slot_keys_.size() - 1;
  size_t slot = static_cast<size_t>((packed * 0x9E3779B97F4A7C15ull) >> 20) & mask;
  for (; slot_entries_[slot] != 0; slot = (slot + 1) & mask) {
    if (slot_keys_[slot] == packed) return slot_entries_[slot];
  }
  if (size_ >= capacity_) {
    console_.Bell();
    console_.WriteLine("TOO MANY TO ADD ");
    console_.Pause(4);
    throw ProgramEnd{1, ""};
  }
  slot_keys_[slot] = packed;
  slot_entries_[slot] = ++size_;
  return size_;
}

KeyLookup LookUpIndividual(CrossRefs& refs, std::string_view line, int start) {
  return Look(refs.individuals, line, start);
}

KeyLookup LookUpFamily(CrossRefs& refs, std::string_view line, int start) {
  return Look(refs.families, line, start);
}

}  // namespace rw::paf21
