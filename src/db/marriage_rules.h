// Which marriages of a database count: the rule the export uses to decide
// which get a family record, and the check to decide which must be sound.
#pragma once

#include <functional>
#include <optional>

#include "db/record_view.h"

namespace rw {

// Husband, wife, dates, places and children all blank: a record that only
// keeps the number of a family an import was told of and never given.
bool IsClearedMarriage(const RecordView& marriage);

// Whether a person's record lists marriage m among its marriages.
bool ListsMarriage(const RecordView& person, int m);

// Marriage m is in use when it is not cleared and its husband field is
// empty, or the husband named there lists it. person_of gives a person's
// record, nothing when there is none.
bool MarriageInUse(const RecordView& marriage, int m,
                   const std::function<std::optional<RecordView>(int)>& person_of);

}  // namespace rw
