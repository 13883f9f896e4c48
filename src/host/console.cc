#include "host/console.h"

namespace rw {

std::string NumberText(int n) {
  std::string digits = std::to_string(n);
  return (n < 0 ? "" : " ") + digits + " ";
}

}  // namespace rw
