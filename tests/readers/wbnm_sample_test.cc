// Converts a real WBNM result file (75 subareas, 15-minute steps) from the
// folder of real model files named by QUORVET_SAMPLES_DIR, and checks the
// tables against the file's own peak summary. Skipped without that folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "test_support.h"

namespace quorvet {
namespace {

using testing::split;
using testing::TempDir;

TEST(WbnmSample, ConvertsBccMetaFile) {
  const std::string folder = QUORVET_SAMPLES;
  if (folder.empty()) GTEST_SKIP() << "QUORVET_SAMPLES_DIR is not set: no real model files";
  const std::string sample = folder + "/wbnm/BCC_Meta.out";
  if (!std::filesystem::exists(sample)) GTEST_SKIP() << sample << " is missing";
  TempDir dir;
  const auto run =
      testing::runProgram(dir.path(), {"-b", std::filesystem::absolute(sample).string()});
  ASSERT_EQ(0, run.status) << run.console;
  EXPECT_NE(std::string::npos,
            run.console.find("Minimum time:        0.00\nMaximum time:     1455.00\n"
                             "Time increment:   15.0000\nMax increments:    98\n"));

  const std::vector<std::string> tot = split(testing::asLf(dir.read("BCC_Meta_tot.ts1")), '\n');
  ASSERT_EQ(5u + 98u, tot.size());
  EXPECT_EQ("        75,        98", tot[1]);
  EXPECT_EQ("        0.00", tot[5].substr(0, 12));
  EXPECT_EQ("     1455.00", tot[102].substr(0, 12));
  const std::vector<std::string> names = split(tot[4], ',');
  ASSERT_EQ(76u, names.size());

  // The peak of every total hydrograph is the outflow peak of its summary line.
  std::map<std::string, std::string> peaks;
  for (const std::string& row : split(testing::asLf(dir.read("BCC_Meta_peak_Q.csv")), '\n')) {
    const auto cells = split(row, ',');
    if (cells.size() == 2 && cells[0] != "\"ID\"")
      peaks[cells[0].substr(1, cells[0].size() - 2)] = cells[1];
  }
  ASSERT_EQ(75u, peaks.size());
  EXPECT_EQ("          11.646", peaks["KED_34_00000"]);
  EXPECT_EQ("          25.972", peaks["KED_13_00000"]);
  for (size_t n = 1; n < names.size(); ++n) {
    double best = -1;
    std::string bestText;
    for (size_t j = 5; j < tot.size(); ++j) {
      const std::string cell = split(tot[j], ',')[n];
      if (std::atof(cell.c_str()) > best) best = std::atof(cell.c_str()), bestText = cell;
    }
    ASSERT_TRUE(peaks.count(names[n])) << names[n];
    EXPECT_EQ(peaks[names[n]].substr(4), bestText) << names[n];
  }
}

}  // namespace
}  // namespace quorvet
