/*
 * Checks the SVG plot helpers one at a time with small fixed inputs: XML text escaping and repair,
 * decimal formatting, axis scale choice, series thinning with gaps, naming groups by their
 * differing parts, and quantiles. Each result is compared with exact expected values, so no plot
 * file is written.
 */
#include "writers/svg_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace quorvet {
namespace {

// A quiet NaN marks a missing value, which thinSeries draws as a break in the line.
constexpr float kGap = std::numeric_limits<float>::quiet_NaN();

// Wraps appendXmlText so a test can compare one returned string; calls that leave maxChars at 0
// are not truncated.
std::string xml(std::string_view text, size_t maxChars = 0) {
  std::string out;
  appendXmlText(out, text, maxChars);
  return out;
}

TEST(SvgPlot, TextIsEscapedAndRepairedForXml) {
  EXPECT_EQ("a&lt;b&amp;c&quot;d&#39;e&gt;", xml("a<b&c\"d'e>"));
  EXPECT_EQ("caf\xC3\xA9", xml("caf\xC3\xA9"));                    // UTF-8 stays
  EXPECT_EQ("caf\xC3\xA9", xml("caf\xE9"));                        // a Latin-1 byte
  EXPECT_EQ("\xE2\x80\x9Cq\xE2\x80\x9D", xml("\x93q\x94"));        // Windows-1252 quotes
  EXPECT_EQ("ok\xEF\xBF\xBD\tx", xml("ok\x01\tx"));                // a control character
  EXPECT_EQ("\xEF\xBF\xBD", xml("\xEF\xBF\xBF"));                  // U+FFFF is no XML character
  EXPECT_EQ("\xC3\xAD\xC2\xA0\xE2\x82\xAC", xml("\xED\xA0\x80"));  // an encoded surrogate
  EXPECT_EQ("\xC3\x83", xml("\xC3"));                              // a sequence cut short: Latin-1
  // The limit counts the ellipsis and counts characters, not bytes. With 5, four letters and the
  // ellipsis fit, and text already at the limit stays whole. With 3, two two-byte characters are
  // kept.
  EXPECT_EQ("abcd\xE2\x80\xA6", xml("abcdefgh", 5));
  EXPECT_EQ("abcde", xml("abcde", 5));
  EXPECT_EQ("\xC3\xA9\xC3\xA9\xE2\x80\xA6", xml("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 3));
}

TEST(SvgPlot, DecimalsWithoutPaddingOrNegativeZero) {
  const auto text = [](double v, int d) {
    std::string out;
    appendDecimal(out, v, d);
    return out;
  };
  EXPECT_EQ("12.500", text(12.5, 3));
  EXPECT_EQ("-3", text(-3, 0));
  // A value that rounds to zero is written without a minus sign. 0.15000000000000002 lies just
  // above 0.15, so it rounds up.
  EXPECT_EQ("0.000", text(-0.0001, 3));
  EXPECT_EQ("0.2", text(0.15000000000000002, 1));
}

TEST(SvgPlot, ScalesEndOnWholeSteps) {
  // Each case gives a data range, the expected scale ends and step, and the decimals the step
  // needs. For example, 0 to 97 with about 5 ticks gives step 20 and ends 0 and 100.
  struct Case {
    double low, high;
    double scaleLow, scaleHigh, step;
    int decimals;
  } cases[] = {
      {0, 97, 0, 100, 20, 0},    {0, 0.37, 0, 0.4, 0.1, 1},
      {-12, 30, -20, 30, 10, 0}, {5, 5, 4.4, 5.6, 0.2, 1},  // one value: widened
      {0, 0, 0, 1, 0.2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.high);
    const AxisScale s = niceScale(c.low, c.high, 5, true);
    EXPECT_NEAR(c.scaleLow, s.low, 1e-12);
    EXPECT_NEAR(c.scaleHigh, s.high, 1e-12);
    EXPECT_NEAR(c.step, s.step, 1e-12);
    EXPECT_EQ(c.decimals, s.decimals);
  }
}

TEST(SvgPlot, ThinningKeepsThePeakAndStaysWithinTheLimit) {
  // Values start at time index 10, so value 12345 pairs with time 0.5 * 12355 and the first kept
  // time is 0.5 * 10 = 5.
  std::vector<float> times(20000), values(19990);
  for (size_t i = 0; i < times.size(); ++i) times[i] = 0.5f * static_cast<float>(i);
  for (size_t i = 0; i < values.size(); ++i) values[i] = std::sin(0.01f * static_cast<float>(i));
  values[12345] = 7;  // a one-row spike
  values[15000] = 7;  // the same height later: the first is the peak
  // The spike must survive thinning, and of two equal highs the first is reported as the peak.
  const PlotSeries s = thinSeries("S", times, 10, values, 1000);
  EXPECT_LE(s.values.size(), 1000u);
  EXPECT_GE(s.values.size(), 900u);
  EXPECT_EQ(7, s.peak);
  EXPECT_EQ(0.5f * 12355, s.peakTime);
  EXPECT_EQ(2, std::count(s.values.begin(), s.values.end(), 7.0f));
  EXPECT_TRUE(std::is_sorted(s.times.begin(), s.times.end()));
  EXPECT_EQ(5.0f, s.times.front());
}

TEST(SvgPlot, GapsBreakTheLineOnce) {
  const std::vector<float> times = {0, 1, 2, 3, 4, 5};
  // Two gaps in a row collapse into one break, and infinity also counts as a gap. Six inputs
  // therefore give five points, and the peak is 4 rather than infinity.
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
  // With offset 4 only times 4 and 5 remain, so the third value has no time.
  EXPECT_EQ((std::vector<float>{4, 5}), thinSeries("S", times, 4, late, 100).times);

  // Thinned with gaps: still within the limit.
  std::vector<float> longTimes(5000), longValues(5000);
  for (size_t i = 0; i < longTimes.size(); ++i) {
    longTimes[i] = static_cast<float>(i);
    // Every seventh value is a gap, so breaks must also fit within the point limit.
    longValues[i] = i % 7 == 0 ? kGap : static_cast<float>(i % 100);
  }
  EXPECT_LE(thinSeries("S", longTimes, 0, longValues, 300).values.size(), 300u);
}

TEST(SvgPlot, GroupsAreNamedByWhatTellsThemApart) {
  using Labels = std::vector<std::string>;
  struct Case {
    Labels labels, parts;
    const char* common;
  } cases[] = {
      {{"Q100_30min_TP*.out", "Q100_60min_TP*.out", "Q100_120min_TP*.out"},
       {"30min", "60min", "120min"},
       "Q100_\u2026_TP*.out"},
      {{"Q100_30min_TP*.out", "Q100_300min_TP*.out"}, {"30min", "300min"}, "Q100_\u2026_TP*.out"},
      {{"x_\xC3\xA9"
        "1_y",
        "x_\xC3\xA9"
        "2_y"},
       {"\xC3\xA9"
        "1",
        "\xC3\xA9"
        "2"},
       "x_\u2026_y"},
      {{"a*", "b*"}, {"a", "b"}, "\u2026*"},
      {{"Run1", "Run2"}, {"Run1", "Run2"}, ""},  // no break to cut at
      {{"Q_*.out"}, {"Q_*.out"}, ""},
  };
  for (const Case& c : cases) {
    // common starts non-empty so each case checks that it is overwritten, including with an empty
    // string.
    std::string common = "old";
    EXPECT_EQ(c.parts, distinctParts(c.labels, common));
    EXPECT_EQ(c.common, common);
  }
}

TEST(SvgPlot, QuartilesInterpolateBetweenRanks) {
  const std::vector<double> v = {1, 2, 4, 10};
  // Ranks interpolate over n - 1 = 3 steps. 0.25 gives rank 0.75, so 1 + 0.75 * 1 = 1.75; 0.75
  // gives rank 2.25, so 4 + 0.25 * 6 = 5.5.
  EXPECT_DOUBLE_EQ(1.75, quantileOfSorted(v, 0.25));
  EXPECT_DOUBLE_EQ(5.5, quantileOfSorted(v, 0.75));
  EXPECT_DOUBLE_EQ(10, quantileOfSorted(v, 1));
  EXPECT_TRUE(std::isnan(quantileOfSorted({}, 0.5)));
}

}  // namespace
}  // namespace quorvet
