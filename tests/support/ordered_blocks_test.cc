#include "support/ordered_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

namespace quorvet {
namespace {

std::string blockText(size_t block) {
  // Blocks of uneven cost, so that helpers finish out of order.
  std::string text(block % 7 == 0 ? 20000 : 10, 'x');
  return text + "#" + std::to_string(block) + ";";
}

// Blocks reach the caller in order, whatever the number of helpers and
// however the storage handed back by deliver is reused.
TEST(OrderedBlocks, DeliversEveryBlockOnceInOrder) {
  for (int helpers : {0, 1, 3}) {
    const BlockHelpersSetting setting(helpers);
    for (size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{257}}) {
      std::string expected, joined, spare = "left over";
      for (size_t b = 0; b < count; ++b) expected += blockText(b);
      makeInOrder(
          count,
          [](size_t block, std::string& text) {
            ASSERT_TRUE(text.empty());
            text = blockText(block);
          },
          [&](std::string& text) {
            joined += text;
            std::swap(text, spare);
          });
      EXPECT_EQ(joined, expected) << helpers << " helpers, " << count << " blocks";
    }
  }
}

// A failure while making or delivering ends the work: it is thrown to the
// caller after the helpers have stopped, and nothing after it is delivered.
TEST(OrderedBlocks, AFailureStopsTheWorkAndReachesTheCaller) {
  const BlockHelpersSetting setting(2);
  size_t delivered = 0;
  auto make = [](size_t block, std::string& text) {
    if (block == 40) throw std::runtime_error("make");
    text = std::to_string(block);
  };
  EXPECT_THROW(makeInOrder(100, make, [&](std::string&) { ++delivered; }), std::runtime_error);
  EXPECT_LE(delivered, 40u);

  delivered = 0;
  auto deliver = [&](std::string& text) {
    if (text == "7") throw std::logic_error("deliver");
    ++delivered;
  };
  EXPECT_THROW(makeInOrder(100, make, deliver), std::logic_error);
  EXPECT_EQ(delivered, 7u);
}

TEST(OrderedBlocks, TheSettingHoldsWhileItLives) {
  const int before = blockHelpers();
  {
    const BlockHelpersSetting none(0);
    EXPECT_EQ(blockHelpers(), 0);
  }
  EXPECT_EQ(blockHelpers(), before);
  EXPECT_EQ(before, std::max(0, static_cast<int>(std::thread::hardware_concurrency()) - 1));
}

}  // namespace
}  // namespace quorvet
