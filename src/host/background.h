// Work that may go on while the program does other things: a reading of a
// file whose findings are asked for later. Where the host lets it (see
// CanWriteOnOwnThread) and a thread can be had, the work runs on a thread of
// its own; otherwise Start does it at once, so that a host without threads
// runs the same steps in the program's own order. What the work throws is
// thrown again by Wait, on the program's own thread: a read error or a lack
// of memory ends the run there as it would have where the work began.
#pragma once

#include <exception>
#include <functional>
#include <thread>

namespace rw {

class BackgroundWork {
 public:
  BackgroundWork() = default;
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;
  // Waits for work under way; what it threw is dropped. The owner asks it
  // to stop first where its findings are no longer wanted.
  ~BackgroundWork();

  // Starts the work, once the work started before has been waited for.
  // Done at once (and what it throws thrown here) where it cannot run apart.
  void Start(std::function<void()> work);
  // Waits until the work has ended, then throws what it threw, once.
  void Wait();

 private:
  std::function<void()> work_;
  std::thread thread_;
  std::exception_ptr thrown_;
};

}  // namespace rw
