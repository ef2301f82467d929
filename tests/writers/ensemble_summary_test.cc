/*
 * Tests the ensemble CSV writers. ensembleSummaryName builds a file name from a group's pattern
 * and first file. appendEnsembleSummary writes one group's peak statistics per location.
 * appendCriticalSummary picks, for each location, the group with the highest mean and the group
 * with the highest median. The fixture records two groups so that these two picks differ at one
 * location.
 */
#include "writers/ensemble_summary.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quorvet {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(EnsembleSummary, NameFollowsTheGroupSummary) {
  struct Case {
    const char* pattern;
    const char* firstFile;
    const char* name;
  } cases[] = {
      {"runs/Q100_*min.out", "runs/Q100_30min.out", "Q100__ensemble_Q_min.out.csv"},
      {"100yr*", "100yr_1h_Meta.out", "100yr_ensemble_Q_.csv"},
      {"C:\\runs\\*.tot ", "C:\\runs\\a.tot", "_ensemble_Q_.tot.csv"},
      {"a_peak_Q_*.out", "a_peak_Q_1.out", "a_peak_Q__ensemble_Q_.out.csv"},
      {"M.out", "M.out", "M_ensemble_Q.csv"},
  };
  // For example, "runs/Q100_*min.out" drops its folder and becomes "Q100_" + "_ensemble_Q_" +
  // "min.out" + ".csv". A pattern without "*", such as "M.out", gives "M_ensemble_Q.csv". The
  // trailing space of the Windows pattern does not reach the name.
  for (const Case& c : cases) EXPECT_EQ(c.name, ensembleSummaryName(c.pattern, c.firstFile));
}

class EnsembleSummaryTest : public ::testing::Test {
 protected:
  EnsembleSummaryTest() {
    // Node_1: 1, 2, 6 (mean 3, median 2); Out"let: NaN and 4.5; Pond: no file.
    GroupPeaks minutes{"Q100_*min.out", {"Q100_a", "Q100_b", "Q100_c"}, {}};
    // The arguments are location index, file index and peak. Location 0 (Node_1) gets a peak from
    // each of the three files.
    minutes.record(0, 0, 1), minutes.record(0, 1, 2), minutes.record(0, 2, 6);
    // Out"let has a NaN from file a and nothing from file b, so only file c's 4.5 enters its
    // statistics: Files 1, NaN Files 1.
    minutes.record(1, 0, kNaN), minutes.record(1, 2, 4.5);
    // Node_1: 3.1, 2.7, 2.5: a lower mean (2.767) but a higher median (2.7).
    GroupPeaks hours{"Q100_*hr.out", {"Q100_x", "Q100_y", "Q100_z"}, {}};
    hours.record(0, 0, 3.1), hours.record(0, 1, 2.7), hours.record(0, 2, 2.5);
    ensembles_.add(minutes);
    ensembles_.add(hours);
  }

  // Pond has no recorded peak, so its row has zero counts and empty cells. The CSV shows it
  // without its trailing spaces, and the quote in Out"let is doubled.
  std::vector<std::string> locations_ = {"Node_1", "Out\"let", "Pond  "};
  RunEnsembles ensembles_;
};

TEST_F(EnsembleSummaryTest, OneRowPerLocationWithEmptyCellsWhereNoStatisticExists) {
  std::string out;
  appendEnsembleSummary(out, locations_, ensembles_.groups()[0]);
  // The file above a statistic is the one with the smallest peak not below it. For Node_1's median
  // of 2 this is Q100_b at exactly 2, not Q100_c at 6.
  EXPECT_EQ(
      "\"ID\",\"Files\",\"NaN Files\",\"Q Min\",\"Q Mean\",\"Q Median\",\"Q Max\","
      "\"File Above Mean\",\"Q Above Mean\",\"File Above Median\",\"Q Above Median\"\n"
      "\"Node_1\",     3,     0,           1.000,           3.000,           2.000,"
      "           6.000,\"Q100_c\",           6.000,\"Q100_b\",           2.000\n"
      "\"Out\"\"let\",     1,     1,           4.500,           4.500,           4.500,"
      "           4.500,\"Q100_c\",           4.500,\"Q100_c\",           4.500\n"
      "\"Pond\",     0,     0,,,,,\"\",,\"\",\n",
      out);
}

TEST_F(EnsembleSummaryTest, CriticalGroupsByMeanAndByMedianMayDiffer) {
  std::string out;
  appendCriticalSummary(out, locations_, ensembles_);
  // Node_1's mean is highest in the minutes group (3 against 2.767), but its median is highest in
  // the hours group (2.7 against 2). Out"let has peaks only in the minutes group, so that group
  // wins both.
  EXPECT_EQ(
      "\"ID\",\"Group Highest Mean\",\"Q Mean\",\"File Above Mean\",\"Q Above Mean\","
      "\"Group Highest Median\",\"Q Median\",\"File Above Median\",\"Q Above Median\"\n"
      "\"Node_1\",\"Q100_*min.out\",           3.000,\"Q100_c\",           6.000,"
      "\"Q100_*hr.out\",           2.700,\"Q100_y\",           2.700\n"
      "\"Out\"\"let\",\"Q100_*min.out\",           4.500,\"Q100_c\",           4.500,"
      "\"Q100_*min.out\",           4.500,\"Q100_c\",           4.500\n"
      "\"Pond\",\"\",,\"\",,\"\",,\"\",\n",
      out);
}

}  // namespace
}  // namespace quorvet
