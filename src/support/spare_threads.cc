/*
 * Works out how many extra threads a conversion may start, and runs one piece of work on a thread
 * of its own. spareThreads() reads a process-wide atomic that a SpareThreadsSetting overrides for
 * as long as it lives. SpareThread keeps whatever its work throws until join() hands it over, and
 * its destructor joins.
 */
#include "support/spare_threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <utility>

#include "support/platform.h"

namespace quorvet {

namespace {

constexpr int kUnset = -1;
std::atomic<int> setting{kUnset};

}  // namespace

int spareThreads() {
  const int set = setting.load();
  if (set != kUnset) return set;
  // With 8 hardware threads this gives 7. A count the library cannot tell comes back as 0, which
  // gives max(0, -1) = 0.
  return std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

SpareThreadsSetting::SpareThreadsSetting(int threads) : before_(setting.exchange(threads)) {}
SpareThreadsSetting::~SpareThreadsSetting() { setting.store(before_); }

SpareThread::~SpareThread() { join(); }

bool SpareThread::start(std::function<void()> work) {
  try {
    thread_ = std::thread([this, work = std::move(work)] {
      platform::keepInterruptionsOffThisThread();
      try {
        work();
      } catch (...) {
        failure_ = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

std::exception_ptr SpareThread::join() {
  if (thread_.joinable()) thread_.join();
  return std::exchange(failure_, nullptr);
}

}  // namespace quorvet
