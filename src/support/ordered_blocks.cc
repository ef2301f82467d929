#include "support/ordered_blocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "support/platform.h"

namespace quorvet {

namespace {

constexpr int kUnset = -1;
std::atomic<int> helperSetting{kUnset};

// Blocks each thread may have made ahead of the one delivered next: enough
// that a thread never waits for a slot while the caller hands a block on.
constexpr size_t kSlotsPerThread = 2;

class BlockRing {
 public:
  BlockRing(size_t count, size_t threads, const std::function<void(size_t, std::string&)>& make)
      : count_(count), slots_(threads * kSlotsPerThread), make_(make) {}

  // A helper's loop: makes the next unclaimed block while there is a free
  // slot for it, until every block is claimed or the work is stopped.
  void help() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopped_ || claimed_ >= count_ || slotFree(); });
      if (stopped_ || claimed_ >= count_) return;
      makeNext(lock);
    }
  }

  // The caller's loop: delivers the blocks in order, making blocks itself
  // whenever the next one is not ready yet.
  void deliverAll(const std::function<void(std::string&)>& deliver) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (delivered_ < count_ && !stopped_) {
      Slot& next = slots_[delivered_ % slots_.size()];
      if (next.ready) {
        lock.unlock();
        try {
          deliver(next.text);
        } catch (...) {
          lock.lock();
          fail(std::current_exception());
          break;
        }
        lock.lock();
        next.ready = false;
        next.text.clear();
        ++delivered_;
        changed_.notify_all();
      } else if (claimed_ < count_ && slotFree()) {
        makeNext(lock);
      } else {
        changed_.wait(lock);
      }
    }
  }

  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
  }

  std::exception_ptr failure() const { return failure_; }

 private:
  struct Slot {
    std::string text;
    bool ready = false;
  };

  bool slotFree() const { return claimed_ < delivered_ + slots_.size(); }

  // Called with the lock held and a free slot; holds it again on return.
  void makeNext(std::unique_lock<std::mutex>& lock) {
    const size_t block = claimed_++;
    Slot& slot = slots_[block % slots_.size()];
    lock.unlock();
    std::exception_ptr failed;
    try {
      make_(block, slot.text);
    } catch (...) {
      failed = std::current_exception();
    }
    lock.lock();
    if (failed) return fail(failed);
    slot.ready = true;
    changed_.notify_all();
  }

  void fail(std::exception_ptr failure) {
    if (!failure_) failure_ = failure;
    stopped_ = true;
    changed_.notify_all();
  }

  const size_t count_;
  std::vector<Slot> slots_;
  const std::function<void(size_t, std::string&)>& make_;
  std::mutex mutex_;
  std::condition_variable changed_;  // a block was made or delivered, or the work stopped
  size_t claimed_ = 0;
  size_t delivered_ = 0;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

}  // namespace

int blockHelpers() {
  const int set = helperSetting.load();
  if (set != kUnset) return set;
  return std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

BlockHelpersSetting::BlockHelpersSetting(int helpers) : before_(helperSetting.exchange(helpers)) {}
BlockHelpersSetting::~BlockHelpersSetting() { helperSetting.store(before_); }

void makeInOrder(size_t count, const std::function<void(size_t, std::string&)>& make,
                 const std::function<void(std::string&)>& deliver) {
  const size_t helpers = count < 2 ? 0 : std::min<size_t>(blockHelpers(), count - 1);
  if (helpers == 0) {
    std::string text;
    for (size_t block = 0; block < count; ++block) {
      text.clear();
      make(block, text);
      deliver(text);
    }
    return;
  }
  BlockRing ring(count, helpers + 1, make);
  std::vector<std::thread> threads;
  for (size_t h = 0; h < helpers; ++h) {
    try {
      threads.emplace_back([&ring] {
        platform::keepInterruptionsOffThisThread();
        ring.help();
      });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the caller makes the rest
    }
  }
  ring.deliverAll(deliver);
  ring.stop();
  for (std::thread& t : threads) t.join();
  if (ring.failure()) std::rethrow_exception(ring.failure());
}

}  // namespace quorvet
