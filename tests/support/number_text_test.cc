/*
 * Checks the text forms of numbers: plain and zero-padded integers, reals whose number of decimals
 * depends on their size, and decimals appended to a string with no padding and no negative zero.
 */
#include "support/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvet {
namespace {

TEST(NumberText, Ainteger) {
  EXPECT_EQ("0", intText(0));
  EXPECT_EQ("42", intText(42));
  EXPECT_EQ("-7", intText(-7));
  EXPECT_EQ("-2147483648", intText(-2147483648LL));
  EXPECT_EQ("00012", zeroPadded(12, 5));
  // A width narrower than the digits pads nothing and cuts nothing, and a negative value gets no
  // zeros at all.
  EXPECT_EQ("123456", zeroPadded(123456, 5));
  EXPECT_EQ("-3", zeroPadded(-3, 5));
  EXPECT_EQ("00000", zeroPadded(0, 5));
  EXPECT_EQ("0", zeroPadded(0, 1));
}

TEST(NumberText, ArealChoosesDecimalsByMagnitude) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {1.5f, "1.5"},          {12.0f, "12."},     {0.25f, "0.25"},    {0.0f, "0."},
      {0.004f, "0.004"},      {250.0f, "250."},   {-0.5f, "-0.5"},    {0.0099f, "0.0099"},
      {0.01f, "0.01"},        {999.96f, "1000."}, {1000.0f, "1000."}, {5.0f, "5."},
      {123456.0f, "123456."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, realText(c.value)) << c.value;
}

TEST(NumberText, DecimalsWithoutPaddingOrNegativeZero) {
  const auto text = [](double v, int d) {
    std::string out;
    appendDecimal(out, v, d);
    return out;
  };
  EXPECT_EQ("12.500", text(12.5, 3));
  EXPECT_EQ("-3", text(-3, 0));
  EXPECT_EQ("0.000", text(-0.0001, 3));
  // This double lies just above 0.15, so one decimal rounds it up to 0.2.
  EXPECT_EQ("0.2", text(0.15000000000000002, 1));
}

}  // namespace
}  // namespace quorvet
