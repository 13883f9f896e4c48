// The PAF 2.1 import: the individual pass to "0 TRLR", the family pass over
// the file a second time, and the marriage check.
#pragma once

#include "run/conversion.h"

namespace rw {

void ImportPaf21(Conversion& c);

}  // namespace rw
