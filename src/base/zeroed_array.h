// An array of zeros for a table sized for the most it may ever hold: it is
// taken from the system already zeroed (calloc), and a large block of fresh
// pages is zeros without being written, so the system gives each page only
// once something is written into it. A table that comes to hold little
// costs little. T is a type for which all-zero bytes are its zero value.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace rw {

template <class T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit ZeroedArray(size_t size)
      : items_(static_cast<T*>(std::calloc(size == 0 ? 1 : size, sizeof(T)))), size_(size) {
    if (items_ == nullptr) throw std::bad_alloc();
  }

  size_t size() const { return size_; }
  T& operator[](size_t at) { return items_.get()[at]; }
  const T& operator[](size_t at) const { return items_.get()[at]; }

 private:
  struct Free {
    void operator()(T* items) const { std::free(items); }
  };
  std::unique_ptr<T, Free> items_;
  size_t size_;
};

}  // namespace rw
