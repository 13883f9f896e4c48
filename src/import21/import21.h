// The PAF 2.1 import: the individual pass to "0 TRLR", the family pass over
// the file a second time, and the marriage check.
#pragma once

#include "import21/paf21_import.h"
#include "run/conversion.h"
#include "run/options.h"

namespace rw {

void ImportPaf21(Conversion& c, const ImportOptions& options);
// The same with the working tables given, so that they can be looked at after.
void ImportPaf21(Conversion& c, const ImportOptions& options, paf21::Paf21Tables& tables);

}  // namespace rw
