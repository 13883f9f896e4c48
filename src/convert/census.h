// The census of a run: how many records each of the four open database files
// holds, which gives the next record numbers, shown as the old program
// showed it.
#pragma once

#include "host/console.h"
#include "run/conversion.h"

namespace rw {

// Takes the census of the four open files into c and shows it on the
// console. A file too large to number its next record ends the program
// (status 1) first.
void TakeCensus(Conversion& c, Console& console);

}  // namespace rw
