// The PAF 2.0 import: the individual pass to "0 EOF", the numbering of every
// family, the family pass with its sibling-chained children and further
// marriages, and the marriage check.
#pragma once

#include "import20/paf20.h"
#include "run/conversion.h"
#include "run/options.h"

namespace rw {

void ImportPaf20(Conversion& c, const ImportOptions& options);
// The same with the working tables given, so that they can be looked at after.
void ImportPaf20(Conversion& c, const ImportOptions& options, paf20::Paf20Tables& tables);

}  // namespace rw
