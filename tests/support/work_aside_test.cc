#include "support/work_aside.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace quorvet {
namespace {

// Work goes aside only for a job worth a thread while a core is free; when
// it does not, nothing of it runs.
TEST(WorkAside, StartsOnlyWhenWorthIt) {
  struct Case {
    uint64_t bytes;
    bool allowed;
    bool started;
  };
  const Case cases[] = {
      {kWorthAsideBytes, true, true},
      {kWorthAsideBytes - 1, true, false},
      {0, true, false},
      {kWorthAsideBytes * 100, false, false},
  };
  for (const Case& c : cases) {
    const WorkAsideSetting setting(c.allowed);
    EXPECT_EQ(c.started, WorkAside::worthIt(c.bytes)) << c.bytes << " " << c.allowed;
    bool ran = false;
    WorkAside aside;
    EXPECT_EQ(c.started, aside.start(c.bytes, [&] { ran = true; }));
    EXPECT_EQ(nullptr, aside.join());
    EXPECT_EQ(c.started, ran) << c.bytes << " " << c.allowed;
  }
}

// What the work throws reaches join(), once; work never started has
// nothing to hand back.
TEST(WorkAside, JoinHandsBackWhatTheWorkThrew) {
  const WorkAsideSetting allowed(true);
  WorkAside idle;
  EXPECT_FALSE(idle.started());
  EXPECT_EQ(nullptr, idle.join());

  WorkAside failing;
  ASSERT_TRUE(failing.start(kWorthAsideBytes, [] { throw std::runtime_error("out of memory"); }));
  const std::exception_ptr failure = failing.join();
  EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
  EXPECT_EQ(nullptr, failing.join());
}

// Work that runs until it is no longer wanted ends when its owner goes
// (a reader that failed), rather than holding the owner for ever.
TEST(WorkAside, GoingStopsTheWork) {
  const WorkAsideSetting allowed(true);
  std::atomic<bool> began{false}, ended{false};
  {
    WorkAside aside;
    ASSERT_TRUE(aside.start(kWorthAsideBytes, [&] {
      began = true;
      while (!aside.stopping()) std::this_thread::yield();
      ended = true;
    }));
    while (!began) std::this_thread::yield();
    EXPECT_FALSE(ended);
  }
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace quorvet
