/*
 * Keeps up to four clean-ups in atomic slots, filled in order; on an interruption the platform
 * runs them from the last slot back.
 */
#include "support/interruption.h"

#include <atomic>

#include "support/platform.h"

namespace quorvet {

namespace {

constexpr int kCleanUps = 4;
std::atomic<void (*)()> cleanUps[kCleanUps];

void runCleanUps() {
  for (int i = kCleanUps - 1; i >= 0; --i)
    if (void (*cleanUp)() = cleanUps[i].load()) cleanUp();
}

}  // namespace

void addInterruptionCleanUp(void (*cleanUp)()) {
  // Parts may add theirs on several threads at once.
  for (std::atomic<void (*)()>& slot : cleanUps) {
    void (*empty)() = nullptr;
    // A failed exchange loads the slot's holder into empty, so finding cleanUp already there stops
    // without a duplicate.
    if (slot.compare_exchange_strong(empty, cleanUp) || empty == cleanUp) break;
  }
  [[maybe_unused]] static const bool installed = (platform::onInterruption(runCleanUps), true);
}

}  // namespace quorvet
