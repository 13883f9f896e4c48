// The census of a run: how many records each of the four open database files
// holds, which gives the next record numbers, shown as the old program
// showed it.
#pragma once

#include "run/conversion.h"

namespace rw {

// Takes the census of the four open files into c and shows it. A file too
// large to number its next record ends the program (status 1) first.
void TakeCensus(Conversion& c);

}  // namespace rw
