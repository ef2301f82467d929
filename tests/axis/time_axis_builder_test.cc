// The time axis keeps every record: fractional steps reach the last time,
// and one shared time column with uneven steps gives every record its row.
// (The scenarios axis_* hold the text-format cases.)
#include "axis/time_axis_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "readers/xp_test_writer.h"

namespace quorvet {
namespace {

const char* const kUneven = "WARNING - The time steps of in.dat are uneven";

// XP records at the given seconds, two nodes; returns the harness after the
// axis is built.
void buildXp(testing::Harness& h, const std::vector<double>& seconds) {
  testing::XpTestFile f;
  f.names = {"OUTFALL_1", "J2"};
  for (size_t k = 0; k < seconds.size(); ++k)
    f.steps.push_back({2011001, seconds[k], {1.0 + static_cast<double>(k), 0.5}});
  ASSERT_EQ(-1, h.read(testing::xpFile(f))) << h.console();
  ASSERT_EQ(-1, h.buildAxis()) << h.console();
}

TEST(TimeAxis, EveryXpRecordGetsItsRow) {
  struct Case {
    std::vector<double> seconds;
    std::vector<float> rowMinutes;  // worked by hand
    bool warned;
  };
  const std::vector<Case> cases = {
      // 45 s: span 2.25 min rounds to 2, 2 / 0.75 + 1 truncates to 3.
      {{0, 45, 90, 135}, {0, 0.75f, 1.5f, 2.25f}, false},
      // Uneven forward: the record at 140 s was lost.
      {{0, 60, 140}, {0, 1, 140 / 60.0f}, true},
      // Close together: the regular axis 0, 0.3, 0.6, 0.9 misplaced them.
      {{0, 6, 36}, {0, 0.1f, 0.6f}, true},
      // A step back: rows in file order, each with its own time.
      {{0, 120, 60}, {0, 2, 1}, true},
  };
  for (const Case& c : cases) {
    testing::Harness h(InputKind::Xp);
    buildXp(h, c.seconds);
    const std::string label = "records at " + std::to_string(c.seconds[1]) + " s";
    EXPECT_EQ(c.warned, h.said(kUneven)) << label;
    EXPECT_EQ(static_cast<int>(c.rowMinutes.size()), h.axis.rowCount) << label;
    if (h.axis.rowCount != static_cast<int>(c.rowMinutes.size())) continue;
    for (size_t j = 0; j < c.rowMinutes.size(); ++j)
      EXPECT_NEAR(c.rowMinutes[j], h.axis.time(static_cast<int>(j) + 1), 1e-4) << label;
    for (int n = 1; n <= 2; ++n) {
      EXPECT_EQ(1, h.series(n).firstRow) << label;
      EXPECT_EQ(h.axis.rowCount, h.series(n).lastRow) << label;
    }
  }
}

TEST(TimeAxis, TenThousandDailyStepsAreEven) {
  // Times up to 1.44e7 minutes, beyond the float's exact fractions: rounding
  // must not make the steps uneven.
  std::string urbs =
      " URBS  Version 6.60   daily\nDATA PARAMETERS : Locations = 1   Values = 10000\n"
      " ---------------\n                   Outlet\n";
  for (int day = 0; day < 10000; ++day)
    urbs += "  " + std::to_string(24 * day) + ".0   " + std::to_string(day % 7) + ".5\n";
  testing::Harness h(InputKind::Urbs);
  ASSERT_EQ(-1, h.read(urbs)) << h.console().substr(0, 2000);
  ASSERT_EQ(-1, h.buildAxis());
  EXPECT_FALSE(h.said("WARNING")) << h.console().substr(h.console().size() - 300);
  EXPECT_EQ(10000, h.axis.rowCount);
  EXPECT_TRUE(h.axis.ownRowTimes.empty());
  EXPECT_FLOAT_EQ(9999 * 1440.0f, h.axis.time(10000));

  std::vector<double> seconds;
  for (int day = 0; day < 10000; ++day) seconds.push_back(86400.0 * day);
  testing::Harness x(InputKind::Xp);
  buildXp(x, seconds);
  EXPECT_FALSE(x.said("WARNING"));
  EXPECT_EQ(10000, x.axis.rowCount);
}

}  // namespace
}  // namespace quorvet
