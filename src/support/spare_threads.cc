#include "support/spare_threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace quorvet {

namespace {

constexpr int kUnset = -1;
std::atomic<int> setting{kUnset};

}  // namespace

int spareThreads() {
  const int set = setting.load();
  if (set != kUnset) return set;
  return std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

SpareThreadsSetting::SpareThreadsSetting(int threads) : before_(setting.exchange(threads)) {}
SpareThreadsSetting::~SpareThreadsSetting() { setting.store(before_); }

}  // namespace quorvet
