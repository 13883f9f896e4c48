#include "host/text_file_queue.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

#include "base/text.h"
#include "host/files.h"
#include "host/host_file.h"
#include "host/interrupt.h"
#include "host/native_file.h"
#include "host/write_hook.h"

namespace rw {
namespace {

// The bytes of a file handed over at a time, as TextWriter writes them.
constexpr size_t kChunk = 1 << 16;
// The files put in the queue before the thread is woken for them.
constexpr int kFilesPerWake = 8;
// The most bytes waiting for the thread: past it, the program waits for
// the file system, so that memory stays bounded whatever the notes hold.
constexpr size_t kMostQueued = 4 << 20;

}  // namespace

TextFileQueue::TextFileQueue() = default;

void TextFileQueue::StartThread() {
  started_ = true;
  if (!CanWriteOnOwnThread() || WritesAreCounted()) return;
  try {
    thread_ = std::thread([this] { Run(); });
    background_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: the steps are done at once, as on a host without.
  }
}

TextFileQueue::~TextFileQueue() {
  // What was asked is done: a file is never left half written by the end of
  // its queue. A run that is abandoned cancels first.
  try {
    Finish();
  } catch (const std::bad_alloc&) {
    // Nothing more can be told here; the run ends on its own lack of memory.
  }
  if (!background_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool TextFileQueue::Create(const std::string& host_path, std::string name, std::string& error,
                           const BeforeCreate& before) {
  Close();
  TakeFailure();
  if (failure_) return false;
  const std::string dir = DirectoryOf(host_path);
  const std::string file_name = Capitals(FileNameOf(host_path));
  const bool first_in_dir = dirs_.count(dir) == 0;
  PathKind kind = PathKind::kAbsent;
  if (MayBeThere(dir, file_name)) {
    if (created_.count(host_path) > 0 && background_) {
      // Made again in this run: what it holds is seen once the thread is done with it.
      std::unique_lock<std::mutex> lock(mutex_);
      WaitIdle(lock);
    }
    if (!KindOfNameToWrite(host_path, kind, error)) return false;
  }
  if (before && !before(host_path, kind == PathKind::kRegular, error)) return false;
  if (!started_) StartThread();
  created_.insert(host_path);
  dirs_[dir].insert(file_name);
  name_ = std::move(name);
  open_ = true;
  // A name found nowhere is made new: should a file have come there since,
  // it is not emptied without being kept for an undo.
  Put(Step{kind == PathKind::kAbsent ? Step::Kind::kCreateNew : Step::Kind::kCreate, host_path,
           name_});
  if (background_ && first_in_dir) {
    // The first file of a directory shows whether the directory takes files.
    std::unique_lock<std::mutex> lock(mutex_);
    WaitIdle(lock);
    lock.unlock();
    TakeFailure();
  }
  if (failure_) open_ = false;
  return !failure_;
}

bool TextFileQueue::MayBeThere(const std::string& dir, const std::string& file_name) {
  if (unlisted_dirs_.count(dir) > 0) return true;
  auto listed = dirs_.find(dir);
  if (listed == dirs_.end()) {
    std::vector<std::string> names;
    std::string ignored;
    // A directory that cannot be read is looked at file by file.
    if (!ListDirectory(dir, names, ignored) && KindOfPath(dir) != PathKind::kAbsent) {
      unlisted_dirs_.insert(dir);
      return true;
    }
    listed = dirs_.emplace(dir, std::set<std::string>{}).first;
    for (const std::string& name : names) listed->second.insert(Capitals(name));
  }
  return listed->second.count(file_name) > 0;
}

bool TextFileQueue::WriteLine(std::string_view line) {
  CheckInterrupt();
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= kChunk) Send();
  return !failure_;
}

bool TextFileQueue::Close() {
  if (open_) {
    Send();
    Put(Step{Step::Kind::kClose, {}, name_});
    open_ = false;
  }
  TakeFailure();
  return !failure_;
}

void TextFileQueue::SyncFileSystemOf(const std::string& dir) {
  Put(Step{Step::Kind::kSync, dir, dir});
}

bool TextFileQueue::Finish() {
  Close();
  if (background_) {
    std::unique_lock<std::mutex> lock(mutex_);
    WaitIdle(lock);
  }
  TakeFailure();
  return !failure_;
}

void TextFileQueue::Cancel() {
  if (background_) {
    std::unique_lock<std::mutex> lock(mutex_);
    steps_.clear();
    // The steps the thread has taken and not begun are dropped too.
    cancelling_ = true;
    WaitIdle(lock);
    cancelling_ = false;
    queued_bytes_ = 0;
    thread_failure_.reset();
    out_of_memory_ = false;
  }
  // The thread is idle: the file it had open is the program's to close.
  if (fd_ >= 0) CloseOpenFile(fd_);
  fd_ = -1;
  open_ = false;
  buffer_.clear();
  created_.clear();
  dirs_.clear();
  unlisted_dirs_.clear();
  failure_.reset();
}

void TextFileQueue::Send() {
  if (buffer_.empty()) return;
  std::string bytes;
  bytes.swap(buffer_);
  Put(Step{Step::Kind::kWrite, std::move(bytes), name_});
}

void TextFileQueue::Put(Step step) {
  if (!background_) {
    if (!failure_) failure_ = Do(step);
    return;
  }
  bool wake = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queued_bytes_ >= kMostQueued) {
      if (waiting_) wake_.notify_one();
      done_.wait(lock, [this] { return queued_bytes_ < kMostQueued || thread_failure_; });
    }
    // After a failure nothing more is done.
    if (thread_failure_) return;
    if (step.kind == Step::Kind::kClose || step.kind == Step::Kind::kSync) ++files_queued_;
    queued_bytes_ += step.text.size();
    steps_.push_back(std::move(step));
    // Waking the thread costs more than a small file: it is woken for a few
    // files at a time, or for much to write.
    wake = waiting_ && (files_queued_ >= kFilesPerWake || queued_bytes_ >= kChunk ||
                        steps_.back().kind == Step::Kind::kSync);
    if (wake) files_queued_ = 0;
  }
  if (wake) wake_.notify_one();
}

void TextFileQueue::WakeThread() {
  files_queued_ = 0;
  if (waiting_ && !steps_.empty()) wake_.notify_one();
}

void TextFileQueue::Run() {
  LeaveSignalsToMainThread();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (steps_.empty() && !stop_) {
      waiting_ = true;
      wake_.wait(lock, [this] { return stop_ || !steps_.empty(); });
      waiting_ = false;
    }
    if (steps_.empty()) return;
    // Every step asked for so far is taken at once, so that the program
    // asking for more meets the lock free.
    std::deque<Step> batch;
    batch.swap(steps_);
    busy_ = true;
    std::optional<Failure> failed = thread_failure_;
    lock.unlock();
    size_t bytes = 0;
    bool no_memory = false;
    for (const Step& step : batch) {
      bytes += step.text.size();
      if (failed || cancelling_.load(std::memory_order_relaxed)) continue;
      try {
        failed = Do(step);
      } catch (const std::bad_alloc&) {
        // Told on the program's own thread, which ends the run as for any lack of memory.
        no_memory = true;
        failed = Failure{step.name, false, false, "out of memory"};
      }
    }
    batch.clear();
    lock.lock();
    out_of_memory_ = out_of_memory_ || no_memory;
    queued_bytes_ -= std::min(queued_bytes_, bytes);
    busy_ = false;
    if (failed && !thread_failure_) thread_failure_ = std::move(failed);
    done_.notify_all();
  }
}

std::optional<TextFileQueue::Failure> TextFileQueue::Do(const Step& step) {
  std::string error;
  auto failed = [&](bool at_create) -> std::optional<Failure> {
    if (fd_ >= 0) CloseOpenFile(fd_);
    fd_ = -1;
    return Failure{step.name, at_create, step.kind == Step::Kind::kSync, error};
  };
  switch (step.kind) {
    case Step::Kind::kCreateNew:
      fd_ = OpenRegularFile(step.text, kOpenWrite | kOpenCreate | kOpenExclusive | kOpenNoFollow,
                            error);
      if (fd_ < 0) return failed(true);
      return std::nullopt;
    case Step::Kind::kCreate:
      fd_ = OpenEmptied(step.text, error);
      if (fd_ < 0) return failed(true);
      return std::nullopt;
    case Step::Kind::kWrite:
      if (!WriteToFile(fd_, step.text.data(), step.text.size(), -1, error)) return failed(false);
      return std::nullopt;
    case Step::Kind::kClose: {
      const int fd = fd_;
      fd_ = -1;
      if (!CloseWrittenFile(fd, error)) return failed(false);
      return std::nullopt;
    }
    case Step::Kind::kSync:
      if (!rw::SyncFileSystemOf(step.text, error)) return failed(false);
      return std::nullopt;
  }
  return std::nullopt;
}

void TextFileQueue::TakeFailure() {
  if (!background_ || failure_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (out_of_memory_) {
    out_of_memory_ = false;
    throw std::bad_alloc();
  }
  if (thread_failure_) failure_ = thread_failure_;
}

void TextFileQueue::WaitIdle(std::unique_lock<std::mutex>& lock) {
  WakeThread();
  done_.wait(lock, [this] { return steps_.empty() && !busy_; });
}

}  // namespace rw
