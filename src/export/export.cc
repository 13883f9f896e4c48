#include "export/export.h"

namespace rw {

// Placeholder until the export lands.
void EXPORTGED(Conversion&) { throw ProgramEnd{1, "The export is not available in this build."}; }

}  // namespace rw
