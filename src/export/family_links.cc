/*
 * Builds the links between people and families for a modern file, so that a link in one direction
 * has its partner in the other. The first passes collect who is written and what each side claims;
 * the last settles the differences person by person and needs the pass over the marriages
 * complete. The marriage decides who its spouses are, while a child link counts when either side
 * holds it.
 */
#include "export/family_links.h"

#include <algorithm>

#include "db/record_file.h"
#include "db/records.h"

namespace rw {
namespace {

using N = NameRecord;
using M = MarriageRecord;

bool Holds(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

FamilyLinks::FamilyLinks(RecordTable<NameRecord>& names, RecordTable<MarriageRecord>& marriages,
                         const std::vector<bool>& in_use)
    : written_(Index(names.count()) + 1, false),
      parents_(Index(names.count()) + 1),
      own_(Index(names.count()) + 1),
      children_(Index(marriages.count()) + 1) {
  auto family = [&in_use](int m) { return m >= 1 && Index(m) < in_use.size() && in_use[Index(m)]; };
  for (int n = 1; n <= names.count(); ++n) {
    written_[Index(n)] = HoldsPerson(names.Get(n).Text(N::name));
  }
  // The person's own marriages first, as the record orders them; those that
  // do not name the person are left out below, having no way back.
  std::vector<std::vector<int>> listed_by(parents_.size());
  for (int n = 1; n <= names.count(); ++n) {
    if (!Written(n)) continue;
    RecordView person = names.Get(n);
    for (int slot = 1; slot <= N::marriages.count; ++slot) {
      int m = person.Reference(N::marriages, slot);
      if (family(m) && !Holds(own_[Index(n)], m)) own_[Index(n)].push_back(m);
    }
  }
  std::vector<std::vector<int>> named(own_.size());
  for (int m = 1; m <= marriages.count(); ++m) {
    if (!family(m)) continue;
    RecordView marriage = marriages.Get(m);
    for (Field role : {M::husband, M::wife}) {
      int k = marriage.Reference(role);
      // Marriages come in rising order, so a look at the last entry is enough to keep a person
      // named in both roles from getting m twice. The binary search below relies on this order.
      if (Written(k) && (named[Index(k)].empty() || named[Index(k)].back() != m)) {
        named[Index(k)].push_back(m);
      }
    }
    std::vector<int>& children = children_[Index(m)];
    for (int slot = 1; slot <= M::children.count; ++slot) {
      int k = marriage.Reference(M::children, slot);
      if (!Written(k) || Holds(children, k)) continue;
      children.push_back(k);
      listed_by[Index(k)].push_back(m);
    }
  }
  for (int n = 1; n <= names.count(); ++n) {
    if (!Written(n)) continue;
    std::vector<int>& own = own_[Index(n)];
    const std::vector<int>& naming = named[Index(n)];
    // naming is in increasing order; own holds at most the record's slots.
    std::erase_if(
        own, [&naming](int m) { return !std::binary_search(naming.begin(), naming.end(), m); });
    // With own 7, 3, 9 and naming 3, 7, 12, the erase leaves 7, 3 and the loop adds 12 at the end.
    // slots keeps the search to the entries that came from the record.
    const size_t slots = own.size();
    for (int m : naming) {
      if (std::find(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(slots), m) ==
          own.begin() + static_cast<std::ptrdiff_t>(slots)) {
        own.push_back(m);
      }
    }
    std::vector<int>& parents = parents_[Index(n)];
    int stored = names.Get(n).Reference(N::parents_marriage);
    if (family(stored)) {
      // The stored marriage leads: with 4 stored and the person listed by 2 and 4, parents become
      // 4, 2.
      parents.push_back(stored);
      // A marriage that does not list this child gets it added, so the family record links back.
      if (!Holds(listed_by[Index(n)], stored)) children_[Index(stored)].push_back(n);
    }
    for (int m : listed_by[Index(n)]) {
      if (m != stored) parents.push_back(m);
    }
  }
}

const std::vector<int>& FamilyLinks::Of(const std::vector<std::vector<int>>& lists, int n) {
  // Static, because a reference to it is returned and must outlive the call.
  static const std::vector<int> none;
  return Has(lists, n) ? lists[Index(n)] : none;
}

}  // namespace rw
