// The one way a conversion uses a second core: a later part of a job is
// done on a thread of its own while the conversion's thread does the first.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

namespace quorvet {

/// Jobs of fewer bytes than this are done by one thread: starting another
/// costs more than it saves.
constexpr uint64_t kWorthAsideBytes = uint64_t{1} << 20;

/// Part of a job run on another thread. It is started only for a job of
/// kWorthAsideBytes or more while a core is free (none is while a group's
/// workers keep every core busy); the signals of interruption are kept off
/// it, and what it throws is handed back by join(). Going, it asks the work
/// to stop and waits for it.
class WorkAside {
 public:
  /// True when a job of `bytes` is worth a thread now.
  static bool worthIt(uint64_t bytes);

  WorkAside() = default;
  ~WorkAside();
  WorkAside(const WorkAside&) = delete;
  WorkAside& operator=(const WorkAside&) = delete;

  /// Starts `work` when a job of `bytes` is worth it and the system gives a
  /// thread; false otherwise, and then nothing runs: the caller does it all.
  bool start(uint64_t bytes, std::function<void()> work);
  bool started() const { return thread_.joinable(); }
  /// True once the work is no longer wanted: work that runs long looks at
  /// it between its steps and ends early.
  bool stopping() const { return stop_.load(std::memory_order_relaxed); }
  /// Waits for the work, if it was started; returns what it threw, once.
  std::exception_ptr join();

 private:
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  std::thread thread_;
};

/// Whether work may go aside at all, while this lives: a group's workers
/// turn it off; tests turn it on to take the two-thread path on any machine.
class WorkAsideSetting {
 public:
  explicit WorkAsideSetting(bool allowed);
  ~WorkAsideSetting();
  WorkAsideSetting(const WorkAsideSetting&) = delete;
  WorkAsideSetting& operator=(const WorkAsideSetting&) = delete;

 private:
  int before_;
};

/// True when a core is free for work aside: the setting's, or else whether
/// the machine has more than one.
bool workAsideAllowed();

}  // namespace quorvet
