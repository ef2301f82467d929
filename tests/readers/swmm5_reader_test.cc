/*
 * Runs SWMM 5 output files through the full reader under the XP input kind, in process, and checks
 * what reaches the series store and the console. Swmm5Run chooses which object kind becomes series
 * and reports whether the read let the run go on. Further tests build the time axis afterwards to
 * check where rows stand. The sample tests copy the engine's files into a temporary directory and
 * run the built program on them. They split each written table line into cells to compare the
 * printed figures.
 */
#include "readers/swmm5_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "readers/swmm5_test_writer.h"
#include "readers/xp_test_writer.h"
#include "support/build_info.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::kTestLink;
using testing::kTestNode;
using testing::kTestSubcatchment;
using testing::patchInt32;
using testing::swmm5File;
using testing::Swmm5TestFile;
using testing::swmm5TestValue;

// SWMM 5 files read under -xp, in process, the way the run loop reads them.
struct Swmm5Run : testing::Harness {
  // SWMM 5 files are taken in under the XP input kind. The swmm5Objects option chooses whether
  // subcatchments, nodes or links become series; nodes are the default.
  explicit Swmm5Run(Swmm5Kind kind = Swmm5Kind::Node, OutputForm form = OutputForm::Ts1)
      : Harness(InputKind::Xp, form) {
    run.options.swmm5Objects = kind;
  }
  /// False when the read ended the run.
  bool read(const std::string& bytes) {
    // The harness gives -1 when the run goes on and 1 when the read ended it; any other status
    // fails the test.
    const int status = Harness::read(bytes);
    EXPECT_TRUE(status == -1 || status == 1);
    return status == -1;
  }
};

std::vector<std::string> numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i));
  return names;
}

// Four periods of 300 seconds, which puts the shared times at 5, 10, 15 and 20 minutes.
Swmm5TestFile smallModel(int32_t version = 51011, int pollutants = 0) {
  Swmm5TestFile f;
  f.version = version;
  f.subcatchments = numbered("S", 2);
  f.nodes = {"J1", "OUT-1", "J3"};
  f.links = numbered("C", 4);
  f.pollutants = numbered("P", pollutants);
  f.periods = 4;
  f.reportStep = 300;
  return f;
}

// The console opens every SWMM 5 read with kRead, and kDone follows the extraction.
const char* const kRead = "...Reading SWMM 5 Output Hydrographs\n";
const char* const kDone = "...Finished Extracting Data\n";

TEST(Swmm5Read, EachKindInEachVersionShapeGivesNamesFlowsAndTimes) {
  struct Kind {
    Swmm5Kind kind;
    int writerKind;
  };
  const Kind kinds[] = {{Swmm5Kind::Node, kTestNode},
                        {Swmm5Kind::Subcatchment, kTestSubcatchment},
                        {Swmm5Kind::Link, kTestLink}};
  // This covers every combination of three versions, with and without pollutants, and three kinds:
  // 18 runs in all.
  for (int32_t version : {50021, 51000, 51011})
    for (int pollutants : {0, 3})
      for (const Kind& k : kinds) {
        SCOPED_TRACE(std::to_string(version) + " with " + std::to_string(pollutants) +
                     " pollutants, writer kind " + std::to_string(k.writerKind));
        const Swmm5TestFile f = smallModel(version, pollutants);
        Swmm5Run x(k.kind);
        ASSERT_TRUE(x.read(swmm5File(f).bytes));
        const std::vector<std::string>& names =
            k.writerKind == kTestNode ? f.nodes
                                      : (k.writerKind == kTestLink ? f.links : f.subcatchments);
        // Runoff is the subcatchment's fourth variable before 5.1, its
        // fifth from 5.1 on; total inflow the node's fifth; flow the link's
        // first.
        const int flowPlace = k.writerKind == kTestNode   ? 4
                              : k.writerKind == kTestLink ? 0
                                                          : (version < 51000 ? 3 : 4);
        const SeriesStore& store = x.run.store;
        ASSERT_EQ(static_cast<int>(names.size()), store.seriesCount());
        // Times are in minutes, from period × 300 s / 60. Under TS1 no hour times are kept.
        EXPECT_EQ((FlowColumn{5, 10, 15, 20}), store.sharedTimes);
        for (int n = 1; n <= store.seriesCount(); ++n) {
          const Series& s = store.at(n);
          EXPECT_EQ(names[static_cast<size_t>(n - 1)], s.name);
          EXPECT_EQ(4, s.valueCount);
          EXPECT_EQ(5.0f, s.firstTime);
          EXPECT_EQ(20.0f, s.lastTime);
          EXPECT_TRUE(s.hourTimes.empty());
          for (int period = 1; period <= 4; ++period)
            EXPECT_EQ(swmm5TestValue(k.writerKind, n - 1, flowPlace, period), s.value(period));
          // The peak recorded for each series must equal its period 4 value.
          EXPECT_EQ(swmm5TestValue(k.writerKind, n - 1, flowPlace, 4), x.peak(s.name));
        }
      }
}

// A large file is read in two halves at once: every period of every node
// lands in its place, on both sides of the middle.
TEST(Swmm5Read, LargeFilesReadInHalvesGiveEveryPeriod) {
  // Held for the whole test. The checked periods 500 to 502 straddle the middle of 1001 periods,
  // where the two halves meet.
  const WorkAsideSetting allowed(true);
  Swmm5TestFile f;
  f.version = 51011;
  f.nodes = numbered("N", 700);
  f.periods = 1001;
  f.reportStep = 60;
  Swmm5Run x;
  ASSERT_TRUE(x.read(swmm5File(f).bytes));
  const SeriesStore& store = x.run.store;
  ASSERT_EQ(700, store.seriesCount());
  for (int n : {1, 350, 700})
    for (int period : {1, 2, 500, 501, 502, 1000, 1001})
      EXPECT_EQ(swmm5TestValue(kTestNode, n - 1, 4, period), store.at(n).value(period))
          << "node " << n << ", period " << period;
}

TEST(Swmm5Read, ReportsVersionUnitsAndCountsOnTheConsole) {
  Swmm5TestFile f = smallModel(51000, 2);
  // Flow unit code 3 is shown as CMS, as the format tests map it.
  f.flowUnits = 3;
  Swmm5Run x(Swmm5Kind::Link);
  ASSERT_TRUE(x.read(swmm5File(f).bytes));
  EXPECT_EQ(std::string(kRead) +
                "   Model version:  SWMM 5.1.000\n"
                "   Flow units:     CMS\n"
                "   Subcatchments:  2\n"
                "   Nodes:          3\n"
                "   Links:          4\n"
                "   Pollutants:     2\n"
                "   Report periods: 4 of 300 seconds\n"
                "   Time-series:    flow of each link\n" +
                kDone,
            x.console());

  // The second run uses the default node kind, so its series line names total inflow.
  f.flowUnits = 9;  // not one the engine writes: shown as its code
  Swmm5Run odd;
  ASSERT_TRUE(odd.read(swmm5File(f).bytes));
  EXPECT_TRUE(odd.said("   Flow units:     code 9\n"));
  EXPECT_TRUE(odd.said("   Time-series:    total inflow of each node\n"));
}

TEST(Swmm5Read, TimesInHoursForTs2AndLongNamesCutAsElsewhere) {
  Swmm5TestFile f = smallModel();
  f.reportStep = 5400;  // 1.5 hours
  // A 120-character name must come out cut to its first 100 characters.
  f.nodes = {std::string(120, 'N'), "J2"};
  Swmm5Run x(Swmm5Kind::Node, OutputForm::Ts2);
  ASSERT_TRUE(x.read(swmm5File(f).bytes));
  const Series& s = x.series(1);
  EXPECT_EQ(std::string(100, 'N'), s.name);
  EXPECT_EQ((FlowColumn{1.5f, 3.0f, 4.5f, 6.0f}), s.hourTimes);
  // Hour times appear only under TS2; the shared times stay in minutes: 5400 s is 90 minutes per
  // period.
  EXPECT_EQ((FlowColumn{90, 180, 270, 360}), x.run.store.sharedTimes);
}

TEST(Swmm5Read, ZeroFlowAtTheStartLiesAtTheSavedStart) {
  Swmm5Run x;
  // Zeros added at both ends give rows at 0, 5, …, 25: six rows at 5-minute steps. The zero at the
  // start becomes the first value.
  x.run.options.zeroStart = x.run.options.zeroEnd = true;
  ASSERT_TRUE(x.read(swmm5File(smallModel()).bytes));
  ASSERT_EQ(-1, x.buildAxis());
  EXPECT_EQ(0.0f, x.axis.start);
  EXPECT_EQ(25.0f, x.axis.end);
  EXPECT_EQ(5.0f, x.axis.step);
  EXPECT_EQ(6, x.axis.rowCount);
  EXPECT_TRUE(x.axis.ownRowTimes.empty());
  EXPECT_EQ(0.0f, x.series(1).value(1));
}

TEST(Swmm5Read, IncompleteFilesAreRefusedWithTheirReason) {
  const Swmm5TestFile good = smallModel();
  // Cutting 24 bytes removes the closing records, so the run looks as if it stopped before closing
  // its file.
  const std::string bytes = swmm5File(good).bytes;
  Swmm5TestFile failed = good;
  failed.errorCode = 2;
  Swmm5TestFile wrongEnd = good;
  wrongEnd.closingMagic = 1234;
  struct Case {
    std::string bytes;
    std::string reason;
  } cases[] = {
      // A run that stopped before it closed its file: the magic at the start only.
      {bytes.substr(0, bytes.size() - 24), "the magic number is missing at its end"},
      {bytes.substr(0, bytes.size() - 1), "the magic number is missing at its end"},
      {bytes.substr(0, 30), "the file ends before its closing records"},
      {swmm5File(failed).bytes, "its error code is 2"},
      {swmm5File(wrongEnd).bytes, "the magic number is missing at its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Swmm5Run x;
    EXPECT_FALSE(x.read(c.bytes));
    // The message names the input as in.dat and ends with the prompt. No series may be stored
    // after a refusal.
    EXPECT_EQ(std::string(kRead) + "\nERROR - in.dat is not a complete SWMM 5 output file: " +
                  c.reason + ".\n\nPress Enter to Close\n",
              x.console());
    EXPECT_EQ(0, x.run.store.seriesCount());
  }
}

TEST(Swmm5Read, OnlyTheMagicAtTheStartOrAtBothEndsMakesAFileSwmm5) {
  const std::string bytes = swmm5File(smallModel()).bytes;
  // The magic at the end only: an XP interface file that fits no layout.
  std::string endOnly = bytes;
  // Overwriting the first 32-bit value removes the start magic. The file is then read as an XP
  // interface file and fails there.
  patchInt32(endOnly, 0, 7);
  Swmm5Run x;
  EXPECT_FALSE(x.read(endOnly));
  EXPECT_EQ(
      "...Reading XP Interface Hydrographs\n\nERROR - Reading XP interface file.\n\nPress Enter to "
      "Close\n",
      x.console());

  // An XP interface file that happens to begin with the magic stays one.
  testing::XpTestFile xp;
  xp.layout = 1;
  xp.sourceReal = 1.0;
  xp.listNames = true;
  xp.names = {"A"};
  xp.steps = {{2011001, 0, {1}, true}, {2011001, 60, {2}, true}};
  std::string text = testing::xpFile(xp);
  // Even with the magic patched at its start, isSwmm5Output rejects this file, and it is read as
  // XP with its second step's value of 2.
  patchInt32(text, 0, testing::kSwmm5TestMagic);
  MemoryBytes source(text);
  EXPECT_FALSE(isSwmm5Output(source));
  Swmm5Run y;
  ASSERT_TRUE(y.read(text));
  EXPECT_TRUE(y.said("...Reading XP Interface Hydrographs\n"));
  EXPECT_EQ(2.0f, y.series(1).value(2));
}

TEST(Swmm5Read, NoLimitOnPeriodsOrObjects) {
  Swmm5TestFile f;
  f.nodes = {"ONLY"};
  // 20000 periods for one node, then 10001 nodes of two periods each; the last series keeps the
  // name N10001.
  f.periods = 20000;
  Swmm5Run tall;
  ASSERT_TRUE(tall.read(swmm5File(f).bytes));
  EXPECT_EQ(20000, tall.series(1).valueCount);

  f.periods = 2;
  f.nodes = numbered("N", 10001);
  Swmm5Run wide;
  ASSERT_TRUE(wide.read(swmm5File(f).bytes));
  EXPECT_EQ(10001, wide.run.store.seriesCount());
  EXPECT_EQ("N10001", wide.series(10001).name);
}

// Each row stands at its period's own date stamp: one row per period, on
// the regular axis when the stamps are one report step apart.
TEST(Swmm5Read, RowsStandAtThePeriodsOwnStamps) {
  // Builds count stamps in seconds, first + k × step.
  auto stamps = [](int count, double first, double step) {
    std::vector<double> seconds;
    for (int k = 0; k < count; ++k) seconds.push_back(first + k * step);
    return seconds;
  };
  struct Case {
    const char* what;
    int32_t reportStep;
    std::vector<double> seconds;
    float start, end, step;
    int rows;
    bool uneven;
  } const cases[] = {
      // The saved start two report steps before the first result.
      {"reporting starts late", 300, stamps(48, 600, 300), 10, 245, 5, 48, false},
      {"30-second steps", 30, stamps(600, 30, 30), 0.5f, 300, 0.5f, 600, false},
      {"uneven stamps", 60, {60, 120, 300}, 1, 5, 2, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Swmm5TestFile f = smallModel();
    f.reportStep = c.reportStep;
    f.periods = static_cast<int32_t>(c.seconds.size());
    f.periodSeconds = c.seconds;
    Swmm5Run x;
    ASSERT_TRUE(x.read(swmm5File(f).bytes));
    ASSERT_EQ(-1, x.buildAxis());
    EXPECT_FLOAT_EQ(c.start, x.axis.start);
    EXPECT_FLOAT_EQ(c.end, x.axis.end);
    EXPECT_FLOAT_EQ(c.step, x.axis.step);
    EXPECT_EQ(c.rows, x.axis.rowCount);
    // The notice about uneven stamps must appear only for the uneven case.
    EXPECT_EQ(c.uneven, x.said("are uneven; each row is written with its own time"));
    EXPECT_EQ(1, x.series(1).firstRow);
    EXPECT_EQ(c.rows, x.series(1).lastRow);
  }
}

TEST(Swmm5Read, NoReportingPeriodIsAWarning) {
  Swmm5TestFile f = smallModel();
  // With zero periods the read still returns -1, stores nothing and counts exactly one warning.
  f.periods = 0;
  Swmm5Run x;
  ASSERT_TRUE(x.read(swmm5File(f).bytes));
  EXPECT_EQ(0, x.run.store.seriesCount());
  EXPECT_TRUE(x.said("WARNING - in.dat holds no reporting periods: nothing was written.\n"));
  EXPECT_EQ(1, x.run.console.warnings());
}

TEST(Swmm5Read, NoObjectsOfTheKindAskedForIsAWarning) {
  Swmm5TestFile f = smallModel();
  // Asking for subcatchments from a file with none gives a warning after kDone and no series.
  f.subcatchments.clear();
  Swmm5Run x(Swmm5Kind::Subcatchment);
  ASSERT_TRUE(x.read(swmm5File(f).bytes));
  EXPECT_EQ(0, x.run.store.seriesCount());
  EXPECT_TRUE(x.said(std::string(kDone) +
                     "WARNING - in.dat holds no subcatchments: no time-series were written.\n"));
  EXPECT_EQ(1, x.run.console.warnings());
}

// The engine's own files (provenance in the samples' SOURCES.md), converted
// by the built program. Every value below was read from the file with
// Python's struct at results + (period - 1) * bytes per period + 8 + 4 *
// the value's place, the offset given beside it.
namespace fs = std::filesystem;

const fs::path kSamples = fs::path(QUORVET_SAMPLES) / "swmm5";

// Keeps the temporary directory, the program's result and the output table's lines together for
// one conversion.
struct Converted {
  testing::TempDir dir;
  testing::ProgramRun run;
  std::vector<std::string> lines;  // of the table
};

// Every run gets -xp and -b before the caller's options and the sample's name last. args is taken
// by value, so the caller's list is unchanged. The table file name is given by the caller.
void convert(Converted& c, const std::string& sample, std::vector<std::string> args,
             const std::string& table) {
  fs::copy_file(kSamples / sample, fs::path(c.dir.path()) / sample);
  args.insert(args.begin(), {"-xp", "-b"});
  args.push_back(sample);
  c.run = testing::runProgram(c.dir.path(), args);
  std::istringstream text(c.dir.read(table));
  for (std::string line; std::getline(text, line);) c.lines.push_back(line);
}

// Splits on commas and trims spaces from each cell, so a cell of spaces only becomes empty. Quotes
// are kept, which is why the TS2 names below are compared with their quotes.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string cell; std::getline(in, cell, ',');) {
    const size_t from = cell.find_first_not_of(' ');
    const size_t to = cell.find_last_not_of(' ');
    out.push_back(from == std::string::npos ? "" : cell.substr(from, to + 1 - from));
  }
  return out;
}

TEST(Swmm5Sample, Example2NodesToCsv) {
  if (!fs::exists(kSamples)) GTEST_SKIP() << "no SWMM 5 samples at " << kSamples;
  Converted c;
  convert(c, "Example2.out", {"-csv"}, "Example2.out.csv");
  ASSERT_EQ(0, c.run.status) << c.run.console;
  EXPECT_NE(std::string::npos, c.run.console.find("   Model version:  SWMM 5.1.011\n"
                                                  "   Flow units:     CFS\n"
                                                  "   Subcatchments:  0\n"
                                                  "   Nodes:          10\n"
                                                  "   Links:          9\n"
                                                  "   Pollutants:     0\n"
                                                  "   Report periods: 32 of 900 seconds\n"));
  // Row k holds period k at k × 15 minutes, so row 16 stands at 240 minutes. Values are printed to
  // three decimals: 44.00005 is shown as 44.000.
  ASSERT_EQ(33u, c.lines.size());  // the names, then 32 periods of 15 minutes
  EXPECT_EQ((std::vector<std::string>{"Time (min)", "80408", "80608", "81009", "81309", "82309",
                                      "10309", "15009", "16009", "16109", "10208"}),
            cells(c.lines[0]));
  const std::vector<std::string> first = cells(c.lines[1]);
  EXPECT_EQ("15.00", first[0]);
  EXPECT_EQ("44.000", first[1]);  // 80408, 44.00005 at 726
  const std::vector<std::string> third = cells(c.lines[3]);
  EXPECT_EQ("45.00", third[0]);
  EXPECT_EQ("69.315", third[5]);  // 82309, 69.315422 at 1798
  const std::vector<std::string> sixteenth = cells(c.lines[16]);
  EXPECT_EQ("240.00", sixteenth[0]);
  EXPECT_EQ("40.959", sixteenth[10]);  // 10208, 40.959076 at 8262
  EXPECT_EQ("480.00", cells(c.lines[32])[0]);
}

TEST(Swmm5Sample, Example1LinksToTs2InHoursWithZeroAtTheStart) {
  if (!fs::exists(kSamples)) GTEST_SKIP() << "no SWMM 5 samples at " << kSamples;
  Converted c;
  convert(c, "test_Example1.out", {"-ts2", "-links", "-s0"}, "test_Example1_links.out.ts2");
  ASSERT_EQ(0, c.run.status) << c.run.console;
  EXPECT_NE(std::string::npos, c.run.console.find("   Time-series:    flow of each link\n"));
  // A time and a flow column per link: 13 links; a zero at hour 0, then 36
  // hourly periods.
  ASSERT_EQ(38u, c.lines.size());
  const std::vector<std::string> names = cells(c.lines[0]);
  ASSERT_EQ(26u, names.size());
  EXPECT_EQ("\"Time_1\"", names[0]);
  EXPECT_EQ("\"16\"", names[25]);
  const std::vector<std::string> hour0 = cells(c.lines[1]);
  EXPECT_EQ("0.0000", hour0[0]);
  EXPECT_EQ("0.000", hour0[1]);
  const std::vector<std::string> hour2 = cells(c.lines[3]);
  EXPECT_EQ("2.0000", hour2[0]);
  EXPECT_EQ("1.240", hour2[1]);  // link 1, 1.2399602 at 2910
  const std::vector<std::string> hour36 = cells(c.lines[37]);
  EXPECT_EQ("36.0000", hour36[24]);
  EXPECT_EQ("0.007", hour36[25]);  // link 16, 0.0066821 at 43910
}

TEST(Swmm5Sample, FrutalSubcatchmentsAndLinksToTs1) {
  if (!fs::exists(kSamples)) GTEST_SKIP() << "no SWMM 5 samples at " << kSamples;
  Converted runoff;
  convert(runoff, "frutal.out", {"-subcatchments"}, "frutal_subcatchments.out.ts1");
  ASSERT_EQ(0, runoff.run.status) << runoff.run.console;
  EXPECT_NE(std::string::npos, runoff.run.console.find("   Model version:  SWMM 5.0.021\n"
                                                       "   Flow units:     CMS\n"
                                                       "   Subcatchments:  42\n"
                                                       "   Nodes:          224\n"
                                                       "   Links:          223\n"
                                                       "   Pollutants:     5\n"
                                                       "   Report periods: 120 of 600 seconds\n"));
  // The TS1 header reports the 120 periods as its maximum count of increments.
  EXPECT_NE(std::string::npos, runoff.run.console.find("Max increments:   120\n"));

  Converted links;
  convert(links, "frutal.out", {"-csv", "-links"}, "frutal_links.out.csv");
  ASSERT_EQ(0, links.run.status) << links.run.console;
  ASSERT_EQ(121u, links.lines.size());
  const std::vector<std::string> names = cells(links.lines[0]);
  // One time column plus 223 links gives 224 cells. The time column shifts every link one cell to
  // the right, so link 41 "41a" is cell 42 and link 222 is cell 223. Row 1 stands at 600 s, or 10
  // minutes.
  ASSERT_EQ(224u, names.size());
  EXPECT_EQ("41a", names[42]);
  EXPECT_EQ("10.00", cells(links.lines[1])[0]);
  EXPECT_EQ("0.027", cells(links.lines[1])[223]);  // link 222, 0.027051803 at 31450
  EXPECT_EQ("1200.00", cells(links.lines[120])[0]);
}

}  // namespace
}  // namespace quorvet
