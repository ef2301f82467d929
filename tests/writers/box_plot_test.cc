/*
 * Tests two parts of the box plot writer. distinctParts must cut a set of group labels down to
 * what tells them apart, and report the shared rest with an ellipsis where the cut was made.
 * appendBoxPlot must shade and mark the group flagged for the highest mean and the one flagged for
 * the highest median differently, and name both marks in its key.
 */
#include "writers/box_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvet {
namespace {

TEST(BoxPlot, GroupsAreNamedByWhatTellsThemApart) {
  using Labels = std::vector<std::string>;
  // Cuts fall at breaks such as "_": "30min" and "300min" share "30" but come back whole. With no
  // break, or with one label, the labels stay as they are and common becomes "".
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
    // common starts as "old", so each case shows that the call overwrites it, even with "" when
    // nothing shared is left.
    std::string common = "old";
    EXPECT_EQ(c.parts, distinctParts(c.labels, common));
    EXPECT_EQ(c.common, common);
  }
}

// The group with the highest mean and the one with the highest median are
// shaded and signed apart, and the key says which is which.
TEST(BoxPlot, HighestMeanAndHighestMedianAreMarkedApart) {
  std::vector<BoxPlotGroup> groups(3);
  const char* labels[] = {"Q_12h*.out", "Q_24h*.out", "Q_48h*.out"};
  for (size_t g = 0; g < groups.size(); ++g) {
    groups[g].label = labels[g];
    groups[g].statistics.fileCount = 3;
    // Minimum equals maximum, so each box is flat at 10, 11 and 12. Only the marks, colours and
    // labels are checked.
    groups[g].statistics.minimum = groups[g].statistics.maximum = 10.0 + static_cast<double>(g);
  }
  groups[0].criticalMean = true;
  groups[1].criticalMedian = true;
  std::string svg;
  appendBoxPlot(svg, "Outlet", groups, "Peak Q (m3/s)");
  EXPECT_NE(std::string::npos, svg.find("\u25cf 12h<"));
  EXPECT_NE(std::string::npos, svg.find("\u25a0 24h<"));
  EXPECT_NE(std::string::npos, svg.find(">48h<"));
  EXPECT_NE(std::string::npos, svg.find("<rect fill=\"#fde3cf\""));
  EXPECT_NE(std::string::npos, svg.find("<rect fill=\"#e9e2fb\""));
  EXPECT_NE(std::string::npos, svg.find("highest mean (\u25cf)"));
  EXPECT_NE(std::string::npos, svg.find("highest median (\u25a0)"));
  EXPECT_NE(std::string::npos, svg.find("Peak Q (m3/s)"));
}

}  // namespace
}  // namespace quorvet
