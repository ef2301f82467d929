/*
 * Tests niceScale. For each value range it must give scale ends on whole multiples of the step,
 * the step itself, and the decimals needed to print it. A range of one value, zero included, must
 * be widened around that value.
 */
#include "writers/plot_axes.h"

#include <gtest/gtest.h>

namespace quorvet {
namespace {

TEST(PlotAxes, ScalesEndOnWholeSteps) {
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

}  // namespace
}  // namespace quorvet
