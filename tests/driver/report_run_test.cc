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
