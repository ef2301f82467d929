#include "support/list_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace quorvet {
namespace {

TEST(ListReader, ReadsSeparatedItems) {
  ListReader list("  1.0 0,0  0 ,0 2.5\t0.5 0 7.25 extra");
  float v[9];
  for (float& x : v) ASSERT_TRUE(list.readReal(x));
  EXPECT_EQ(1.0f, v[0]);
  EXPECT_EQ(3.0f, v[5] + v[6]);
  EXPECT_EQ(7.25f, v[8]);
}

// Blanks before an item are skipped however long the run and wherever a
// tab or CR stands in it; the item after them is read whole.
TEST(ListReader, RunsOfBlanksOfAnyLength) {
  for (size_t length = 0; length <= 20; ++length)
    for (size_t other = 0; other <= length; ++other) {
      std::string blanks(length, ' ');
      if (other < length) blanks[other] = other % 2 ? '\t' : '\r';
      const std::string text = blanks + "7.5 " + blanks + "-2," + blanks + "x";
      ListReader list(text);
      float a = 0, b = 0, c = 0;
      ASSERT_TRUE(list.readReal(a) && list.readReal(b)) << length << " " << other;
      EXPECT_EQ(7.5f, a);
      EXPECT_EQ(-2.0f, b);
      EXPECT_FALSE(list.readReal(c));
    }
}

// Skipping an item accepts what reading it accepts, and leaves the list at
// the same place, for plain numbers and for every other form.
TEST(ListReader, SkippingAnItemIsReadingItWithoutTheValue) {
  const std::string lines[] = {
      "  1.0 0,0  0 ,0 2.5\t0.5 0 7.25 extra",
      "5. .5 +2 -0.0 1d2 2-3 1.5e3 nan -Inf 'x' 1e . - ,, 3",
      ",1",
      "1,,2",
      "1 / 2",
      "1.5x 2",
      "1.2.3",
      std::string(127, '9') + " " + std::string(128, '9'),
      "0.000\r",
  };
  for (const std::string& line : lines) {
    ListReader read(line), skipped(line);
    for (int item = 0; item < 20; ++item) {
      float value = 0;
      const bool accepted = read.readReal(value);
      ASSERT_EQ(skipped.skipReal(), accepted) << line << ", item " << item;
      if (!accepted) break;
      ASSERT_EQ(skipped.position(), read.position()) << line << ", item " << item;
    }
  }
}

TEST(ListReader, RealForms) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {
      {"7", 7.0f},
      {"-3.5", -3.5f},
      {"+2", 2.0f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"1.5e3", 1500},
      {"1.5E-1", 0.15f},
      {"2.5d2", 250.0f},
      {"1.5+3", 1500},
      {"1e40", INFINITY},
      {"0.1", 0.1f},
      // Fortran's exponents: a letter d, or a bare sign before three digits.
      {"2-3", 0.002f},
      {"1D-2", 0.01f},
      {"-2.5d+1", -25},
      {"7.5-003", 0.0075f},
      {"INFINITY", INFINITY},
      {"-inf", -INFINITY},
      {"1e-50", 0},
      {"-0", -0.0f},
  };
  for (const Case& c : cases) {
    float v = -1;
    ListReader list(c.text);
    ASSERT_TRUE(list.readReal(v)) << c.text;
    EXPECT_EQ(c.value, v) << c.text;
  }
  float longest = 0;
  EXPECT_TRUE(parseReal(std::string(127, '1'), longest));
  float v = 0;
  ListReader nan("NaN");
  ASSERT_TRUE(nan.readReal(v));
  EXPECT_TRUE(std::isnan(v));
}

TEST(ListReader, FailuresLeaveTheValue) {
  const std::string longest(128, '1');  // one digit more than any model writes
  for (const char* text : {"",   "   ", "x",      "1.2.3", "1e",   "--1",     "5min",
                           ",5", "/",   "1e+",    "1d",    "1.5-", "1.5e3d2", "+-1",
                           ".",  "-",   "nan(1)", "infx",  "1e5x", "0x10",    longest.c_str()}) {
    float v = 42;
    ListReader list(text);
    EXPECT_FALSE(list.readReal(v)) << text;
    EXPECT_EQ(42, v) << text;
  }
  int i = 42;
  for (const char* text : {"1.5", "x", "99999999999", "1e3"}) {
    ListReader list(text);
    EXPECT_FALSE(list.readInt(i)) << text;
    EXPECT_EQ(42, i) << text;
  }
}

TEST(ListReader, SlashEndsTheListAndCommasDelimit) {
  ListReader slash("5/ 6");
  int a = 0, b = 0;
  EXPECT_TRUE(slash.readInt(a));
  EXPECT_EQ(5, a);
  EXPECT_FALSE(slash.readInt(b));

  ListReader empty("1,,2");
  EXPECT_TRUE(empty.readInt(a));
  EXPECT_FALSE(empty.readInt(b));  // an empty item is missing

  ListReader items("'100yr 2hr' next");
  std::string item;
  EXPECT_TRUE(items.readItem(item));
  EXPECT_EQ("100yr 2hr", item);
  EXPECT_TRUE(items.readItem(item));
  EXPECT_EQ("next", item);
  EXPECT_FALSE(items.readItem(item));

  ListReader word("100yr 2hr");
  EXPECT_TRUE(word.readItem(item));
  EXPECT_EQ("100yr", item);
}

// Plain numbers take a quicker route than the rest; both must give the
// correctly rounded value that from_chars gives, in both precisions, and
// the same value whether read from a list or as one token.
TEST(ListReader, RealsAreCorrectlyRounded) {
  std::mt19937_64 gen(11);
  std::vector<std::string> texts = {"16777217",
                                    "16777216.5",
                                    "0.1",
                                    "3.4028235e38",
                                    "1e-30",
                                    "9007199254740993",
                                    "1.00000005960464477539",
                                    "123456789",
                                    "0.000000001",
                                    "7e22",
                                    "1.17549435e-38",
                                    "000000000000000000000000012.5",
                                    "12.50000000000000000000000"};
  for (int i = 0; i < 100000; ++i) {
    // Up to 20 digits with the point anywhere, sometimes an exponent.
    std::string digits =
        std::to_string(gen() % 100000000000ULL) + std::to_string(gen() % 1000000000ULL);
    digits.resize(1 + gen() % digits.size());
    const size_t point = gen() % (digits.size() + 1);
    std::string text =
        (gen() % 4 == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
    if (gen() % 3 == 0) text += "e" + std::to_string(static_cast<int>(gen() % 36) - 20);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::string plain = text;
    const bool negative = plain[0] == '-';
    if (negative) plain.erase(0, 1);
    float expectedF = 0;
    double expectedD = 0;
    ASSERT_EQ(std::errc(), std::from_chars(plain.data(), plain.data() + plain.size(), expectedF).ec)
        << text;
    std::from_chars(plain.data(), plain.data() + plain.size(), expectedD);
    if (negative) expectedF = -expectedF, expectedD = -expectedD;

    float f = 0, g = 0;
    double d = 0;
    const std::string line = " " + text + ", " + text;
    ListReader list(line);
    ASSERT_TRUE(list.readReal(f) && list.readReal(d)) << text;
    ASSERT_TRUE(parseReal(text, g)) << text;
    EXPECT_EQ(expectedF, f) << text;
    EXPECT_EQ(expectedF, g) << text;
    EXPECT_EQ(expectedD, d) << text;
  }
}

TEST(ListReader, CountsTheNumbersOfALine) {
  struct Case {
    const char* line;
    int count;
  } cases[] = {
      {"1 2 3", 3}, {"1,2,3", 3},        {"1, 2", 2}, {"1,,2", 3},      {"1,  ,2", 3}, {",5", 1},
      {"1,", 1},    {"10 20 ! note", 2}, {"abc", 0},  {"12 abc 5", -1}, {"", 0},       {"# 1 2", 0},
      {"e5", 1},    {"1.5e-3 -", 2},     {"1-2", 1},  {"\t1\t2", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.count, countNumbers(c.line)) << c.line;
}

// Fortran prints a value too wide for its field as stars, whole lines of
// them or beside numbers, even touching them; text or a comment is not that.
TEST(ListReader, NumbersBesideStars) {
  struct Case {
    const char* line;
    int count;
  };
  const std::vector<Case> cases = {
      {" *******", 0},
      {"1.2 ***** 2.1", 2},
      {"   1.500*******   3.000", 2},
      {"****, 4", 1},
      {"1.2 2.1", -1},
      {"", -1},
      {"*** Gauge 101 ***", -1},
      {"1.2 ! ****", -1},
      {"** 1 # note", 1},
      {"NaN ****", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.count, numbersBesideStars(c.line)) << c.line;
}

TEST(ListReader, LeadingInteger) {
  int v = 99;
  EXPECT_TRUE(leadingInt(" 17 ", v));
  EXPECT_EQ(17, v);
  EXPECT_TRUE(leadingInt("3 storms follow", v));
  EXPECT_EQ(3, v);
  v = 99;
  for (const char* bad : {"", "   ", "1.5", "x", "12x"}) {
    EXPECT_FALSE(leadingInt(bad, v)) << bad;
    EXPECT_EQ(99, v);
  }
}

}  // namespace
}  // namespace quorvet
