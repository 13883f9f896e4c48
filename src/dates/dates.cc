#include "dates/dates.h"

namespace rw {

// Placeholders until the date conversion lands.
std::string CONVDATE(std::string_view, int) { return std::string(15, ' '); }
std::string TIDYDATE(std::string_view) { return {}; }

}  // namespace rw
