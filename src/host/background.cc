#include "host/background.h"

#include <system_error>
#include <utility>

#include "host/native_file.h"
#include "host/write_hook.h"

namespace rw {

void BackgroundWork::Start(std::function<void()> work) {
  work_ = std::move(work);
  // A test setting that counts the writes wants every step in one order.
  if (CanWriteOnOwnThread() && !WritesAreCounted()) {
    try {
      thread_ = std::thread([this] {
        LeaveSignalsToMainThread();
        try {
          work_();
        } catch (...) {
          thrown_ = std::current_exception();
        }
      });
      return;
    } catch (const std::system_error&) {
      // No thread to be had: the work is done at once, as on a host without.
    }
  }
  work_();
}

void BackgroundWork::Wait() {
  if (thread_.joinable()) thread_.join();
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
}

BackgroundWork::~BackgroundWork() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace rw
