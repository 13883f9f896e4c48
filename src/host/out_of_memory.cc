#include "host/out_of_memory.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <typeinfo>

#include "host/terminal_io.h"

namespace rw {
namespace {

std::terminate_handler previous_handler = nullptr;

// Asked without rethrowing, which would itself need memory.
bool RanOutOfMemory() {
  const std::type_info* current = abi::__cxa_current_exception_type();
  // No exception at all: the runtime found no memory for the one being thrown.
  return current == nullptr || *current == typeid(std::bad_alloc);
}

[[noreturn]] void EndTheRun() {
  if (RanOutOfMemory()) {
    TellOutOfMemory();
    _exit(1);
  }
  if (previous_handler != nullptr) previous_handler();
  std::abort();
}

}  // namespace

void TellOutOfMemory() {
  static constexpr const char kPrefix[] = "rwgedcom: ";
  const char* parts[] = {kPrefix, kOutOfMemory, "\n"};
  for (const char* part : parts) {
    size_t length = std::strlen(part);
    size_t done = 0;
    if (!terminal_io::WriteBytes(2, part, length, done) || done != length) return;
  }
}

void EndOnOutOfMemory() { previous_handler = std::set_terminate(EndTheRun); }

}  // namespace rw
