#include "support/list_reader.h"

#include <gtest/gtest.h>

#include <cmath>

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

TEST(ListReader, RealForms) {
  struct Case {
    const char* text;
    float value;
  } cases[] = {
      {"7", 7.0f},     {"-3.5", -3.5f},    {"+2", 2.0f},      {".5", 0.5f},
      {"5.", 5.0f},    {"1.5e3", 1500},    {"1.5E-1", 0.15f}, {"2.5d2", 250.0f},
      {"1.5+3", 1500}, {"1e40", INFINITY}, {"0.1", 0.1f},
  };
  for (const Case& c : cases) {
    float v = -1;
    ListReader list(c.text);
    ASSERT_TRUE(list.readReal(v)) << c.text;
    EXPECT_EQ(c.value, v) << c.text;
  }
  float v = 0;
  ListReader nan("NaN");
  ASSERT_TRUE(nan.readReal(v));
  EXPECT_TRUE(std::isnan(v));
}

TEST(ListReader, FailuresLeaveTheValue) {
  for (const char* text : {"", "   ", "x", "1.2.3", "1e", "--1", "5min", ",5", "/", "1e+"}) {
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

}  // namespace
}  // namespace quorvet
