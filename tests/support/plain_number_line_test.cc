#include "support/plain_number_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "support/list_reader.h"

namespace quorvet {
namespace {

// A line of plain numbers is split at once into the items a ListReader
// reads from it; every other line is left to the ListReader.
TEST(PlainNumberLine, LinesOfPlainNumbersAreSplitAtOnce) {
  const std::string row =
      "      5.0    1.87    0.94     0.000     1.242     0.745     0.373     1.242     1.242     "
      "0.000";
  const std::string blanks60(60, ' ');
  const struct {
    std::string line;
    size_t wanted;
    bool split;
  } cases[] = {
      {row, 9, true},
      {row, 10, true},
      {row, 11, false},  // too few items
      {"1.5 2 .5 3.", 4, true},
      {"1 2", 2, true},
      // Around the digits a float holds exactly, and the nine-digit limit.
      {"16777215 16777216 1677721.7 0.00000001 999999999 .33333333", 6, true},
      {std::string(127, '9'), 1, true},
      {std::string(128, '9'), 1, false},
      // Items across the 64th byte, where the masks' halves meet.
      {blanks60 + "12.3456789 1.2", 2, true},
      {blanks60 + "1.23.4", 1, false},
      {std::string(62, ' ') + "1.55555.3", 1, false},
      {std::string(63, ' ') + ". 1", 2, false},
      // Anything but blanks, digits and single points.
      {"1..2 3", 2, false},
      {"1.2.3 4", 2, false},
      {". 1", 2, false},
      {"1 .", 2, false},
      {"-1 2", 2, false},
      {"1\t2", 2, false},
      {"1e3 2", 2, false},
      {"1,2", 2, false},
      {"1 2 x", 2, false},
      {"", 1, false},
  };
  for (const auto& c : cases) {
    // Every item up to the last one wanted, picked at once.
    std::vector<int> wanted(c.wanted);
    std::iota(wanted.begin(), wanted.end(), 0);
    std::vector<std::string_view> items(c.wanted);
    PlainNumberLine plain;
    ASSERT_EQ(c.split, plain.take(c.line) && plain.pick(wanted, items)) << "\"" << c.line << "\"";
    if (!c.split) continue;
    ListReader list(c.line);
    for (const std::string_view item : items) {
      float listed = 0, split = 0;
      ASSERT_TRUE(list.readReal(listed));
      EXPECT_EQ(item.data() + item.size(), c.line.data() + list.position()) << c.line;
      ASSERT_TRUE(PlainNumberLine::value(item, split));
      EXPECT_EQ(listed, split) << c.line;
    }
  }
}

// Rows laid out alike are picked from the places found for the row before;
// a row laid out otherwise is looked at afresh.
TEST(PlainNumberLine, RowsLaidOutAlikeArePickedAlike) {
  const std::string lines[] = {
      "  1.0  2.0  3.0  4.0",   "  5.5  6.5  7.5  8.5",  // alike
      " 10.0  2.0  3.0  4.0",                            // the first item wider
      "  1.0 22.0  3.0",        "  1.0 22.0  3.0",       // too few items, twice
      "  9.0 21.0  3.5  4.0 5",
  };
  const int wanted[] = {1, 3};
  PlainNumberLine kept;
  for (const std::string& line : lines) {
    PlainNumberLine fresh;
    std::string_view fromKept[2], fromFresh[2];
    ASSERT_TRUE(kept.take(line) && fresh.take(line));
    const bool found = fresh.pick(wanted, fromFresh);
    ASSERT_EQ(found, kept.pick(wanted, fromKept)) << line;
    EXPECT_EQ(found, std::count(line.begin(), line.end(), '.') >= 4) << line;
    if (!found) continue;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(fromFresh[i].data(), fromKept[i].data()) << line;
      EXPECT_EQ(fromFresh[i], fromKept[i]) << line;
    }
  }
}

}  // namespace
}  // namespace quorvet
