// Text files written line by line, each line ended by CR LF, whose opening,
// writing and closing the file system does on a thread of its own, in the
// order asked, while the program goes on: an import creates hundreds of
// small message text files, and each create costs the file system far more
// than the lines that go into it.
//
// What can be known at once is checked at once: a symlink or anything but a
// regular file by the name fails the create as TextWriter's does, and the
// before-create step runs before anything is asked of the thread. What a
// directory holds is read once, at its first file: a name it did not hold
// (in any letter case) is made as a new file, and one that is there by
// then, put there by someone else, fails its create instead of being
// emptied unseen; a name it held is looked at itself. The first file made
// in a directory is waited for, so that a directory that is not there or
// takes no new file fails that create itself. A later failure of
// the file system (no room left, an input/output error) is met on the
// thread and told by the next call that starts or ends a file, and by
// Finish, as the failure of the file it belongs to; nothing is done after
// it.
//
// Where the host has no such thread (Windows), none can be started (too
// little memory), or a test setting counts the program's writes in their
// order, every step is done at once instead.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace rw {

class TextFileQueue {
 public:
  // A step that failed: the file (by the name the caller gave it), whether
  // it was its create, and the system's reason.
  struct Failure {
    std::string name;
    bool at_create = false;
    bool at_sync = false;  // a SyncFileSystemOf asked for; name is its directory
    std::string reason;
  };
  using BeforeCreate =
      std::function<bool(const std::string& host_path, bool existed, std::string& error)>;

  TextFileQueue();
  TextFileQueue(const TextFileQueue&) = delete;
  TextFileQueue& operator=(const TextFileQueue&) = delete;
  ~TextFileQueue();  // drops what is not begun, as Cancel

  // Ends the file open now (as Close) and starts the one at host_path,
  // created, or emptied where a regular file is there, never through a
  // symlink. False with the reason when it cannot be: a symlink or no
  // regular file at the name, a before step that says no, or an earlier
  // failure, which failure() then holds.
  bool Create(const std::string& host_path, std::string name, std::string& error,
              const BeforeCreate& before = nullptr);
  // A line of the file started last; false after a failure.
  bool WriteLine(std::string_view line);
  // Ends the file started last; false after a failure.
  bool Close();
  // Once every file asked for before is written, their file system writes
  // them out, so that a later sync of it finds the work done. Its failure
  // is a failure like any other.
  void SyncFileSystemOf(const std::string& dir);
  // Waits until every step asked for is done; false after a failure.
  bool Finish();
  // Drops the steps not begun and waits for the one under way; the queue
  // can be used again afterwards. What is on disk then is what was done.
  void Cancel();
  // The first failure, once one is known.
  const std::optional<Failure>& failure() const { return failure_; }
  bool is_open() const { return open_; }

 private:
  struct Step {
    enum class Kind { kCreate, kCreateNew, kWrite, kClose, kSync } kind;
    std::string text;  // the path (kCreate, kSync) or the bytes (kWrite)
    std::string name;  // of the file, for a failure
  };
  // Whether a file of that name (in capitals: in any letter case) was in
  // the directory when the queue first looked, or was made by it since.
  bool MayBeThere(const std::string& dir, const std::string& file_name);
  void Put(Step step);
  void WakeThread();
  void Send();  // hands the buffered bytes of the open file to the thread
  void Run();   // the thread
  // Does one step; fd_ is the file open on the thread.
  std::optional<Failure> Do(const Step& step);
  void TakeFailure();  // the thread's failure, once there is one
  void WaitIdle(std::unique_lock<std::mutex>& lock);
  void StartThread();  // at the first file; where none can be started, the steps are done at once

  bool background_ = false;
  bool started_ = false;
  bool open_ = false;
  std::string name_;    // of the open file
  std::string buffer_;  // its bytes not yet handed over
  std::optional<Failure> failure_;
  std::set<std::string> created_;  // host paths started here, which the thread may still write
  // Of each directory a file was made in: the names it held, in capitals.
  std::map<std::string, std::set<std::string>> dirs_;
  std::set<std::string> unlisted_dirs_;  // that could not be read: each name is looked at
  int fd_ = -1;                          // used only by whoever does the steps

  std::mutex mutex_;
  std::condition_variable wake_;  // a step for the thread, or a stop
  std::condition_variable done_;  // the queue has room, or has run empty
  std::deque<Step> steps_;
  size_t queued_bytes_ = 0;
  int files_queued_ = 0;  // files whole in the queue, since the thread was last woken
  bool waiting_ = false;  // the thread waits for steps
  bool busy_ = false;     // the thread is doing steps it has taken
  std::atomic<bool> cancelling_ = false;  // the thread leaves the steps it took undone
  bool stop_ = false;
  std::optional<Failure> thread_failure_;
  bool out_of_memory_ = false;  // the thread found no memory for a step
  std::thread thread_;
};

}  // namespace rw
