#include "import21/cross_refs.h"

#include "db/text.h"
#include "host/program_end.h"

namespace rw::paf21 {
namespace {

KeyLookup Look(KeyTable& table, std::string_view line, int start) {
  std::optional<std::string_view> text = IdentifierText(line, start);
  if (!text) return {};
  return KeyLookup{table.Enter(*text), PadTo(*text, 8)};
}

}  // namespace

std::optional<std::string_view> IdentifierText(std::string_view line, int start) {
  if (start < 1 || static_cast<size_t>(start) > line.size()) return std::nullopt;
  size_t from = static_cast<size_t>(start - 1);
  size_t close = line.find('@', from);
  if (close == std::string_view::npos || close == from) return std::nullopt;
  return TrimRight(line.substr(from, close - from));
}

std::optional<std::string> IdentifierKey(std::string_view line, int start) {
  std::optional<std::string_view> text = IdentifierText(line, start);
  if (!text) return std::nullopt;
  return PadTo(*text, 8);
}

KeyTable::KeyTable(int capacity, Console& console) : capacity_(capacity), console_(console) {
  entries_.reserve(static_cast<size_t>(capacity));
}

int KeyTable::Enter(std::string_view identifier) {
  auto known = entries_.find(identifier);
  if (known != entries_.end()) return known->second;
  if (size_ >= capacity_) {
    console_.Bell();
    console_.WriteLine("TOO MANY TO ADD ");
    console_.Pause(4);
    throw ProgramEnd{1, ""};
  }
  entries_.emplace(std::string(identifier), ++size_);
  return size_;
}

KeyLookup LookUpIndividual(CrossRefs& refs, std::string_view line, int start) {
  return Look(refs.individuals, line, start);
}

KeyLookup LookUpFamily(CrossRefs& refs, std::string_view line, int start) {
  return Look(refs.families, line, start);
}

}  // namespace rw::paf21
