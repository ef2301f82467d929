#include "support/background_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace quorvet {

namespace {

class WriterThread {
 public:
  ~WriterThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  void start(PendingWrite& write) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Started on first use: runs that write only small files never
      // hand a block over and need no thread.
      if (!thread_.joinable()) {
        try {
          thread_ = std::thread([this] { serve(); });
        } catch (const std::system_error&) {
          // No thread to be had (a limit of the system): written here.
          write.written = write.file->writeAll(write.bytes);
          return;
        }
      }
      write.busy = true;
      queue_.push_back(&write);
    }
    wake_.notify_all();
  }

  void finish(PendingWrite& write) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return !write.busy; });
  }

 private:
  void serve() {
    platform::keepInterruptionsOffThisThread();
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, with nothing left to write
      PendingWrite* write = queue_.front();
      queue_.pop_front();
      lock.unlock();
      const bool written = write->file->writeAll(write->bytes);
      lock.lock();
      write->written = written;
      write->busy = false;
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a block was started, or the process ends
  std::condition_variable done_;  // a block was written
  std::deque<PendingWrite*> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

WriterThread& writerThread() {
  static WriterThread thread;
  return thread;
}

}  // namespace

void startWrite(PendingWrite& write) { writerThread().start(write); }

bool finishWrite(PendingWrite& write) {
  if (write.file == nullptr) return true;
  writerThread().finish(write);
  write.file = nullptr;
  return write.written;
}

}  // namespace quorvet
