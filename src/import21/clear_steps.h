// The clear steps that start every new record an import builds.
#pragma once

#include "dialogue/conversion.h"

namespace rw {

// The name record buffer to its cleared values (number and reservedPairs
// kept), and the record end of the message and location buffers.
void CLEARNAME(Conversion& c);
// The marriage record buffer to its cleared values (number kept).
void CLEARMARR(Conversion& c);

}  // namespace rw
