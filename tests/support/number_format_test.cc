#include "support/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

namespace quorvet {
namespace {

TEST(NumberFormat, FixedLayouts) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {0.0, 12, 3, "       0.000"},
      {12.5, 12, 3, "      12.500"},
      {0.5, 12, 3, "       0.500"},
      {-0.5, 12, 3, "      -0.500"},
      {-0.0, 12, 3, "      -0.000"},
      {-0.0001, 12, 3, "      -0.000"},
      {0.125, 5, 2, " 0.12"},  // a tie rounds to even on the exact value
      {0.375, 5, 2, " 0.38"},
      {2.5, 4, 0, "  2."},
      {1439.6, 12, 2, "     1439.60"},
      {123456789.0, 12, 3, "************"},
      {12345678.0, 12, 3, "12345678.000"},
      {-1234567.0, 12, 3, "-1234567.000"},
      {-12345678.0, 12, 3, "************"},
      {0.5, 4, 3, ".500"},  // only the leading zero does not fit
      {-0.5, 5, 3, "-.500"},
      {90.0 / 60.0, 12, 4, "      1.5000"},
      {-99999.0, 16, 3, "      -99999.000"},
      {15.0, 10, 4, "   15.0000"},
      {0.1, 4, 3, ".100"},  // a double that is not a float: the same rules
      {-0.123456789, 12, 3, "      -0.123"},
      {1.0 / 3.0, 12, 4, "      0.3333"},
      // Value cells: every group of digits, the largest of the quick path and
      // the first beyond it.
      {999999.9375, 12, 3, "  999999.938"},
      {3999999.75, 12, 3, " 3999999.750"},
      {-3999999.75, 12, 3, "-3999999.750"},
      {4000000.0, 12, 3, " 4000000.000"},
      {0.0005f, 12, 3, "       0.001"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, formatFixed(c.value, c.width, c.decimals)) << c.value;
}

TEST(NumberFormat, NotANumberAndInfinity) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ("         NaN", formatFixed(std::nan(""), 12, 3));
  EXPECT_EQ("    Infinity", formatFixed(inf, 12, 3));
  EXPECT_EQ("   -Infinity", formatFixed(-inf, 12, 3));
  EXPECT_EQ(" Inf", formatFixed(inf, 4, 1));
}

TEST(NumberFormat, Integers) {
  EXPECT_EQ("        75", formatInt(75, 10));
  EXPECT_EQ("          -1", formatInt(-1, 12));
  EXPECT_EQ("1001", formatInt(1001, 4));
  EXPECT_EQ("****", formatInt(12345, 4));
  EXPECT_EQ("-2147483648", formatInt(-2147483648LL, 11));
}

// Every float written in the table layouts must read exactly as printf
// shows the same binary value.
TEST(NumberFormat, AgreesWithPrintfOnFloats) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> mantissa(0.5, 1.0);
  std::uniform_int_distribution<int> exponent(-14, 28);
  std::vector<float> values;
  for (int i = 0; i < 200000; ++i) {
    float f = static_cast<float>(std::ldexp(mantissa(gen), exponent(gen)));
    values.push_back(i % 3 ? f : -f);
  }
  for (int k = -4000; k <= 4000; ++k) values.push_back(static_cast<float>(k) / 32.0f);  // ties
  char buf[64];
  for (float f : values)
    for (int d : {2, 3, 4}) {
      int len = std::snprintf(buf, sizeof buf, "%12.*f", d, static_cast<double>(f));
      std::string expected = len > 12 ? std::string(12, '*') : std::string(buf);
      ASSERT_EQ(expected, formatFixed(f, 12, d)) << f << " d=" << d;
    }
}

}  // namespace
}  // namespace quorvet
