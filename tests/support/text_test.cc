/*
 * Checks the text helpers against small fixed inputs. The helpers covered are trimming and tab
 * removal, sorting lines into blank and number-like, comparing normalised names, case-insensitive
 * containment, stripping quotes and changing case.
 */
#include "support/text.h"

#include <gtest/gtest.h>

namespace quorvet {
namespace {

TEST(Text, TrimAndTabs) {
  EXPECT_EQ("a b", trim("   a b  "));
  EXPECT_EQ("", trim("     "));
  // trim removes spaces only, so a tab at the front survives.
  EXPECT_EQ("\ta", trim("  \ta "));
  EXPECT_EQ("", withoutTabs("\t\t"));
  EXPECT_EQ("12", withoutTabs("1\t\t2"));
}

TEST(Text, LineClasses) {
  EXPECT_TRUE(isBlankLine(" \t \t"));
  EXPECT_TRUE(isBlankLine(""));
  EXPECT_FALSE(isBlankLine(" x\t"));
  struct Case {
    const char* text;
    bool number;
  } cases[] = {
      {"-3.5 7", true}, {".5", true},  {"+5", false},    {"    ", true},
      {"\t12", false},  {"e5", false}, {"12 abc", true},
  };
  // A string of only spaces counts as number-like, while a leading plus sign or tab does not.
  for (const Case& c : cases) EXPECT_EQ(c.number, startsLikeNumber(c.text)) << c.text;
  // Unlike startsLikeNumber, this skips tabs as well as spaces before looking.
  EXPECT_TRUE(startsLikeNumberPastBlanks(" \t -1"));
  EXPECT_TRUE(startsLikeNumberPastBlanks(" \t "));
  EXPECT_FALSE(startsLikeNumberPastBlanks("\t x1"));
}

TEST(Text, SameNameComparesNormalisedWords) {
  EXPECT_TRUE(sameName(" Mult ", "MULT"));
  EXPECT_TRUE(sameName("'I'", "I"));
  EXPECT_TRUE(sameName("\"-Csv\"", "-CSV"));
  // Quotes and tabs are dropped before comparing, but an inner space or a trailing dot still makes
  // names differ.
  EXPECT_TRUE(sameName("a\tb", "ab"));
  EXPECT_TRUE(sameName("", "   "));
  EXPECT_FALSE(sameName("A", "A."));
  EXPECT_FALSE(sameName("a b", "ab"));
}

TEST(Text, ContainsUpperCaseIgnoresCaseOnly) {
  EXPECT_TRUE(containsUpperCase("Hydrograph Summary", "HYDROGRAPH"));
  EXPECT_FALSE(containsUpperCase("abc", "ABCD"));
  EXPECT_TRUE(containsUpperCase("anything", ""));
  // The needle's leading space must match a real space in the text.
  EXPECT_FALSE(containsUpperCase("xHyd", " HYD"));
  EXPECT_TRUE(containsUpperCase("x Hyd", " HYD"));
}

TEST(Text, QuotesAndCase) {
  EXPECT_EQ("ab", withoutQuotes("\"a'b\""));
  EXPECT_EQ("", withoutQuotes("\"'\"'"));
  EXPECT_EQ("ABC123XYZ", toUpper("abc123xyz"));
  // Only ASCII letters change case; bytes outside ASCII are left as they are.
  EXPECT_EQ("\xE9T\xC9", toUpper("\xE9t\xC9"));
  // toLower also drops the trailing spaces.
  EXPECT_EQ("abc-d", toLower("ABC-D  "));
}

}  // namespace
}  // namespace quorvet
