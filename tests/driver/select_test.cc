// -select across the input kinds: only the series named are read, kept (in
// the input's order, with the values a run without -select gives them) and
// entered as locations; the others are counted as left out.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "readers/swmm5_test_writer.h"
#include "readers/xp_test_writer.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::Harness;

// One row of the table below: the reader's kind, the input text, the -select file and the names
// expected to be kept, in the order the store holds them. objects picks which SWMM5 objects are
// read and is Node unless a row names another.
struct SelectCase {
  std::string label;
  InputKind kind;
  std::string input;
  std::string select;  // the -select file
  std::vector<std::string> kept;
  Swmm5Kind objects = Swmm5Kind::Node;
};

std::string example(const std::string& name) {
  return testing::readFile(testing::kExamplesDir + name);
}

// Three periods of nodes N1..N3, links L1, L2 and subcatchment S1.
std::string swmm5Output() {
  testing::Swmm5TestFile f;
  f.subcatchments = {"S1"};
  f.nodes = {"N1", "N2", "N3"};
  f.links = {"L1", "L2"};
  return testing::swmm5File(f).bytes;
}

// An XP interface file of three locations whose steps are in per-value form.
std::string perValueXp() {
  testing::XpTestFile f;
  f.source = "EXTRAN";
  f.sourceReal = 0;
  f.listNames = false;
  f.names = {"PIT_A", "PIT_B", "PIT_C"};
  f.pollutants = 1;
  // The three values of step k are 1+k, 20+k and 300+k, so step 2 holds 3, 22 and 302. No two of
  // the twelve values are equal, so a value read into the wrong series would differ from the
  // unselected run.
  for (int k = 0; k < 4; ++k)
    f.steps.push_back({2011001, 60.0 * k, {1.0 + k, 20.0 + k, 300.0 + k}, false});
  return testing::xpFile(f);
}

// The select texts mix comments, blank lines, CRLF ends, blanks and tabs around a name, ? and *
// patterns, and names that are absent (node_1) or of another kind (L1 among nodes). kept follows
// the input's order, not the select file's, as the rorb row with Hyd004 listed first shows.
std::vector<SelectCase> cases() {
  return {
      {"wbnm",
       InputKind::Wbnm,
       example("Q100_Meta.out"),
       "# boundaries\n\nSUB_?\n",
       {"SUB_A", "SUB_B"}},
      {"rafts", InputKind::Rafts, example("Q100.tot"), "Outlet\nnode_1\n", {"Outlet"}},
      {"rorb",
       InputKind::Rorb,
       example("Tarrawa100.out"),
       "Hyd004\r\nHyd002\r\n",
       {"Hyd002", "Hyd004"}},
      {"urbs",
       InputKind::Urbs,
       example("Mill100.q"),
       "  Gauge_A\t\nMill_US\n",
       {"Mill_US", "Gauge_A"}},
      {"durna", InputKind::Durna, example("Pits100.dat"), "QT*", {"QT00012", "QT00013"}},
      {"rows",
       InputKind::Rows,
       example("Gauges.txt"),
       "Gauge 102*\n",
       {"Gauge 102 daily mean flow (m3/s)"}},
      {"xp", InputKind::Xp, example("storm.int"), "J?\n", {"J2", "J3"}},
      {"xp_per_value", InputKind::Xp, perValueXp(), "PIT_C\nPIT_A\n", {"PIT_A", "PIT_C"}},
      {"swmm5_nodes", InputKind::Xp, swmm5Output(), "N3\nN1\nL1\n", {"N1", "N3"}},
      {"swmm5_links", InputKind::Xp, swmm5Output(), "L2\n", {"L2"}, Swmm5Kind::Link},
      {"swmm5_subcatchments",
       InputKind::Xp,
       swmm5Output(),
       "S*\n",
       {"S1"},
       Swmm5Kind::Subcatchment},
  };
}

// Keys each series by name, with the store indexed from 1 to seriesCount(); a name met twice keeps
// its last series.
std::map<std::string, const Series*> byName(const SeriesStore& store) {
  std::map<std::string, const Series*> series;
  for (int n = 1; n <= store.seriesCount(); ++n) series[store.at(n).name] = &store.at(n);
  return series;
}

TEST(Select, EveryKindReadsOnlyTheNamedSeriesWithTheirValues) {
  for (const SelectCase& c : cases()) {
    SCOPED_TRACE(c.label);
    Harness all(c.kind);
    all.run.options.swmm5Objects = c.objects;
    // -1 means read() returned without ending the run. This unselected read gives the values each
    // kept series must match.
    ASSERT_EQ(-1, all.read(c.input)) << all.console();
    const std::map<std::string, const Series*> every = byName(all.run.store);

    Harness some(c.kind);
    some.run.options.swmm5Objects = c.objects;
    some.run.options.selection = std::make_shared<NameSelection>(c.select);
    ASSERT_EQ(-1, some.read(c.input)) << some.console();
    const SeriesStore& store = some.run.store;
    std::vector<std::string> names;
    for (int n = 1; n <= store.seriesCount(); ++n) {
      const Series& s = store.at(n);
      names.push_back(s.name);
      ASSERT_TRUE(every.contains(s.name));
      const Series& whole = *every.at(s.name);
      EXPECT_EQ(whole.valueCount, s.valueCount) << s.name;
      EXPECT_EQ(whole.values, s.values) << s.name;
      EXPECT_EQ(whole.localValues, s.localValues) << s.name;
      EXPECT_EQ(whole.firstTime, s.firstTime) << s.name;
      EXPECT_EQ(whole.lastTime, s.lastTime) << s.name;
    }
    EXPECT_EQ(c.kept, names);
    // Every series the selection drops is counted in seriesLeftOut, so the difference of the two
    // counts must equal it.
    EXPECT_EQ(all.run.store.seriesCount() - store.seriesCount(), store.seriesLeftOut);
    // The peaks, stated in the file or found, are those of the kept series.
    for (int k = 1; k <= some.run.locations.count(); ++k)
      EXPECT_TRUE(std::ranges::find(c.kept, some.run.locations.name(k)) != c.kept.end())
          << some.run.locations.name(k);
  }
}

TEST(Select, LinesArePatternsOfWholeTrimmedNamesAndTellWhichMatchedNothing) {
  // A byte order mark, lines whose first non-blank is #, blank lines, and the blanks and CR around
  // a line are all ignored. Each remaining line is a pattern over a whole name, with its case
  // kept.
  const NameSelection selection(
      "\xEF\xBB\xBF# a comment\n"
      "  OUT*  \r\n"
      "\n"
      "   # also a comment\n"
      "J?\n"
      "sub_a\n"
      "J?\n"
      "N 1\n");
  EXPECT_TRUE(selection.matches("OUTLET"));
  // The name is trimmed too, so the blanks around OUTFALL_1 do not stop OUT* from matching it.
  EXPECT_TRUE(selection.matches("  OUTFALL_1 "));
  EXPECT_TRUE(selection.matches("J2"));
  EXPECT_FALSE(selection.matches("J22"));
  EXPECT_FALSE(selection.matches("SUB_A"));  // capitals as written
  // The blank inside N 1 is kept, so that line does not match N1.
  EXPECT_FALSE(selection.matches("N1"));
  EXPECT_FALSE(selection.matches("# a comment"));
  // unmatched() lists, in file order, the lines that no name passed to matches() fitted.
  EXPECT_EQ((std::vector<std::string>{"sub_a", "N 1"}), selection.unmatched());
}

}  // namespace
}  // namespace quorvet
