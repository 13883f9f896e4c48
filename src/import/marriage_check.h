// The check that ends both imports: every marriage of the database that has
// no husband or no wife gets a placeholder person "*Unknown" (the husband
// first), linked both ways.
#pragma once

#include <vector>

#include "run/conversion.h"

namespace rw {

// Marriage numbers this import gave out but never wrote a record for (a
// family named by a person and missing from the file) are passed over;
// marriage_written holds, by number, the marriages the import wrote.
void CheckMarriages(Conversion& c, std::vector<bool>& marriage_written);

}  // namespace rw
