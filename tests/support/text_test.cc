#include "support/text.h"

#include <gtest/gtest.h>

namespace quorvet {
namespace {

TEST(Text, TrimfAndRemovetabs) {
  EXPECT_EQ("a b", trimf("   a b  "));
  EXPECT_EQ("", trimf("     "));
  EXPECT_EQ("\ta", trimf("  \ta "));
  EXPECT_EQ("", removetabs("\t\t"));
  EXPECT_EQ("12", removetabs("1\t\t2"));
}

TEST(Text, BlankRewritesTheLine) {
  std::string line = " \t \t";
  EXPECT_TRUE(blank(line));
  EXPECT_EQ("  ", line);
  line = " x\t";
  EXPECT_FALSE(blank(line));
}

TEST(Text, NumberlineLeftAdjustsAndClassifies) {
  struct Case {
    const char* line;
    bool number;
    const char* after;
  } cases[] = {
      {"   -3.5 7", true, "-3.5 7"}, {".5", true, ".5"},
      {"+5", false, "+5"},           {"    ", true, ""},
      {"\t12", false, "\t12"},       {"e5", false, "e5"},
      {"12 abc", true, "12 abc"},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(c.number, numberline(line)) << c.line;
    EXPECT_EQ(c.after, line) << c.line;
  }
}

TEST(Text, AsameComparesNormalisedWords) {
  EXPECT_TRUE(asame(" Mult ", "MULT"));
  EXPECT_TRUE(asame("'I'", "I"));
  EXPECT_TRUE(asame("\"-Csv\"", "-CSV"));
  EXPECT_TRUE(asame("a\tb", "ab"));
  EXPECT_TRUE(asame("", "   "));
  EXPECT_FALSE(asame("A", "A."));
  EXPECT_FALSE(asame("a b", "ab"));
}

TEST(Text, FlagexistsIgnoresCaseOnly) {
  EXPECT_TRUE(flagexists("Hydrograph Summary", "HYDROGRAPH"));
  EXPECT_FALSE(flagexists("abc", "ABCD"));
  EXPECT_TRUE(flagexists("anything", ""));
  EXPECT_TRUE(flagexists("anything", "   "));
  EXPECT_FALSE(flagexists("xHyd", " HYD"));
  EXPECT_TRUE(flagexists("x Hyd", " hyd"));
}

TEST(Text, QuotesAndCase) {
  EXPECT_EQ("ab", removequotes("\"a'b\""));
  EXPECT_EQ("", removequotes("\"'\"'"));
  EXPECT_EQ("ABC123XYZ", uppercase("abc123xyz"));
  EXPECT_EQ("\xE9T\xC9", uppercase("\xE9t\xC9"));
  EXPECT_EQ("abc-d", lowercase("ABC-D  "));
}

}  // namespace
}  // namespace quorvet
