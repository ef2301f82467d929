#include "support/spare_threads.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quorvet {
namespace {

// What the work throws reaches join(), once; work that was never started
// has nothing to wait for.
TEST(SpareThread, JoinGivesWhatTheWorkThrew) {
  SpareThread idle;
  EXPECT_FALSE(idle.running());
  EXPECT_EQ(nullptr, idle.join());

  int done = 0;
  SpareThread worker;
  ASSERT_TRUE(worker.start([&] { done = 1; }));
  EXPECT_EQ(nullptr, worker.join());
  EXPECT_EQ(1, done);

  SpareThread failing;
  ASSERT_TRUE(failing.start([] { throw std::runtime_error("out of memory"); }));
  const std::exception_ptr failure = failing.join();
  EXPECT_THROW(std::rethrow_exception(failure), std::runtime_error);
  EXPECT_EQ(nullptr, failing.join());
}

TEST(SpareThread, TheSettingHoldsWhileItLives) {
  const int before = spareThreads();
  {
    const SpareThreadsSetting none(0);
    EXPECT_EQ(0, spareThreads());
  }
  EXPECT_EQ(before, spareThreads());
}

}  // namespace
}  // namespace quorvet
