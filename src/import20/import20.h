// The PAF 2.0 import: the individual pass to "0 EOF", the numbering of every
// family, the family pass with its sibling-chained children and further
// marriages, and the marriage check.
#pragma once

#include "run/conversion.h"

namespace rw {

void ImportPaf20(Conversion& c);

}  // namespace rw
