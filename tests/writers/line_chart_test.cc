#include "writers/line_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quorvet {
namespace {

constexpr float kGap = std::numeric_limits<float>::quiet_NaN();

TEST(LineChart, ThinningKeepsThePeakAndStaysWithinTheLimit) {
  std::vector<float> times(20000), values(19990);
  for (size_t i = 0; i < times.size(); ++i) times[i] = 0.5f * static_cast<float>(i);
  for (size_t i = 0; i < values.size(); ++i) values[i] = std::sin(0.01f * static_cast<float>(i));
  values[12345] = 7;  // a one-row spike
  values[15000] = 7;  // the same height later: the first is the peak
  const PlotSeries s = thinSeries("S", times, 10, values, 1000);
  EXPECT_LE(s.values.size(), 1000u);
  EXPECT_GE(s.values.size(), 900u);
  EXPECT_EQ(7, s.peak);
  EXPECT_EQ(0.5f * 12355, s.peakTime);
  EXPECT_EQ(2, std::count(s.values.begin(), s.values.end(), 7.0f));
  EXPECT_TRUE(std::is_sorted(s.times.begin(), s.times.end()));
  EXPECT_EQ(5.0f, s.times.front());
}

TEST(LineChart, GapsBreakTheLineOnce) {
  const std::vector<float> times = {0, 1, 2, 3, 4, 5};
  const std::vector<float> values = {1, kGap, kGap, 4, INFINITY, 2};
  const PlotSeries s = thinSeries("S", times, 0, values, 100);
  EXPECT_EQ(5u, s.values.size());  // 1, gap, 4, gap, 2
  EXPECT_TRUE(std::isnan(s.values[1]));
  EXPECT_EQ(4, s.values[2]);
  EXPECT_TRUE(std::isnan(s.values[3]));
  EXPECT_EQ(4, s.peak);
  EXPECT_EQ(3, s.peakTime);
  // Values past the last time are not drawn.
  const std::vector<float> late = {1, 2, 3};
  EXPECT_EQ((std::vector<float>{4, 5}), thinSeries("S", times, 4, late, 100).times);

  // Thinned with gaps: still within the limit.
  std::vector<float> longTimes(5000), longValues(5000);
  for (size_t i = 0; i < longTimes.size(); ++i) {
    longTimes[i] = static_cast<float>(i);
    longValues[i] = i % 7 == 0 ? kGap : static_cast<float>(i % 100);
  }
  EXPECT_LE(thinSeries("S", longTimes, 0, longValues, 300).values.size(), 300u);
}

// A run of three days in minutes whose flow is over after a few hours is
// drawn in hours where it flows, with a note; a short table stays whole,
// in minutes.
TEST(LineChart, ALongTableIsDrawnInHoursWhereItFlows) {
  std::vector<float> times, values;
  for (int minute = 0; minute <= 72 * 60; minute += 15) {
    times.push_back(static_cast<float>(minute));
    const double h = minute / 60.0;
    values.push_back(h < 10 ? static_cast<float>(50 * std::sin(h / 10 * 3.14159)) : 0.0f);
  }
  const PlotSeries s = thinSeries("Hyd0001", times, 0, values, 1000);
  std::string svg;
  appendLineChart(svg, LineChart{"min", "Q (m3/s)", {s}});
  EXPECT_NE(std::string::npos, svg.find("Time (hr)"));
  EXPECT_NE(std::string::npos, svg.find("Q (m3/s)"));
  EXPECT_NE(
      std::string::npos,
      svg.find("Drawn where a flow is above 1% of its peak; the table holds 0.00 to 72.00 hr."));
  EXPECT_NE(std::string::npos,
            svg.find("Hyd0001<tspan fill=\"#666\">\u00a0\u2014 50.000 at 5.00 hr"));
  EXPECT_EQ(std::string::npos, svg.find(">12</text>")) << "ticks past the flow";

  const std::vector<float> day(times.begin(), times.begin() + 40);
  std::string shortSvg;
  appendLineChart(shortSvg, LineChart{"min", "Q", {thinSeries("Hyd0001", day, 0, values, 1000)}});
  EXPECT_NE(std::string::npos, shortSvg.find("Time (min)"));
  EXPECT_EQ(std::string::npos, shortSvg.find("Drawn where"));
}

}  // namespace
}  // namespace quorvet
