#include <gtest/gtest.h>

#include "harness.h"

namespace quorvet {
namespace {

// Reads `text` as storm 1 and builds its time axis; `status` is the exit
// status when the run ended, else -1.
struct WbnmRead : testing::Harness {
  int status = -1;
  explicit WbnmRead(const std::string& input, bool zeroStart = false) {
    run.options.zeroStart = zeroStart;
    status = read(input);
    if (status == -1) status = buildAxis();
  }
};

std::string block(const std::string& name, int rows) {
  std::string s = "#####START_HYDROGRAPHS_" + name + "\ntitles\n";
  for (int i = 0; i < rows; ++i) s += std::to_string(i) + " 0 0 0 0 1 1 0 2 0\n";
  return s + "#####END\n";
}

// A large storm is read in two halves at once: what is read, and where a
// failure is found, are as when one thread reads it all, whatever stands in
// either half.
TEST(WbnmReader, LargeStormsReadInHalvesAsInOne) {
  auto rows = [](int b, int count) {
    std::string s = "#####START_HYDROGRAPHS_B" + std::to_string(b) + "\ntitles\n";
    for (int i = 0; i < count; ++i)
      s += std::to_string(i * 5) + ".0 1.5 0.5 0 0 " + std::to_string((b + i) % 97) + ".25 1 0 " +
           std::to_string((b * 3 + i) % 89) + ".5 0\n";
    return s;
  };
  struct Case {
    const char* what;
    std::string middle, tail;  // before block `at` of 100, and after the last block
    int at = 70;
  } cases[] = {
      {"plain", "", "#####END\n#####START_PEAK_SUMMARY\n"},
      {"a bad row in the later half", "1 2 3 x 5 6 7 8 9 10\n", "#####END\n"},
      {"a bad row in the first half", "1 2 3 x 5 6 7 8 9 10\n", "#####END\n", 30},
      {"a block of too many rows", std::string(10001, '\n'), "#####END\n"},
      {"a file cut short inside a block", "", ""},
      {"the next storm in the later half", "#####START_STORM#2\n", "#####END\n"},
      {"the next storm in the first half", "#####START_STORM#2\n", "#####END\n", 30},
      {"a block ended by the next one's marker", "", "#####END\n"},
  };
  // Every case also with -select of some blocks: those left out are passed
  // over in either half.
  const auto some = std::make_shared<const NameSelection>("B*3\nB7*\n");
  for (const auto& selection : {std::shared_ptr<const NameSelection>(), some})
    for (const Case& c : cases) {
      std::string text = "#####START_STORM#1\n";
      for (int b = 1; b <= 100; ++b) {
        // About 5 MB in all: worth a second thread.
        std::string block = rows(b, 1200);
        if (b == c.at) {
          if (std::string(c.what).find("too many") != std::string::npos) {
            block = rows(b, 10001);
          } else if (std::string(c.what).find("next one") != std::string::npos) {
            text += block;  // no end line: the next block's marker ends it
            continue;
          } else {
            text += c.middle;
          }
        }
        text += block + (b < 100 ? "#####END\n" : c.tail);
      }
      // Read in halves, held whole or a window at a time (as files are).
      const testing::HalvesAndWhole both(InputKind::Wbnm, text, selection);
      const int wholeStatus = both.wholeStatus;
      const testing::Harness& whole = both.whole;
      for (const auto& [halves, halvesStatus] :
           {std::pair{&both.halves, both.halvesStatus}, {&both.windows, both.windowsStatus}}) {
        EXPECT_EQ(wholeStatus, halvesStatus) << c.what;
        EXPECT_EQ(whole.console(), halves->console()) << c.what;
        EXPECT_EQ(whole.lines.lineNumber(), halves->lines.lineNumber()) << c.what;
        EXPECT_EQ(whole.lines.offset(), halves->lines.offset()) << c.what;
        ASSERT_EQ(whole.run.store.seriesCount(), halves->run.store.seriesCount()) << c.what;
        if (wholeStatus != -1) continue;
        for (int n = 1; n <= whole.run.store.seriesCount(); ++n) {
          const Series &a = whole.series(n), &b = halves->series(n);
          ASSERT_EQ(a.name, b.name) << c.what;
          ASSERT_EQ(a.values, b.values) << c.what << ", " << a.name;
          ASSERT_EQ(a.localValues, b.localValues) << c.what << ", " << a.name;
          ASSERT_EQ(a.firstTime, b.firstTime) << c.what << ", " << a.name;
          ASSERT_EQ(a.lastTime, b.lastTime) << c.what << ", " << a.name;
        }
      }
    }
}

TEST(WbnmReader, NoLimitOnSeriesOrValues) {
  WbnmRead tall("#####START_STORM#1\n" + block("A", 20000), true);
  EXPECT_EQ(-1, tall.status);
  EXPECT_EQ(20001, tall.run.store.at(1).valueCount);  // with the zero flow of -s0

  std::string text = "#####START_STORM#1\n";
  for (int i = 0; i < 10001; ++i) text += block("S" + std::to_string(i), 2);
  WbnmRead wide(text);
  EXPECT_EQ(-1, wide.status);
  EXPECT_EQ(10001, wide.run.store.seriesCount());
}

TEST(WbnmReader, LongNamesAreCutAndStormOneIsNotStormTen) {
  const std::string longName(150, 'N');
  WbnmRead r("#####START_STORM#10\n" + block("Ten", 2) + "#####START_STORM#1\n" +
             block(longName, 2) + "#####START_STORM#2\n" + block("Two", 2));
  ASSERT_EQ(-1, r.status);
  // The storm-1 marker also occurs in storm 10's marker line.
  ASSERT_EQ(2, r.run.store.seriesCount());
  EXPECT_EQ("Ten", r.run.store.at(1).name);
  EXPECT_EQ(std::string(100, 'N'), r.run.store.at(2).name);
}

// A WBNM 2017 hydrograph block and peak summary of run `tag`, with
// `flow` as every total flow.
std::string taggedBlock(const std::string& name, const std::string& tag, int flow) {
  std::string s = "#####START_HYDROGRAPHS_" + name + "        ::" + tag + "\n titles\n";
  for (int t = 0; t <= 10; t += 5)
    s += std::to_string(t) + " 0 0 0 0 1 1 0 " + std::to_string(flow) + " 0\n";
  return s + "#####END_HYDROGRAPHS_" + name + "        ::" + tag + "\n";
}

std::string taggedPeaks(const std::string& tag, const std::vector<std::string>& rows) {
  std::string s = "##### WBNM - START_PEAK_SUMMARY ####### ::" + tag + "\n1\n2\n3\n4\n5\n6\n";
  for (const std::string& r : rows) s += r + "\n";
  return s + "##### WBNM - END_PEAK_SUMMARY ######### ::" + tag + "\n";
}

std::string peakRow(const std::string& name, const std::string& q) {
  return (name + std::string(12, ' ')).substr(0, 12) + " 0 0 0 0 0 0 " + q + " " + q;
}

// One storm holding two runs of one duration each (a duration spectrum).
std::string spectrum(const std::string& first, const std::string& second) {
  return "#####START_STORM_BLOCK####\n 1\n#####START_STORM#1\nDESIGN STORM\n" +
         taggedBlock("SUB1", first, 3) + taggedBlock("OUT", first, 4) +
         taggedPeaks(first, {peakRow("SUB1", "3.5"), peakRow("OUT", "4.5")}) +
         "#####START_SIMULATION ::" + second + "\n" + taggedBlock("SUB1", second, 6) +
         taggedBlock("OUT", second, 7) +
         taggedPeaks(second, {peakRow("SUB1", "6.5"), peakRow("OUT", "2.5")}) +
         "#####END_RESULTS_STORM_  1\n";
}

TEST(WbnmReader, RunTagsLeaveThePlainNameAndMarkPeakSummaries) {
  testing::Harness h;
  ASSERT_EQ(
      -1,
      h.read("#####START_STORM#1\n" + taggedBlock("SUB1", "1-Historic-Historic-Historic(REC", 3) +
             taggedPeaks("1-Historic-Historic-Historic(REC", {peakRow("SUB1", "23.739")})));
  ASSERT_EQ(1, h.run.store.seriesCount());
  EXPECT_EQ("SUB1", h.series(1).name);
  EXPECT_FLOAT_EQ(23.739f, h.peak("SUB1"));
  EXPECT_EQ(0, h.run.console.warnings());
}

// Read whole, a storm of several runs keeps one name per series: the
// name and the part of the tag that tells the runs apart.
TEST(WbnmReader, SeriesOfSeveralRunsCarryTheirRun) {
  struct Case {
    std::string first, second, firstName, secondName;
  } cases[] = {
      {"1-100-5-1(DES87)", "1-100-10-1(DES87)", "SUB1@5min", "SUB1@10min"},
      {"1-100-60-1(AR16)", "1-100-60-2(AR16)", "SUB1@p1", "SUB1@p2"},
      {"1-10-60-1(AR16)", "1-100-30-1(AR16)", "SUB1@10y_60min", "SUB1@100y_30min"},
      {"run A", "run B", "SUB1@run A", "SUB1@run B"},
  };
  for (const Case& c : cases) {
    testing::Harness h;
    ASSERT_EQ(-1, h.read(spectrum(c.first, c.second)));
    ASSERT_EQ(4, h.run.store.seriesCount());
    EXPECT_EQ(c.firstName, h.series(1).name);
    EXPECT_EQ(c.secondName, h.series(3).name);
    // Peaks keep the location's name; the larger of the runs wins.
    EXPECT_FLOAT_EQ(6.5f, h.peak("SUB1"));
    EXPECT_FLOAT_EQ(4.5f, h.peak("OUT"));
  }
}

std::vector<WbnmEvent> eventsOf(const std::string& text, std::string* console = nullptr) {
  testing::FakeConsole fake;
  LineReader lines(text);
  std::vector<WbnmEvent> events = readWbnmEvents(lines, fake.console, "Q_Meta.out");
  if (console) *console = fake.out.str();
  return events;
}

TEST(WbnmReader, NamesEachRunOfEachStormAnEvent) {
  std::string console;
  const auto events = eventsOf(spectrum("1-100-5-1(DES87)", "1-100-10-1(DES87)"), &console);
  ASSERT_EQ(2u, events.size());
  EXPECT_EQ("5", events[0].name);
  EXPECT_EQ("10", events[1].name);
  EXPECT_TRUE(events[0].nameIsDuration && events[0].startsStorm);
  EXPECT_FALSE(events[1].startsStorm);
  EXPECT_EQ("1-100-10-1(DES87)", events[1].runTag);
  EXPECT_NE(std::string::npos,
            console.find("\nEvent 10 was identified: run 1-100-10-1(DES87) of storm 1.\n"));

  struct Case {
    std::string first, second;
    std::vector<std::string> names;
  } cases[] = {
      {"1-100-60-1(AR16)", "1-100-60-2(AR16)", {"60min_p1", "60min_p2"}},
      {"1-100-60-1(AR16)", "1-10-60-1(AR16)", {"storm1_run1", "storm1_run2"}},
      {"1-Historic-Historic-Historic(REC",
       "1-Historic-x-Historic(REC",
       {"storm1_run1", "storm1_run2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const WbnmEvent& e : eventsOf(spectrum(c.first, c.second))) {
      names.push_back(e.name);
      EXPECT_FALSE(e.nameIsDuration);
    }
    EXPECT_EQ(c.names, names);
  }
}

// Each run is read as one event, from where the run before it stopped.
TEST(WbnmReader, ReadsOneRunPerEvent) {
  testing::Harness h;
  const std::string text = spectrum("1-100-5-1(DES87)", "1-100-10-1(DES87)");
  h.run.options.multiEvent = h.run.options.multiWbnm = true;
  h.run.wbnmEvents = eventsOf(text);
  h.run.locations.startEvents(2);
  ASSERT_EQ(-1, h.read(text, 1));
  ASSERT_EQ(2, h.run.store.seriesCount());
  EXPECT_EQ("SUB1", h.series(1).name);
  EXPECT_FLOAT_EQ(3.0f, h.series(1).values[0]);
  ASSERT_EQ(-1, h.readNext(2));
  ASSERT_EQ(2, h.run.store.seriesCount());
  EXPECT_EQ("OUT", h.series(2).name);
  EXPECT_FLOAT_EQ(7.0f, h.series(2).values[0]);
  const int out = h.run.locations.find("OUT");
  EXPECT_FLOAT_EQ(4.5f, h.run.locations.eventPeak(out, 1));
  EXPECT_FLOAT_EQ(2.5f, h.run.locations.eventPeak(out, 2));
  EXPECT_EQ(0, h.run.console.warnings());
}

// A file cut short converts what it holds, with one warning.
TEST(WbnmReader, WarnsWhenTheFileEndsInsideAStorm) {
  const std::string whole = "#####START_STORM#1\n" + taggedBlock("SUB1", "t", 3);
  struct Case {
    std::string text, warning;
  } cases[] = {
      {whole.substr(0, whole.find("#####END")),
       "WARNING - in.dat ends inside the hydrograph block SUB1: it may be cut short.\n"},
      {whole,
       "WARNING - in.dat ends inside storm 1, after its hydrographs and before its peak summary: "
       "it may be cut short.\n"},
      {whole + taggedPeaks("t", {peakRow("SUB1", "3")}), ""},
  };
  for (const Case& c : cases) {
    testing::Harness h;
    ASSERT_EQ(-1, h.read(c.text));
    EXPECT_EQ(1, h.run.store.seriesCount());
    EXPECT_EQ(c.warning.empty() ? 0 : 1, h.run.console.warnings());
    EXPECT_EQ(c.warning.empty() ? "...Reading WBNM Hydrograph: SUB1\n"
                                : "...Reading WBNM Hydrograph: SUB1\n" + c.warning,
              h.console());
  }
}

}  // namespace
}  // namespace quorvet
