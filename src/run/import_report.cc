#include "run/import_report.h"

#include <algorithm>

namespace rw {

void ImportReport::Add(Kind kind, std::string_view what, int line) {
  first_.try_emplace({kind, std::string(what)}, entries_.size());
  entries_.push_back(Entry{kind, std::string(what), line});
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
  switch (kind) {
    case ImportReport::Kind::kRecordPassedOver: return "record passed over";
    case ImportReport::Kind::kTagPassedOver: return "tag passed over";
    case ImportReport::Kind::kLaterValue: return "later value passed over";
    case ImportReport::Kind::kOverLimit: return "past the database's limit";
    case ImportReport::Kind::kFieldCut: return "cut to its field's width";
    case ImportReport::Kind::kReplaced: return "replaced by a later line";
  }
  return "";
}

}  // namespace rw
