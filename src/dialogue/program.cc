#include "dialogue/program.h"

namespace rw {

int RunProgram(Console&) { return 0; }

}  // namespace rw
