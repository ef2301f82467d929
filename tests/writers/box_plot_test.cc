#include "writers/box_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvet {
namespace {

TEST(BoxPlot, GroupsAreNamedByWhatTellsThemApart) {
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
    std::string common = "old";
    EXPECT_EQ(c.parts, distinctParts(c.labels, common));
    EXPECT_EQ(c.common, common);
  }
}

}  // namespace
}  // namespace quorvet
