// Real result files of RORBWin 6.52 and WBNM 2017, when the shared samples
// sit beside the checkout: counts, names, first and last times and peaks
// against the files' own numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "test_support.h"

namespace quorvet {
namespace {

using testing::split;
using testing::TempDir;

// Drops leading blanks only; an all-blank cell gives "" so callers can test for it before
// std::stod.
std::string trimmed(const std::string& text) {
  const size_t from = text.find_first_not_of(' ');
  return from == std::string::npos ? "" : text.substr(from);
}

// The sample's absolute path, or "" when the samples are absent.
std::string sample(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(QUORVET_SAMPLES) / name;
  // An absolute path keeps the sample reachable when the program runs in the temporary folder
  // given to runProgram.
  return std::filesystem::exists(path) ? std::filesystem::absolute(path).string() : "";
}

// GTEST_SKIP returns from the test body, so the macro must sit at the top level of a TEST and
// nothing after it runs when the sample is absent; var stays declared in the test's scope.
#define SAMPLE_OR_SKIP(var, name)       \
  const std::string var = sample(name); \
  if (var.empty()) GTEST_SKIP() << "no samples beside the checkout: " << name

// A .ts1 table: its column names and its rows, each split at the commas.
struct Table {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;
  explicit Table(const std::string& text) {
    const std::vector<std::string> lines = split(text, '\n');
    // The fifth line holds the column names behind a leading time heading, which is erased so
    // names[n] matches cell n+1 of each row; rows start on the sixth line with the time in cell 0,
    // and at throws if the text has fewer than five lines.
    names = split(lines.at(4), ',');
    names.erase(names.begin());
    for (size_t j = 5; j < lines.size(); ++j) rows.push_back(split(lines[j], ','));
  }
  // The time of the row where column n (from 0) peaks, and the peak.
  std::pair<std::string, std::string> peak(size_t n) const {
    // Starting at -1 lets a first value of 0 count; the strict comparison keeps the earliest of
    // equal peaks, short or blank cells are skipped, and a column with no value gives two empty
    // strings.
    double best = -1;
    std::pair<std::string, std::string> at;
    for (const auto& row : rows)
      if (row.size() > n + 1 && !trimmed(row[n + 1]).empty() && std::stod(row[n + 1]) > best) {
        best = std::stod(row[n + 1]);
        at = {trimmed(row[0]), trimmed(row[n + 1])};
      }
    return at;
  }
};

// Location -> its cells of a peak file (after the header).
std::map<std::string, std::vector<std::string>> peakFile(const std::string& text) {
  std::map<std::string, std::vector<std::string>> out;
  const std::vector<std::string> lines = split(text, '\n');
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> cells = split(lines[i], ',');
    // The first cell holds the quoted location; substr drops its first and last characters. A name
    // seen twice keeps the cells of its later line.
    const std::string name = cells.at(0).substr(1, cells[0].size() - 2);
    cells.erase(cells.begin());
    for (std::string& c : cells) c = trimmed(c);
    out[name] = cells;
  }
  return out;
}

TEST(ModelVersionSamples, Rorb652TablesStartAtTimeZeroInTheirOwnStep) {
  SAMPLE_OR_SKIP(twelve, "rorb/Fig6_7_ aep1_du12hourtp1.out");
  SAMPLE_OR_SKIP(seventyTwo, "rorb/Fig6_7_ aep2_du72hourtp3.out");
  TempDir dir;
  // One run over durations that step differently: each file its own step.
  const auto run = testing::runProgram(dir.path(), {"-b", "-rorb", twelve, seventyTwo});
  ASSERT_EQ(0, run.status) << run.console;
  EXPECT_NE(std::string::npos,
            run.console.find("...Time step taken from the printed times: 30 minutes\n"));
  EXPECT_NE(std::string::npos,
            run.console.find("...Time step taken from the printed times: 180 minutes\n"));

  const Table a(dir.read("Fig6_7_ aep1_du12hourtp1.out.ts1"));
  EXPECT_EQ(std::vector<std::string>{"Hyd0001"}, a.names);
  ASSERT_EQ(301u, a.rows.size());  // Inc 0 to 300
  EXPECT_EQ("0.00", trimmed(a.rows.front()[0]));
  EXPECT_EQ("9000.00", trimmed(a.rows.back()[0]));  // 150.00 h
  EXPECT_EQ("0.002", trimmed(a.rows.back()[1]));
  EXPECT_EQ(std::make_pair(std::string("2190.00"), std::string("281.677")), a.peak(0));  // 36.50 h

  const Table b(dir.read("Fig6_7_ aep2_du72hourtp3.out.ts1"));
  ASSERT_EQ(301u, b.rows.size());
  EXPECT_EQ("54000.00", trimmed(b.rows.back()[0]));  // 900.00 h
  EXPECT_EQ("900.00", trimmed(b.rows[5][0]));        // Inc 5, 15.00 h
  EXPECT_EQ("5.875", trimmed(b.rows[5][1]));
  EXPECT_EQ(std::make_pair(std::string("1980.00"), std::string("105.364")), b.peak(0));  // 33 h
  EXPECT_EQ("105.364", peakFile(dir.read("Fig6_7_ aep2_du72hourtp3_peak_Q.csv"))["Hyd0001"][0]);

  // -dt that agrees gives the same table, without a warning.
  TempDir given;
  // A -dt of 30 matches the step read from the printed times, so the table from character 100 on
  // must equal the first run's byte for byte.
  const auto withStep = testing::runProgram(given.path(), {"-b", "-rorb", "-dt30", twelve});
  EXPECT_EQ(0, withStep.status);
  EXPECT_EQ(std::string::npos, withStep.console.find("WARNING"));
  EXPECT_EQ(dir.read("Fig6_7_ aep1_du12hourtp1.out.ts1").substr(100),
            given.read("Fig6_7_ aep1_du12hourtp1.out.ts1").substr(100));
}

TEST(ModelVersionSamples, Wbnm2017RecordedStormNamesAndPeaks) {
  SAMPLE_OR_SKIP(path, "wbnm2017/Natural2012_Meta.out");
  TempDir dir;
  const auto run = testing::runProgram(dir.path(), {"-b", path});
  ASSERT_EQ(0, run.status) << run.console;
  EXPECT_EQ(std::string::npos, run.console.find("WARNING"));
  const Table tot(dir.read("Natural2012_Meta_tot.ts1"));
  EXPECT_EQ((std::vector<std::string>{"SUB1", "SUB2", "SUB3", "SUB4", "SUB5"}), tot.names);
  // 70 rows 20 minutes apart span 69 × 20 = 1380 minutes; cell 5 is SUB5 because cell 0 holds the
  // time.
  ASSERT_EQ(70u, tot.rows.size());
  EXPECT_EQ("0.00", trimmed(tot.rows.front()[0]));
  EXPECT_EQ("1380.00", trimmed(tot.rows.back()[0]));
  EXPECT_EQ("3.621", trimmed(tot.rows.back()[5]));  // SUB5 at 1380 minutes
  const auto peaks = peakFile(dir.read("Natural2012_Meta_peak_Q.csv"));
  ASSERT_EQ(5u, peaks.size());
  const std::map<std::string, std::string> stated = {{"SUB1", "23.739"},
                                                     {"SUB2", "14.739"},
                                                     {"SUB3", "45.410"},
                                                     {"SUB4", "36.983"},
                                                     {"SUB5", "72.580"}};
  for (size_t n = 0; n < tot.names.size(); ++n) {
    EXPECT_EQ(stated.at(tot.names[n]), peaks.at(tot.names[n]).at(0));
    // The summary holds the model's own peak, which may fall between the
    // printed 20-minute rows (SUB5: 72.580, its largest row 72.428).
    EXPECT_LE(std::stod(tot.peak(n).second), std::stod(stated.at(tot.names[n]))) << tot.names[n];
  }
  // For SUB1 the stated peak does fall on a printed row, at 120 minutes.
  EXPECT_EQ(std::make_pair(std::string("120.00"), std::string("23.739")), tot.peak(0));
}

TEST(ModelVersionSamples, Wbnm2017StormsWithoutDurationsAreNamedByNumber) {
  SAMPLE_OR_SKIP(path, "wbnm2017/Natural2012_3storms_Meta.out");
  TempDir dir;
  // With -mw each storm gets its own tables, named storm1 to storm3 here, and the peak file holds
  // one column per storm in that order, so peakFile maps each location to three cells.
  const auto run = testing::runProgram(dir.path(), {"-b", "-mw", path});
  ASSERT_EQ(0, run.status) << run.console;
  for (const char* storm : {"storm1", "storm2", "storm3"})
    EXPECT_FALSE(dir.read(std::string("Natural2012_3storms_Meta_") + storm + "_tot.ts1").empty());
  const std::vector<std::string> lines =
      split(dir.read("Natural2012_3storms_Meta_peak_Q.out.csv"), '\n');
  EXPECT_EQ("Time (min)  ,storm1,storm2,storm3", lines.at(0));
  const auto peaks = peakFile(dir.read("Natural2012_3storms_Meta_peak_Q.out.csv"));
  EXPECT_EQ((std::vector<std::string>{"72.580", "130.553", "23.786"}), peaks.at("SUB5"));
  EXPECT_EQ((std::vector<std::string>{"23.739", "40.832", "8.456"}), peaks.at("SUB1"));
}

TEST(ModelVersionSamples, Wbnm2017DurationSpectrumGivesTheCriticalDurationTable) {
  SAMPLE_OR_SKIP(path, "wbnm2017/Design_Spectrum87_Meta.out");
  const std::vector<std::string> durations = {
      "5",   "10",  "15",  "20",  "25",   "30",   "45",   "60",   "90",   "120", "180",
      "270", "360", "540", "720", "1080", "1440", "1800", "2160", "2880", "4320"};
  TempDir dir;
  const auto run = testing::runProgram(dir.path(), {"-b", "-mw", path});
  ASSERT_EQ(0, run.status) << run.console;
  std::string header = "Time (min)  ";
  for (const std::string& d : durations) header += "," + d;
  EXPECT_EQ(header, split(dir.read("Design_Spectrum87_Meta_peak_Q.out.csv"), '\n').at(0));
  const auto peaks = peakFile(dir.read("Design_Spectrum87_Meta_peak_Q.out.csv"));
  ASSERT_EQ(5u, peaks.size());
  // Each location has one cell per duration, 21 in the order of the header.
  for (const auto& [name, cells] : peaks) EXPECT_EQ(21u, cells.size()) << name;
  EXPECT_EQ("14.143", peaks.at("SUB1").front());  // 5 minutes
  EXPECT_EQ("29.329", peaks.at("SUB1").back());   // 4320 minutes
  EXPECT_EQ("28.691", peaks.at("SUB5").front());
  // Cell 13 is the fourteenth duration in the list, 540 minutes.
  EXPECT_EQ("231.915", peaks.at("SUB5")[13]);  // 540 minutes, the critical duration

  const Table longest(dir.read("Design_Spectrum87_Meta_4320min_tot.ts1"));
  EXPECT_EQ((std::vector<std::string>{"SUB1", "SUB2", "SUB3", "SUB4", "SUB5"}), longest.names);
  EXPECT_EQ("0.00", trimmed(longest.rows.front()[0]));
  EXPECT_EQ("4325.00", trimmed(longest.rows.back()[0]));
  EXPECT_EQ("0.264", trimmed(longest.rows.back()[1]));
  EXPECT_EQ("29.329", longest.peak(0).second);
  for (const std::string& d : durations)
    EXPECT_FALSE(dir.read("Design_Spectrum87_Meta_" + d + "min_loc.ts1").empty()) << d;

  // Without -mw: one table of 105 columns, each name once.
  TempDir whole;
  // Without -mw the durations share one table: 21 durations × 5 locations = 105 columns, named
  // location@duration.
  ASSERT_EQ(0, testing::runProgram(whole.path(), {"-b", path}).status);
  const Table all(whole.read("Design_Spectrum87_Meta_tot.ts1"));
  ASSERT_EQ(105u, all.names.size());
  EXPECT_EQ("SUB1@5min", all.names.front());
  EXPECT_EQ("SUB5@4320min", all.names.back());
  std::vector<std::string> sorted = all.names;
  std::sort(sorted.begin(), sorted.end());
  // After sorting, equal names would sit side by side, so adjacent_find giving end shows no name
  // repeats.
  EXPECT_EQ(sorted.end(), std::adjacent_find(sorted.begin(), sorted.end()));
  // The single peak cell of SUB5 equals its 540-minute peak from the -mw run.
  EXPECT_EQ("231.915", peakFile(whole.read("Design_Spectrum87_Meta_peak_Q.csv")).at("SUB5").at(0));
}

}  // namespace
}  // namespace quorvet
