// How a PAF 2.0 import writes its dates, as the user chooses it.
#pragma once

namespace rw {

// kAsInFile leaves the dates as the file has them; the others lay every date
// out as their names show. A number outside 0-6 is taken as kAsInFile.
enum class DateFormat : int {
  kAsInFile = 0,
  kDdMonYyyyDashed = 1,  // 04-MAY-1954
  kDdMonYyyy = 2,        // 04 MAY 1954
  kMmDdYyyySlashed = 3,  // 05/04/1954
  kMmDdYyyyDashed = 4,   // 05-04-1954
  kMonDdYyyyDashed = 5,  // MAY-04-1954
  kMonDdYyyy = 6,        // MAY 04 1954
};

}  // namespace rw
