#include "charset/letters.h"

#include <algorithm>
#include <span>
#include <vector>

#include "charset/tables.h"

namespace rw {
namespace {

using charset_tables::Decomposition;

std::span<const Decomposition> Decompositions() {
  return {charset_tables::kDecompositions, charset_tables::kDecompositionCount};
}

// Sorting and searching must share this order; it ignores composed, which lets Compose search with
// 0 there.
bool ByLetterAndMark(const Decomposition& a, const Decomposition& b) {
  return a.base != b.base ? a.base < b.base : a.mark < b.mark;
}

// The decompositions sorted by letter and mark, to look up a composition.
const std::vector<Decomposition>& Compositions() {
  static const std::vector<Decomposition> sorted = [] {
    std::vector<Decomposition> table(Decompositions().begin(), Decompositions().end());
    std::sort(table.begin(), table.end(), ByLetterAndMark);
    return table;
  }();
  return sorted;
}

}  // namespace

bool IsCombiningMark(char32_t ch) {
  return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x1AB0 && ch <= 0x1AFF) ||
         (ch >= 0x1DC0 && ch <= 0x1DFF) || (ch >= 0x20D0 && ch <= 0x20FF) ||
         (ch >= 0xFE20 && ch <= 0xFE2F);
}

int MarkClass(char32_t mark) {
  // The table's 112 entries cover exactly this block: U+036F reads entry 111.
  if (mark >= 0x0300 && mark <= 0x036F) return charset_tables::kMarkClasses[mark - 0x0300];
  return 230;  // above the letter, as most marks outside that block
}

char32_t Compose(char32_t letter, char32_t mark) {
  const std::vector<Decomposition>& table = Compositions();
  const Decomposition key{0, letter, mark};
  auto it = std::lower_bound(table.begin(), table.end(), key, ByLetterAndMark);
  // The search gives the first entry not below the key, which may be another pair or the end.
  return it != table.end() && it->base == letter && it->mark == mark ? it->composed : 0;
}

char32_t LessAccented(char32_t ch) {
  std::span<const Decomposition> table = Decompositions();
  auto it = std::lower_bound(table.begin(), table.end(), ch,
                             [](const Decomposition& d, char32_t key) { return d.composed < key; });
  return it != table.end() && it->composed == ch ? it->base : 0;
}

std::optional<std::string_view> StandInText(char32_t ch) {
  using charset_tables::StandIn;
  std::span<const StandIn> table(charset_tables::kStandIns, charset_tables::kStandInCount);
  auto it = std::lower_bound(table.begin(), table.end(), ch,
                             [](const StandIn& s, char32_t key) { return s.ch < key; });
  // Kept apart from an empty text, which AppendInCodePage takes as a match that writes nothing.
  if (it == table.end() || it->ch != ch) return std::nullopt;
  return std::string_view(it->text);
}

}  // namespace rw
