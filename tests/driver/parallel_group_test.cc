// The workers of a group, where a scenario cannot make them fail: memory
// that runs out on a worker.
#include "driver/parallel_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "driver/run_loop.h"
#include "harness.h"
#include "test_support.h"

namespace quorvet {
namespace {

const char* const kUrbs =
    " URBS  Version 6.60   Mill Creek   1% AEP 30min burst pattern 1\n"
    "DATA PARAMETERS : Locations = 2   Values = 3   Time increment = 0.25 hours\n"
    " ------------------------------------------------------------------------\n"
    "                   Mill_US  Gauge_A\n"
    "   Time (hrs)      Calc     Calc\n"
    "     0.00     0.000     0.000\n"
    "     0.25     3.000     1.200\n"
    "     0.50     1.000     0.400\n";

const char* const kNames[] = {"A.q", "B.q", "C.q", "D.q", "E.q", "F.q"};

const std::string kWarning =
    "\nWARNING - Memory ran out with 2 workers: the rest of the group is converted with one.\n";

// The files a worker began, and the one whose memory runs out.
std::mutex begunMutex;
std::vector<std::string> begun;

void runOutOfMemoryOnB(const std::string& matched) {
  {
    std::lock_guard<std::mutex> lock(begunMutex);
    begun.push_back(matched);
  }
  if (matched == "B.q") throw std::bad_alloc();
}

class ParallelGroup : public testing::InTempFolder {
 protected:
  // Runs the group in this folder and returns the console; the tables are
  // in `tables`.
  std::string convert(const std::string& workers, int& status, std::vector<std::string>& tables) {
    testing::FakeConsole fake;
    status = runProgram({"quorvet", "-b", "-urbs", workers, "*.q"}, fake.console);
    tables.clear();
    for (const char* name : kNames) tables.push_back(dir_.read(std::string(name) + ".ts1"));
    tables.push_back(dir_.read("_peak_Q_.q.csv"));
    return fake.out.str();
  }
};

TEST_F(ParallelGroup, MemoryRunningOutOnTwoThreadsFinishesTheGroupWithOne) {
  for (const char* name : kNames) dir_.write(name, kUrbs);
  int oneStatus = 0;
  std::vector<std::string> oneTables;
  const std::string one = convert("-workers1", oneStatus, oneTables);
  ASSERT_EQ(0, oneStatus) << one;

  beforeWorkerConvertsForTests = runOutOfMemoryOnB;
  int twoStatus = 0;
  std::vector<std::string> twoTables;
  std::string two = convert("-workers2", twoStatus, twoTables);
  beforeWorkerConvertsForTests = nullptr;

  // What one worker converts, two do, with one warning.
  EXPECT_EQ(2, twoStatus);
  EXPECT_EQ(oneTables, twoTables);
  const size_t warning = two.find(kWarning);
  ASSERT_NE(std::string::npos, warning) << two;
  EXPECT_EQ(std::string::npos, two.find("WARNING", warning + kWarning.size()));
  two.erase(warning, kWarning.size());
  const size_t tally = two.find("1 warning,");
  ASSERT_NE(std::string::npos, tally);
  two.replace(tally, 10, "0 warnings,");
  EXPECT_EQ(one, two);
  // No worker begins a file once memory has run out: the last files, which
  // the workers cannot reach before B.q's turn, are converted in turn.
  EXPECT_NE(begun.end(), std::find(begun.begin(), begun.end(), "B.q"));
  EXPECT_EQ(begun.end(), std::find(begun.begin(), begun.end(), "E.q"));
  EXPECT_EQ(begun.end(), std::find(begun.begin(), begun.end(), "F.q"));
}

}  // namespace
}  // namespace quorvet
