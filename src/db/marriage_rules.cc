/*
 * Judges a marriage by its stored links: one with no links, dates or places is out, and one naming
 * a husband counts only if his record points back.
 */
#include "db/marriage_rules.h"

namespace rw {

using M = MarriageRecord;

bool IsClearedMarriage(const RecordView& marriage) {
  // The number, reserved pairs and record mark are left out, so they may hold anything.
  for (Field f : {M::husband, M::wife, M::marriage_date, M::marriage_place, M::after_marriage_date,
                  M::after_marriage_place}) {
    if (!marriage.IsBlank(f)) return false;
  }
  for (int slot = 1; slot <= M::children.count; ++slot) {
    if (!marriage.IsBlank(M::children, slot)) return false;
  }
  return true;
}

bool ListsMarriage(const RecordView& person, int m) {
  for (int slot = 1; slot <= NameRecord::marriages.count; ++slot) {
    if (person.Reference(NameRecord::marriages, slot) == m) return true;
  }
  return false;
}

bool MarriageInUse(const RecordView& marriage, int m,
                   const std::function<std::optional<RecordView>(int)>& person_of) {
  if (IsClearedMarriage(marriage)) return false;
  if (marriage.IsBlank(M::husband)) return true;
  int husband = marriage.Reference(M::husband);
  // Not blank, yet decoding below 1: codes 32 31 give -1.
  if (husband == 0) return false;
  std::optional<RecordView> person = person_of(husband);
  return person && ListsMarriage(*person, m);
}

}  // namespace rw
