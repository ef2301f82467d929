// How many threads besides its own a conversion may start for one file
// (to read a large table in parts at once): one less than the machine's
// cores, unless a group's files are already converted side by side.
#pragma once

#include <exception>
#include <functional>
#include <thread>

namespace quorvet {

int spareThreads();

/// Sets spareThreads() while it lives, then puts the old value back.
class SpareThreadsSetting {
 public:
  explicit SpareThreadsSetting(int threads);
  ~SpareThreadsSetting();
  SpareThreadsSetting(const SpareThreadsSetting&) = delete;
  SpareThreadsSetting& operator=(const SpareThreadsSetting&) = delete;

 private:
  int before_;
};

/// Work of one conversion on a thread of its own. The signals of
/// interruption are kept off it, and what the work throws is kept for
/// join(). Waits for the work when it goes.
class SpareThread {
 public:
  SpareThread() = default;
  ~SpareThread();
  SpareThread(const SpareThread&) = delete;
  SpareThread& operator=(const SpareThread&) = delete;

  /// Starts `work`; false when the system gives no thread, and then
  /// nothing runs.
  bool start(std::function<void()> work);
  bool running() const { return thread_.joinable(); }
  /// Waits for the work, if it was started; returns what it threw.
  std::exception_ptr join();

 private:
  std::thread thread_;
  std::exception_ptr failure_;
};

}  // namespace quorvet
