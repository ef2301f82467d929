#include "readers/xp_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "harness.h"
#include "readers/xp_test_writer.h"
#include "support/build_info.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::TempDir;
using testing::XpTestFile;
using testing::XpTestStep;

// An XP file's bytes, held in memory.
struct XpBytes {
  std::string bytes;
  void write(std::string b) { bytes = std::move(b); }
};

// Reads XP files the way the run loop does, in process.
struct XpRun : testing::Harness {
  explicit XpRun(OutputForm form = OutputForm::Ts1) : Harness(InputKind::Xp, form) {}
  /// False when the read ended the run.
  bool read(const std::string& bytes) {
    const int status = Harness::read(bytes);
    EXPECT_TRUE(status == -1 || status == 1);
    return status == -1;
  }
};

XpTestFile twoNodes(int layout = 1, bool block = true) {
  XpTestFile f;
  f.layout = layout;
  f.sourceReal = block ? 1.0 : 0.0;
  f.listNames = block;
  f.names = {"OUTFALL_1", "J2"};
  return f;
}

XpTestStep step(int32_t day, double seconds, std::vector<double> flows, bool block = true) {
  return {day, seconds, std::move(flows), block};
}

const char* const kRead = "...Reading XP Interface Hydrographs\n";
const char* const kDone = "...Finished Extracting Data\n";

TEST(XpReader, DeliversNamesFlowsAndTimesInEveryLayoutAndForm) {
  XpBytes file;
  for (int layout = 1; layout <= 5; ++layout)
    for (bool block : {true, false}) {
      SCOPED_TRACE("layout " + std::to_string(layout) + (block ? " block" : " per-value"));
      XpTestFile f = twoNodes(layout, block);
      f.pollutants = block ? 0 : 2;
      // The first record at 300 s: the axis starts at 5 minutes, not 0.
      for (int k = 0; k < 3; ++k)
        f.steps.push_back(step(2011032, 300 + 60 * k, {0.5 + k, 10.25 * k}, block));
      file.write(testing::xpFile(f));

      XpRun x;
      ASSERT_TRUE(x.read(file.bytes));
      EXPECT_EQ(std::string(kRead) + kDone, x.console());
      const SeriesStore& store = x.run.store;
      ASSERT_EQ(2, store.seriesCount());
      EXPECT_EQ("OUTFALL_1", store.at(1).name);
      EXPECT_EQ("J2", store.at(2).name);
      EXPECT_EQ((FlowColumn{5, 6, 7}), store.sharedTimes);
      for (int n = 1; n <= 2; ++n) {
        const Series& s = store.at(n);
        EXPECT_EQ(3, s.valueCount);
        EXPECT_EQ(5.0f, s.firstTime);
        EXPECT_EQ(7.0f, s.lastTime);
        EXPECT_TRUE(s.hourTimes.empty()) << "times in hours are kept for .ts2 only";
      }
      EXPECT_EQ((FlowColumn{0.5f, 1.5f, 2.5f}), store.at(1).values);
      EXPECT_EQ((FlowColumn{0, 10.25f, 20.5f}), store.at(2).values);
      EXPECT_EQ(2.5f, x.run.locations.groupPeak(1, 1));
      EXPECT_EQ(20.5f, x.run.locations.groupPeak(2, 1));
    }
}

// Files with many locations are counted with small reads that skip the
// flows; the steps, their flows and a last step cut short must come out as
// with any other file.
TEST(XpReader, WideFilesInEveryLayout) {
  XpBytes file;
  for (int layout = 1; layout <= 5; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    XpTestFile f;
    f.layout = layout;
    for (int i = 0; i < 1500; ++i) f.names.push_back("N" + std::to_string(i));
    for (int k = 0; k < 4; ++k) {
      std::vector<double> flows;
      for (int i = 0; i < 1500; ++i) flows.push_back(i + 0.25 * k);
      f.steps.push_back(step(2011001, 60.0 * k, flows));
    }
    std::string bytes = testing::xpFile(f);
    bytes.resize(bytes.size() - 100);  // the fourth step is cut short
    file.write(bytes);
    XpRun x;
    ASSERT_TRUE(x.read(file.bytes));
    ASSERT_EQ(1500, x.run.store.seriesCount());
    EXPECT_EQ((FlowColumn{0, 1, 2}), x.run.store.sharedTimes);
    EXPECT_EQ((FlowColumn{1499, 1499.25f, 1499.5f}), x.run.store.at(1500).values);
    EXPECT_EQ((FlowColumn{7, 7.25f, 7.5f}), x.run.store.at(8).values);
  }
}

// A large file's steps are read in two halves at once, each gathering a
// few steps before it puts them into the columns: what is read is as when
// one thread reads it all, and as written, in every layout, also when the
// steps are not all of one size or the file ends part way.
TEST(XpReader, LargeFilesReadInHalvesAsInOne) {
  struct Case {
    int layout;
    int longerStep = -1;  // a step whose record holds more flows than read
    size_t cutBy = 0;     // bytes cut off the end
    size_t steps = 1000;  // read whole
  } cases[] = {{1}, {2}, {3}, {4}, {5}, {3, 100}, {4, 700}, {1, -1, 5000, 998}, {5, -1, 100, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.layout) + ", longer step " +
                 std::to_string(c.longerStep) + ", cut by " + std::to_string(c.cutBy));
    XpTestFile f;
    f.layout = c.layout;
    for (int i = 0; i < 400; ++i) f.names.push_back("N" + std::to_string(i));
    for (int k = 0; k < 1000; ++k) {
      std::vector<double> flows;
      for (int i = 0; i < (k == c.longerStep ? 410 : 400); ++i) flows.push_back((i * 7 + k) % 113);
      f.steps.push_back(step(2011001, 60.0 * k, flows));
    }
    std::string bytes = testing::xpFile(f);
    bytes.resize(bytes.size() - c.cutBy);
    testing::HalvesAndWhole both(InputKind::Xp, bytes);
    EXPECT_EQ(both.wholeStatus, both.halvesStatus);
    EXPECT_EQ(both.whole.console(), both.halves.console());
    const SeriesStore &halves = both.halves.run.store, &whole = both.whole.run.store;
    ASSERT_EQ(400, halves.seriesCount());
    EXPECT_EQ(whole.sharedTimes, halves.sharedTimes);
    for (int n = 1; n <= 400; ++n) ASSERT_EQ(whole.at(n).values, halves.at(n).values) << n;
    EXPECT_EQ(c.steps, halves.at(400).values.size());
    // And every flow is the one written, in its place.
    for (int n = 1; n <= 400; ++n)
      for (size_t k = 0; k < halves.at(n).values.size(); ++k)
        ASSERT_EQ(static_cast<float>(((n - 1) * 7 + static_cast<int>(k)) % 113),
                  halves.at(n).values[k])
            << n << ", step " << k;
  }
}

TEST(XpReader, Ts2OutputGetsEachSeriesTimesInHours) {
  XpBytes file;
  XpTestFile f = twoNodes();
  f.steps = {step(2011032, 1800, {1, 2}), step(2011032, 5400, {3, 4})};
  file.write(testing::xpFile(f));
  XpRun x(OutputForm::Ts2);
  ASSERT_TRUE(x.read(file.bytes));
  EXPECT_EQ((FlowColumn{0.5f, 1.5f}), x.run.store.at(2).hourTimes);
  EXPECT_EQ((FlowColumn{30, 90}), x.run.store.sharedTimes);
}

TEST(XpReader, DayNumbersAcrossYearEnds) {
  struct Case {
    int32_t from, to;
    int64_t days;
  };
  const Case cases[] = {
      {1999365, 2000001, 1},   {2000365, 2001001, 2}, {1900365, 1901001, 1}, {96365, 97001, 2},
      {2011001, 2011117, 116}, {99365, 1, -36158}};  // a two-digit year wrapping to 00
  for (const Case& c : cases)
    EXPECT_EQ(c.days, xpDayNumber(c.to) - xpDayNumber(c.from)) << c.from << " -> " << c.to;
  EXPECT_EQ(xpDayNumber(1), 1);
  EXPECT_EQ(xpDayNumber(-5), -5);
  // Extreme codes stay finite and ordered.
  EXPECT_LT(xpDayNumber(std::numeric_limits<int32_t>::min()),
            xpDayNumber(std::numeric_limits<int32_t>::max()));
}

TEST(XpReader, TimesCountFromMidnightOfTheFirstDay) {
  XpBytes file;
  XpTestFile f = twoNodes(2);
  f.steps = {step(2011365, 3600, {1, 1}), step(2012001, 0, {2, 2})};
  file.write(testing::xpFile(f));
  XpRun x;
  ASSERT_TRUE(x.read(file.bytes));
  EXPECT_EQ((FlowColumn{60, 1440}), x.run.store.sharedTimes);
}

TEST(XpReader, ContinuityCutsAtTenMillionSeconds) {
  struct Case {
    XpStep a, b;
    bool continuous;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {{2011001, 0, 0}, {2011001, 9999999, 0}, true},
      {{2011001, 0, 0}, {2011001, 1.0e7, 0}, false},
      {{2011001, 1.0e7, 0}, {2011001, 1, 0}, true},  // backwards by less than the cut
      {{2011001, 1.0e7, 0}, {2011001, 0, 0}, false},
      {{2011001, 3600, 0}, {2011117, 3600, 0}, false},  // 116 days = 10,022,400 s
      {{2011001, 3600, 0}, {2011116, 3600, 0}, true},   // 115 days = 9,936,000 s
      {{2011001, 0, 0}, {2011001, nan, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.continuous, areContinuous(c.a, c.b)) << c.b.dayCode << " " << c.b.seconds;

  // The extraction ends the hydrographs at the record before a jump.
  XpBytes file;
  XpTestFile f = twoNodes(3);
  f.steps = {step(2011001, 0, {1, 1}), step(2011001, 60, {2, 2}), step(2011001, 60 + 1.0e7, {3, 3}),
             step(2011001, 120 + 1.0e7, {4, 4})};
  file.write(testing::xpFile(f));
  XpRun x;
  ASSERT_TRUE(x.read(file.bytes));
  EXPECT_EQ(2, x.run.store.at(1).valueCount);
  EXPECT_EQ((FlowColumn{1, 2}), x.run.store.at(1).values);

  f.steps = {step(2011001, 3600, {1, 1}), step(2011117, 3600, {2, 2})};
  file.write(testing::xpFile(f));
  ASSERT_TRUE(x.read(file.bytes));
  EXPECT_EQ(1, x.run.store.at(1).valueCount);
}

TEST(XpReader, NoLimitOnStepsOrLocations) {
  XpBytes file;
  XpTestFile f;
  f.layout = 2;
  f.names = {"ONLY"};
  for (int k = 0; k < 20000; ++k) f.steps.push_back(step(2011001, 60.0 * k, {k * 0.5}));
  file.write(testing::xpFile(f));
  XpRun tall;
  ASSERT_TRUE(tall.read(file.bytes));
  EXPECT_EQ(20000, tall.run.store.at(1).valueCount);
  EXPECT_EQ(9999.5f, tall.run.store.at(1).values.back());

  f.steps = {step(2011001, 0, {}), step(2011001, 60, {})};
  f.names.clear();
  for (int i = 1; i <= 10001; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "N%d", i);
    f.names.push_back(name);
  }
  for (XpTestStep& s : f.steps) s.flows.assign(10001, 1.0);
  file.write(testing::xpFile(f));
  XpRun wide;
  ASSERT_TRUE(wide.read(file.bytes));
  EXPECT_EQ(10001, wide.run.store.seriesCount());
  EXPECT_EQ("N10001", wide.run.store.at(10001).name);
}

TEST(XpReader, NoUsableStepIsAReadError) {
  XpBytes file;
  const std::string error =
      std::string(kRead) + "\nERROR - Reading XP interface file.\n\nPress Enter to Close\n";
  XpTestFile noSteps = twoNodes();
  XpTestFile badNames = twoNodes(4);
  badNames.locationCount = 5;  // the name record holds two names, not five
  badNames.steps = {step(2011001, 0, {1, 2}), step(2011001, 60, {1, 2})};
  const std::string files[] = {testing::xpFile(noSteps), testing::xpFile(badNames),
                               std::string(300, 'x'), ""};
  for (const std::string& bytes : files) {
    file.write(bytes);
    XpRun x;
    EXPECT_FALSE(x.read(file.bytes));
    EXPECT_EQ(error, x.console());
  }
}

TEST(XpReader, FileWithoutLocationsDeliversNothingButIsNoError) {
  XpBytes file;
  XpTestFile f = twoNodes();
  f.names.clear();
  f.steps = {step(2011001, 0, {}), step(2011001, 60, {})};
  file.write(testing::xpFile(f));
  XpRun x;
  ASSERT_TRUE(x.read(file.bytes));
  EXPECT_EQ(0, x.run.store.seriesCount());
}

TEST(XpReader, SameNameTwiceIsTwoSeriesButOneLocation) {
  XpBytes file;
  XpTestFile f = twoNodes();
  f.names = {"PIT", "pit"};
  f.steps = {step(2011001, 0, {1, 7}), step(2011001, 60, {3, 2})};
  file.write(testing::xpFile(f));
  XpRun x;
  ASSERT_TRUE(x.read(file.bytes));
  EXPECT_EQ(2, x.run.store.seriesCount());
  EXPECT_EQ(1, x.run.locations.count());
  EXPECT_EQ(7.0f, x.run.locations.groupPeak(1, 1));
}

TEST(XpReader, SecondFileOfARunReadsAsIfAlone) {
  TempDir dir;
  XpTestFile big = twoNodes(1);
  big.names = {"A", "B", "C"};
  for (int k = 0; k < 6; ++k) big.steps.push_back(step(2011001, 30.0 * k, {9, 9, 9}));
  XpTestFile small = twoNodes(4, false);
  small.pollutants = 1;
  for (int k = 0; k < 3; ++k)
    small.steps.push_back(step(2012100, 7200 + 60.0 * k, {1.0 * k, 2}, false));
  dir.write("a.int", testing::xpFile(big));
  dir.write("b.int", testing::xpFile(small));

  // In one run, and each alone: every output file the same.
  TempDir both, alone;
  for (const char* name : {"a.int", "b.int"}) {
    both.write(name, dir.read(name));
    alone.write(name, dir.read(name));
  }
  const auto run = testing::runProgram(both.path(), {"-xp", "-b", "a.int", "b.int"});
  EXPECT_EQ(0, run.status) << run.console;
  for (const char* name : {"a.int", "b.int"}) {
    TempDir one;
    one.write(name, dir.read(name));
    EXPECT_EQ(0, testing::runProgram(one.path(), {"-xp", "-b", name}).status);
    const std::string out = std::string(name) + ".ts1";
    EXPECT_FALSE(one.read(out).empty());
    EXPECT_EQ(one.read(out), both.read(out)) << out;
  }
}

// The SWMM 4 files written by the model itself. None of them is in one of
// the five layouts read here, so each ends with the read error; the point is
// that none crashes or hangs and each says so clearly.
TEST(XpReader, RealModelFilesEndCleanly) {
  namespace fs = std::filesystem;
  // An empty QUORVET_SAMPLES would make "xp" a folder of the working directory.
  if (std::string(QUORVET_SAMPLES).empty())
    GTEST_SKIP() << "QUORVET_SAMPLES_DIR is not set: no real model files";
  const fs::path folder = fs::path(QUORVET_SAMPLES) / "xp";
  if (!fs::exists(folder)) GTEST_SKIP() << folder.string() << " is missing";
  const char* const files[] = {
      "runoff.int",           // record-single; its 12-byte step head is too short for 20 bytes
      "swmm44h_RUNOFF6.DNT",  // record-single; integer node ids: the name record is too short
      "swmm44h_TRANS1.DNT",   // the same, with pollutants
      "swmm430_BG12EXT.INT",  // Lahey framing: no layout is plausible
      "swmm430_BG12R10.INT", "swmm430_RUNOFFY2.DNT", "swmm430_TRANS1.DNT",
  };
  for (const char* name : files) {
    const fs::path file = folder / name;
    if (!fs::exists(file)) continue;
    TempDir work;
    const auto r = testing::runProgram(work.path(), {"-xp", "-b", "-ts1", file.string()}, "", 60);
    EXPECT_EQ(1, r.status) << name;
    EXPECT_NE(std::string::npos, r.console.find(std::string(kRead) + "\nERROR - " + file.string() +
                                                ": Reading XP interface file.\n"))
        << name << "\n"
        << r.console;
  }
}

}  // namespace
}  // namespace quorvet
