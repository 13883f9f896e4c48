#include "import21/import21.h"

namespace rw {

// Placeholder until the PAF 2.1 import lands.
void ImportPaf21(Conversion&) { throw ProgramEnd{1, "The PAF 2.1 import is not available in this build."}; }

}  // namespace rw
