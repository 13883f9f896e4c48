// The end of a run that memory ran out for, wherever that happens: one line
// on standard error and exit status 1, never an abort.
#pragma once

namespace rw {

// The line the program ends with when memory runs out.
inline constexpr const char* kOutOfMemory = "Out of memory - the program stops.";

// Makes the program's terminate handler end with that line and status 1
// when memory ran out (a std::bad_alloc nobody caught, or no room left even
// for the exception); any other terminate ends as it always did.
void EndOnOutOfMemory();

// Says so on standard error, with no allocation of its own.
void TellOutOfMemory();

}  // namespace rw
