/*
 * Runs part of a large job on one extra thread when a process-wide setting, or else the core
 * count, allows it. WorkAsideSetting overrides that setting while it lives and then restores the
 * value it replaced.
 */
#include "support/work_aside.h"

#include <system_error>
#include <utility>

#include "support/platform.h"

namespace quorvet {

namespace {

constexpr int kUnset = -1;
// kUnset means no WorkAsideSetting is alive, so the core count decides.
std::atomic<int> setting{kUnset};

}  // namespace

bool workAsideAllowed() {
  const int set = setting.load();
  if (set != kUnset) return set != 0;
  return std::thread::hardware_concurrency() > 1;
}

WorkAsideSetting::WorkAsideSetting(bool allowed) : before_(setting.exchange(allowed ? 1 : 0)) {}
WorkAsideSetting::~WorkAsideSetting() { setting.store(before_); }

bool WorkAside::worthIt(uint64_t bytes) { return bytes >= kWorthAsideBytes && workAsideAllowed(); }

WorkAside::~WorkAside() {
  stop_.store(true, std::memory_order_relaxed);
  join();
}

bool WorkAside::start(uint64_t bytes, std::function<void()> work) {
  if (started() || !worthIt(bytes)) return false;
  try {
    thread_ = std::thread([this, work = std::move(work)] {
      platform::keepInterruptionsOffThisThread();
      try {
        work();
      } catch (...) {
        // Kept for join() to hand back; joining the thread makes this write visible to the caller.
        failure_ = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    return false;  // a limit of the system: the caller does it all
  }
  return true;
}

std::exception_ptr WorkAside::join() {
  if (thread_.joinable()) thread_.join();
  return std::exchange(failure_, nullptr);
}

}  // namespace quorvet
