// The links between people and families that a modern export writes, each
// with its way back: a person's FAMC for every family that lists the person
// as a child or that the person's record names as the parents' family, and a
// FAMS for every family that names the person as husband or wife; a family's
// CHIL for the same children. Built once from the records read (every list
// in one pass over people and marriages, so it stays linear in their number).
#pragma once

#include <vector>

#include "db/record_table.h"

namespace rw {

class FamilyLinks {
 public:
  FamilyLinks() = default;
  // in_use: whether each marriage, 0 to marriages.count(), gets a family record.
  FamilyLinks(RecordTable<NameRecord>& names, RecordTable<MarriageRecord>& marriages,
              const std::vector<bool>& in_use);

  // Whether person n gets an individual record: a record of the table that
  // holds a person.
  bool Written(int n) const { return Has(written_, n) && written_[Index(n)]; }
  // The families person n is a child of: the parents' family the record
  // names first, then those that list the person, by number; none twice.
  const std::vector<int>& ParentFamilies(int n) const { return Of(parents_, n); }
  // The families that name person n as husband or wife: in the order of the
  // person's own marriages, then the others by number.
  const std::vector<int>& OwnFamilies(int n) const { return Of(own_, n); }
  // The children of family m: those it lists, in its order and each once,
  // then the people whose record names it as their parents' family.
  const std::vector<int>& Children(int m) const { return Of(children_, m); }

 private:
  static size_t Index(int n) { return static_cast<size_t>(n); }
  template <typename T>
  static bool Has(const std::vector<T>& list, int n) {
    return n >= 1 && Index(n) < list.size();
  }
  static const std::vector<int>& Of(const std::vector<std::vector<int>>& lists, int n);

  std::vector<bool> written_;
  std::vector<std::vector<int>> parents_;   // by person
  std::vector<std::vector<int>> own_;       // by person
  std::vector<std::vector<int>> children_;  // by marriage
};

}  // namespace rw
