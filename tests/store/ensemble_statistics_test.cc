/*
 * Checks the ensemble statistics against hand-worked numbers. A GroupPeaks keeps one peak per file
 * and location, and computeStatistics turns one location's file peaks into counts, extremes, mean,
 * median, quartiles and the file just at or above the mean and median. RunEnsembles collects
 * several groups and picks, per location, the first group with the highest mean or median.
 * Statistics are compared with NaN taken as equal to NaN, so that "no value" cases can be stated.
 */
#include "store/ensemble_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace quorvet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Equal, or both NaN.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// Each above-mean or above-median file is the one whose peak is the smallest not below the
// statistic, with ties going to the lowest file number. For example, peaks 1, 2, 3, 10 have mean 4
// (file 3, peak 10) and median 2.5 (file 2, peak 3). A NaN statistic gives file -1.
TEST(EnsembleStatistics, HandComputedCases) {
  struct Case {
    const char* what;
    std::vector<FilePeak> peaks;
    int fileCount, nanCount;
    double minimum, mean, median, maximum;
    int aboveMeanFile;
    double aboveMeanPeak;
    int aboveMedianFile;
    double aboveMedianPeak;
  } cases[] = {
      {"odd count", {{0, 3}, {1, 1}, {2, 8}}, 3, 0, 1, 4, 3, 8, 2, 8, 0, 3},
      {"even count: the median halfway between the middle two",
       {{0, 1}, {1, 2}, {2, 3}, {3, 10}},
       4,
       0,
       1,
       4,
       2.5,
       10,
       3,
       10,
       2,
       3},
      {"a peak equal to the statistic is not below it",
       {{0, 1}, {1, 2}, {2, 3}},
       3,
       0,
       1,
       2,
       2,
       3,
       1,
       2,
       1,
       2},
      {"equal peaks: the first file in group order",
       {{0, 4}, {1, 2}, {2, 4}, {3, 2}},
       4,
       0,
       2,
       3,
       3,
       4,
       0,
       4,
       0,
       4},
      {"equal peaks given out of order",
       {{2, 5}, {0, 5}, {1, 1}},
       3,
       0,
       1,
       11.0 / 3,
       5,
       5,
       0,
       5,
       0,
       5},
      {"a location some files do not hold", {{1, 6}, {3, 2}}, 2, 0, 2, 4, 4, 6, 1, 6, 1, 6},
      {"NaN peaks counted apart",
       {{0, kNaN}, {1, 3}, {2, 1}, {3, kNaN}},
       2,
       2,
       1,
       2,
       2,
       3,
       1,
       3,
       1,
       3},
      {"only NaN", {{0, kNaN}, {1, kNaN}}, 0, 2, kNaN, kNaN, kNaN, kNaN, -1, kNaN, -1, kNaN},
      {"no file", {}, 0, 0, kNaN, kNaN, kNaN, kNaN, -1, kNaN, -1, kNaN},
      {"one file", {{4, 7.5}}, 1, 0, 7.5, 7.5, 7.5, 7.5, 4, 7.5, 4, 7.5},
      {"negative peaks", {{0, -3}, {1, -1}}, 2, 0, -3, -2, -2, -1, 1, -1, 1, -1},
      // In single precision 2^24 + 3 rounds to 2^24 + 4 whatever the order.
      {"the mean in double precision",
       {{0, 16777216}, {1, 1}, {2, 1}, {3, 1}},
       4,
       0,
       1,
       16777219.0 / 4,
       1,
       16777216,
       0,
       16777216,
       1,
       1},
      {"infinite peaks of both signs: no mean, no file above it",
       {{0, -kInf}, {1, kInf}},
       2,
       0,
       -kInf,
       kNaN,
       kNaN,
       kInf,
       -1,
       kNaN,
       -1,
       kNaN},
  };
  // Each failure is tagged with its case's description.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EnsembleStatistics s = computeStatistics(c.peaks);
    EXPECT_EQ(c.fileCount, s.fileCount);
    EXPECT_EQ(c.nanCount, s.nanCount);
    EXPECT_PRED2(same, c.minimum, s.minimum);
    EXPECT_PRED2(same, c.mean, s.mean);
    EXPECT_PRED2(same, c.median, s.median);
    EXPECT_PRED2(same, c.maximum, s.maximum);
    EXPECT_EQ(c.aboveMeanFile, s.aboveMeanFile);
    EXPECT_PRED2(same, c.aboveMeanPeak, s.aboveMeanPeak);
    EXPECT_EQ(c.aboveMedianFile, s.aboveMedianFile);
    EXPECT_PRED2(same, c.aboveMedianPeak, s.aboveMedianPeak);
  }
}

// Calls come out of file order on purpose; the result must still list files by number.
TEST(EnsembleStatistics, RecordKeepsEachFilesHighestPeakInFileOrder) {
  GroupPeaks g;
  g.record(2, 1, 5);
  g.record(2, 1, 4);     // lower: kept out
  // NaN is kept only until a number arrives for that file; a later NaN leaves the number in place.
  g.record(2, 0, kNaN);  // an earlier file, met late
  g.record(2, 0, 3);     // a number beats NaN
  g.record(2, 0, kNaN);  // and NaN never beats a number
  g.record(2, 2, 7);
  g.record(2, 1, 6);
  ASSERT_EQ(3u, g.at(2).size());
  EXPECT_EQ(0, g.at(2)[0].file);
  EXPECT_EQ(3, g.at(2)[0].peak);
  EXPECT_EQ(1, g.at(2)[1].file);
  EXPECT_EQ(6, g.at(2)[1].peak);
  EXPECT_EQ(2, g.at(2)[2].file);
  // Locations never recorded give an empty list, not an error.
  EXPECT_TRUE(g.at(0).empty());
  EXPECT_TRUE(g.at(9).empty());
}

// Quartiles use linear interpolation on the sorted numeric peaks at positions (n-1)/4 and
// 3(n-1)/4. For 1, 2, 4, 10 that gives 1 + 0.75·1 = 1.75 and 4 + 0.25·6 = 5.5.
TEST(EnsembleStatistics, QuartilesInterpolateBetweenTheRanksOfNumericPeaks) {
  struct Case {
    const char* what;
    std::vector<FilePeak> peaks;
    double lowerQuartile, upperQuartile;
  } cases[] = {
      {"four peaks out of order, one NaN", {{0, 10}, {1, kNaN}, {2, 1}, {3, 4}, {4, 2}}, 1.75, 5.5},
      {"five peaks: on ranks", {{0, 5}, {1, 1}, {2, 4}, {3, 2}, {4, 3}}, 2, 4},
      {"one peak", {{3, 7.5}}, 7.5, 7.5},
      {"no numeric peak", {{0, kNaN}}, kNaN, kNaN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EnsembleStatistics s = computeStatistics(c.peaks);
    EXPECT_PRED2(same, c.lowerQuartile, s.lowerQuartile);
    EXPECT_PRED2(same, c.upperQuartile, s.upperQuartile);
  }
}

// At location 0, groups B and C tie on mean 5, so B wins by coming first. C alone has the top
// median, 5.
TEST(EnsembleStatistics, CriticalGroupIsTheFirstWithTheHighestStatistic) {
  // Location 0: means 2, 5, 5 and medians 2, 4, 5; location 1 is held by
  // group 2 only; location 2 by no group; at location 3 group 0 has only NaN.
  GroupPeaks a{"A*", {"a1", "a2"}, {}}, b{"B*", {"b1", "b2", "b3"}, {}}, c{"C*", {"c1", "c2"}, {}};
  a.record(0, 0, 1), a.record(0, 1, 3), a.record(3, 0, kNaN);
  b.record(0, 0, 4), b.record(0, 1, 7), b.record(0, 2, 4), b.record(3, 1, 0.5);
  c.record(0, 0, 4), c.record(0, 1, 6), c.record(1, 1, 9);
  RunEnsembles run;
  for (const GroupPeaks* g : {&a, &b, &c}) run.add(*g);
  const std::span<const GroupEnsemble> groups = run.groups();
  ASSERT_EQ(3u, groups.size());
  const CriticalChoice first = run.critical(0);
  EXPECT_EQ(1, first.meanGroup);
  EXPECT_EQ(2, first.medianGroup);
  // B's peaks are 4, 7, 4 with mean 5; only b2's 7 is at or above it.
  EXPECT_EQ("b2", groups[1].fileName(groups[1].at(0).aboveMeanFile));
  EXPECT_EQ("c2", groups[2].fileName(groups[2].at(0).aboveMedianFile));
  EXPECT_EQ(2, run.critical(1).meanGroup);
  EXPECT_EQ(-1, run.critical(2).meanGroup);
  EXPECT_EQ(-1, run.critical(2).medianGroup);
  // Group A holds only NaN at location 3, so it gives no statistic there, and B's 0.5 wins.
  EXPECT_EQ(1, run.critical(3).meanGroup);
  // A location no group holds gives -1 rather than failing.
  EXPECT_EQ(-1, run.critical(17).meanGroup);
  EXPECT_EQ(1, groups[0].at(3).nanCount);
  EXPECT_EQ(0, groups[0].at(17).fileCount);
  // File -1, the "no file" marker, names no file.
  EXPECT_EQ("", groups[0].fileName(-1));

  // What the summaries show of each side.
  const CriticalPick byMedian = run.pick(0, true);
  // The pick carries the group, the statistic it won on, and that group's file at or above the
  // statistic with its peak: C, median 5, c2, 6.
  ASSERT_NE(nullptr, byMedian.group);
  EXPECT_EQ("C*", byMedian.group->label);
  EXPECT_EQ(5, byMedian.statistic);
  EXPECT_EQ("c2", *byMedian.file);
  EXPECT_EQ(6, byMedian.filePeak);
  EXPECT_EQ(nullptr, run.pick(2, false).group);
}

}  // namespace
}  // namespace quorvet
