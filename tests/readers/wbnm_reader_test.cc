#include <gtest/gtest.h>

#include "harness.h"

namespace quorvet {
namespace {

// Reads `text` as storm 1 and builds its time axis; `status` is the exit
// status when the run ended, else -1.
struct WbnmRead : testing::Harness {
  int status = -1;
  explicit WbnmRead(const std::string& input, bool zeroStart = false) {
    run.options.zeroStart = zeroStart;
    status = read(input);
    if (status == -1) status = buildAxis();
  }
};

std::string block(const std::string& name, int rows) {
  std::string s = "#####START_HYDROGRAPHS_" + name + "\ntitles\n";
  for (int i = 0; i < rows; ++i) s += std::to_string(i) + " 0 0 0 0 1 1 0 2 0\n";
  return s + "#####END\n";
}

TEST(WbnmReader, ValuesLimitIsTenThousand) {
  WbnmRead ok("#####START_STORM#1\n" + block("A", 10000));
  EXPECT_EQ(-1, ok.status);
  EXPECT_EQ(10000, ok.run.store.at(1).valueCount);

  WbnmRead over("#####START_STORM#1\n" + block("A", 10001));
  EXPECT_EQ(1, over.status);
  EXPECT_TRUE(
      over.said("\nERROR - Exceeded maximum number of 10000 points in a WBNM time-series.\n"));
}

TEST(WbnmReader, SeriesLimitIsTenThousand) {
  std::string text = "#####START_STORM#1\n";
  for (int i = 0; i < 10001; ++i) text += block("S" + std::to_string(i), 2);
  WbnmRead over(text);
  EXPECT_EQ(1, over.status);
  EXPECT_EQ(10000, over.run.store.seriesCount());
  EXPECT_TRUE(over.said("\nERROR - Exceeded maximum number of 10000 WBNM time-series allowed.\n"));
}

TEST(WbnmReader, ZeroFlowMayNotPassTheValueLimit) {
  WbnmRead full("#####START_STORM#1\n" + block("A", 10000), true);
  EXPECT_EQ(1, full.status);
  EXPECT_TRUE(full.said("ERROR - Adding zero flow to the hydrographs of"));
}

TEST(WbnmReader, LongNamesAreCutAndStormOneIsNotStormTen) {
  const std::string longName(150, 'N');
  WbnmRead r("#####START_STORM#10\n" + block("Ten", 2) + "#####START_STORM#1\n" +
             block(longName, 2) + "#####START_STORM#2\n" + block("Two", 2));
  ASSERT_EQ(-1, r.status);
  // The storm-1 marker also occurs in storm 10's marker line.
  ASSERT_EQ(2, r.run.store.seriesCount());
  EXPECT_EQ("Ten", r.run.store.at(1).name);
  EXPECT_EQ(std::string(100, 'N'), r.run.store.at(2).name);
}

}  // namespace
}  // namespace quorvet
