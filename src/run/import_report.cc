#include "run/import_report.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace rw {

namespace {

struct KindWords {
  ImportReport::Kind kind;
  std::string_view words;
};

constexpr KindWords kKindWords[] = {
    {ImportReport::Kind::kRecordPassedOver, "record passed over"},
    {ImportReport::Kind::kTagPassedOver, "tag passed over"},
    {ImportReport::Kind::kLaterValue, "later value passed over"},
    {ImportReport::Kind::kOverLimit, "past the database's limit"},
    {ImportReport::Kind::kFieldCut, "cut to its field's width"},
    {ImportReport::Kind::kReplaced, "replaced by a later line"},
    {ImportReport::Kind::kNoIdentifier, "line passed over, its identifier cannot be read"},
    {ImportReport::Kind::kVoidPointer, "pointer to nothing (@VOID@) passed over"},
    {ImportReport::Kind::kNamedNoRecord, "named but has no record in the file"},
    {ImportReport::Kind::kRecordReplaced, "record replaces an earlier one of its identifier"},
    {ImportReport::Kind::kNoLevel, "line without a level number passed over, in a record of"},
};

}  // namespace

void ImportReport::Add(Kind kind, std::string_view what, int line) {
  first_.try_emplace({kind, std::string(what)}, entries_.size());
  entries_.push_back(Entry{kind, std::string(what), line});
}

void ImportReport::Insert(size_t at, ImportReport&& earlier) {
  if (earlier.entries_.empty()) return;
  at = std::min(at, entries_.size());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::make_move_iterator(earlier.entries_.begin()),
                  std::make_move_iterator(earlier.entries_.end()));
  first_.clear();
  for (size_t i = 0; i < entries_.size(); ++i)
    first_.try_emplace({entries_[i].kind, entries_[i].what}, i);
  earlier = ImportReport();
}

std::vector<ImportReport::Count> ImportReport::Counts() const {
  std::vector<std::pair<size_t, Count>> counts;
  for (const auto& [key, first] : first_)
    counts.push_back({first, Count{key.first, key.second, 0}});
  std::sort(counts.begin(), counts.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::map<std::pair<Kind, std::string>, size_t> at;
  for (size_t i = 0; i < counts.size(); ++i) at[{counts[i].second.kind, counts[i].second.what}] = i;
  for (const Entry& entry : entries_) ++counts[at[{entry.kind, entry.what}]].second.count;
  std::vector<Count> out;
  out.reserve(counts.size());
  for (auto& [first, count] : counts) out.push_back(count);
  return out;
}

std::string_view KindText(ImportReport::Kind kind) {
  for (const KindWords& row : kKindWords) {
    if (row.kind == kind) return row.words;
  }
  return "";
}

}  // namespace rw
