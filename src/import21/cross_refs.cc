#include "import21/cross_refs.h"

#include "db/text.h"
#include "host/program_end.h"

namespace rw {
namespace {

KeyLookup Look(KeyTable& table, std::string_view line, int start) {
  std::optional<std::string> key = IdentifierKey(line, start);
  if (!key) return {};
  return KeyLookup{table.Enter(*key), *key};
}

}  // namespace

int FirstAtSign(std::string_view line) {
  size_t at = line.find('@');
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::optional<std::string> IdentifierKey(std::string_view line, int start) {
  if (start < 1 || static_cast<size_t>(start) > line.size()) return std::nullopt;
  size_t from = static_cast<size_t>(start - 1);
  size_t close = line.find('@', from);
  if (close == std::string_view::npos || close == from) return std::nullopt;
  return PadTo(line.substr(from, close - from), 8);
}

KeyTable::KeyTable(int capacity, Console& console) : capacity_(capacity), console_(console) {
  entries_.reserve(static_cast<size_t>(capacity));
}

int KeyTable::Enter(const std::string& key) {
  auto found = entries_.find(key);
  if (found != entries_.end()) return found->second;
  if (size() >= capacity_) {
    console_.Bell();
    console_.WriteLine("TOO MANY TO ADD ");
    console_.Pause(4);
    throw ProgramEnd{1, ""};
  }
  int entry = size() + 1;
  entries_.emplace(key, entry);
  return entry;
}

KeyLookup GETNUM(CrossRefs& refs, std::string_view line, int start) {
  return Look(refs.individuals, line, start);
}

KeyLookup GETNUMMAR(CrossRefs& refs, std::string_view line, int start) {
  return Look(refs.families, line, start);
}

}  // namespace rw
