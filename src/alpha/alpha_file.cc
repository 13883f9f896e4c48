#include "alpha/alpha_file.h"

namespace rw {

// Placeholders until the alpha file lands.
std::string ALPHAKEY(std::string_view) { return std::string(10, ' '); }
void BuildAlphaFile(Conversion&) { throw ProgramEnd{1, "The alpha file is not available in this build."}; }

}  // namespace rw
