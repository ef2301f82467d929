// Whole runs with -report: the page is written at the end of the run, opens
// in a real browser, and asks for nothing that changes the other outputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace quorvet {
namespace {

using testing::readFile;
using testing::runProgram;
using testing::TempDir;

const std::string kInputs = std::string(QUORVET_SCENARIOS) + "/ensemble_three_groups/input";
const std::vector<std::string> kGroups = {"Q100_30min_TP*.q", "Q100_60min_TP*.q",
                                          "Q100_120min_TP*.q"};

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Converts the three groups of URBS runs in a fresh folder with `switches`.
testing::ProgramRun convertGroups(const TempDir& dir, std::vector<std::string> switches) {
  for (const auto& entry : std::filesystem::directory_iterator(kInputs))
    dir.write(entry.path().filename().string(), readFile(entry.path().string()));
  switches.insert(switches.begin(), {"-b", "-urbs"});
  switches.insert(switches.end(), kGroups.begin(), kGroups.end());
  return runProgram(dir.path(), switches);
}

TEST(ReportRun, WritesThePageAndLeavesEveryOtherOutputAsItWas) {
  TempDir plain, reported;
  const auto without = convertGroups(plain, {});
  const auto with = convertGroups(reported, {"-report"});
  ASSERT_EQ(0, without.status) << without.console;
  ASSERT_EQ(0, with.status) << with.console;
  EXPECT_NE(std::string::npos, with.console.find("Trying to open file quorvet_report.html...OK."));

  // The same files, byte for byte, besides the report; no ensemble summary
  // without -ensemble.
  size_t compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(plain.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(readFile(entry.path().string()), reported.read(name)) << name;
    ++compared;
  }
  EXPECT_EQ(9u + 9u + 3u, compared);
  EXPECT_EQ("", reported.read("critical_Q.csv"));
  EXPECT_EQ("", reported.read("Q100_30min_TP_ensemble_Q_.q.csv"));

  const std::string page = reported.read("quorvet_report.html");
  for (const std::string& group : kGroups) EXPECT_NE(std::string::npos, page.find(group));
  for (const char* table : {"Q100_30min_TP1.q.ts1", "Q100_60min_TP4.q.ts1"})
    EXPECT_NE(std::string::npos, page.find(table)) << table;
  // A box plot for each of the three locations and a chart for each table.
  EXPECT_EQ(3u + 9u, occurrences(page, "<svg "));

  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed";
  const std::string script = std::string(QUORVET_SCENARIOS) + "/../report_browser_check.sh";
  const std::string command = "bash '" + script + "' '" + reported.path() +
                              "/quorvet_report.html' " +
                              std::to_string(occurrences(page, "<svg ")) + " '" + reported.path() +
                              "/shot.png' > '" + reported.path() + "/log' 2>&1";
  EXPECT_EQ(0, std::system(command.c_str())) << reported.read("log");
  EXPECT_EQ("\x89PNG", reported.read("shot.png").substr(0, 4));
}

// Copies the bundled examples into `dir` and runs the program there.
testing::ProgramRun runOnExamples(const TempDir& dir, const std::vector<std::string>& args) {
  for (const auto& entry : std::filesystem::directory_iterator(testing::kExamplesDir))
    dir.write(entry.path().filename().string(), readFile(entry.path().string()));
  return runProgram(dir.path(), args);
}

// The unit where the input states it (WBNM's peak table, RORB, SWMM's
// flow-unit code), none where it does not.
TEST(ReportRun, AxesShowTheFlowUnitTheInputStates) {
  const struct {
    std::vector<std::string> args;
    const char* unit;
  } cases[] = {
      {{"-rorb", "-dt15", "Tarrawa100.out"}, "m3/s"},
      {{"Q100_Meta.out"}, "m3/s"},
      {{"-xp", "run.out"}, "CFS"},
      {{"-urbs", "Mill100.q"}, ""},
      {{"-rafts", "Q100.tot"}, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {"-b", "-report"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ASSERT_EQ(0, runOnExamples(dir, args).status) << c.args.back();
    const std::string page = dir.read("quorvet_report.html");
    const std::string unit = c.unit;
    if (unit.empty()) {
      EXPECT_EQ(std::string::npos, page.find("Q (")) << c.args.back();
    } else {
      EXPECT_NE(std::string::npos, page.find(">Q (" + unit + ")<")) << c.args.back();
      EXPECT_NE(std::string::npos, page.find(">Peak Q (" + unit + ")<")) << c.args.back();
    }
  }
}

// The README's RORB ensemble (two days of half-hour steps, the flow over in
// the first day): hours on the time axis, the charts cut to the flow, the
// critical group first; and the browser shows it.
TEST(ReportRun, ALongEnsembleIsDrawnInHoursWhereItFlows) {
  TempDir dir;
  ASSERT_EQ(0, runOnExamples(dir, {"-b", "-rorb", "-dt30", "-ensemble", "-report", "*du24hour*.out",
                                   "*du12hour*.out"})
                   .status);
  const std::string page = dir.read("quorvet_report.html");
  const size_t charts = page.find("<h2 id=\"hydrographs\">");
  EXPECT_LT(charts, page.find("<h3>\u25cf\u25a0 *du12hour*.out</h3>"));
  EXPECT_LT(page.find("*du12hour*.out</h3>", charts), page.find("*du24hour*.out</h3>", charts));
  EXPECT_EQ(6u, occurrences(page, ">Time (hr)<"));
  EXPECT_EQ(3u, occurrences(page,
                            "Drawn where a flow is above 1% of its peak; the table holds "
                            "0.50 to 48.00 hr."));

  if (std::system("command -v chromium >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "chromium is not installed";
  const std::string script = std::string(QUORVET_SCENARIOS) + "/../report_browser_check.sh";
  std::string command = "bash '" + script + "' '" + dir.path() + "/quorvet_report.html' " +
                        std::to_string(occurrences(page, "<svg ")) + " '" + dir.path() +
                        "/shot.png' 900";
  for (const char* text : {"Q (m3/s)", "Peak Q (m3/s)", "Time (hr)", "Drawn where a flow",
                           "highest mean (\u25cf)", "highest median (\u25a0)"})
    command += " '" + std::string(text) + "'";
  command += " > '" + dir.path() + "/log' 2>&1";
  EXPECT_EQ(0, std::system(command.c_str())) << dir.read("log");
}

TEST(ReportRun, WithEnsembleTheSummariesMatchThoseOfEnsembleAlone) {
  TempDir ensemble, both;
  ASSERT_EQ(0, convertGroups(ensemble, {"-ensemble"}).status);
  ASSERT_EQ(0, convertGroups(both, {"-report", "-ensemble"}).status);
  for (const char* name : {"critical_Q.csv", "Q100_30min_TP_ensemble_Q_.q.csv",
                           "Q100_60min_TP_ensemble_Q_.q.csv", "Q100_120min_TP_ensemble_Q_.q.csv"}) {
    EXPECT_NE("", ensemble.read(name)) << name;
    EXPECT_EQ(ensemble.read(name), both.read(name)) << name;
  }
  EXPECT_NE("", both.read("quorvet_report.html"));
}

}  // namespace
}  // namespace quorvet
