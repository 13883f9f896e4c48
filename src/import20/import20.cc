#include "import20/import20.h"

namespace rw {

// Placeholder until the PAF 2.0 import lands.
void ImportPaf20(Conversion&) { throw ProgramEnd{1, "The PAF 2.0 import is not available in this build."}; }

}  // namespace rw
