/*
 * Exercises runProcess against the small child program named by QUORVET_PROCESS_CHILD, one
 * behaviour per test: arguments with blanks, quotes, backslashes and non-ASCII bytes arriving
 * unchanged, megabytes of input and output moving together, the given working folder being used, a
 * hanging child killed at its limit, and a program that cannot start giving 127.
 */
#include "process_runner.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace quorvet::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

const std::string kChild = QUORVET_PROCESS_CHILD;

// Puts "child" first as the name the child sees, so callers give only the mode and its operands;
// the 60-second limit only keeps a stuck run from blocking the suite.
ProcessRun runChild(const std::vector<std::string>& args, const std::string& input = "",
                    const std::string& folder = "") {
  std::vector<std::string> all = {"child"};
  all.insert(all.end(), args.begin(), args.end());
  return runProcess(kChild, all, folder, input, seconds(60));
}

TEST(ProcessRunner, ArgumentsArriveWhole) {
  const ProcessRun run = runChild(
      {"args", "plain", "two words", "", "C:\\runs\\", "say \"hi\"", "a\\\\\"b", "Dé*.out"});
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("[plain]\n[two words]\n[]\n[C:\\runs\\]\n[say \"hi\"]\n[a\\\\\"b]\n[Dé*.out]\n",
            run.output);
}

TEST(ProcessRunner, PipesInputAndOutputTogether) {
  // More than any pipe holds, both ways: a runner that wrote all input
  // before reading would wait for ever.
  std::string input;
  // Line ends and the 0x1a byte are in the input so the echo compares equal only if nothing on
  // either side rewrites bytes on the way through.
  for (int i = 0; input.size() < (3u << 20); ++i) input += std::to_string(i) + "\r\n\x1a";
  const ProcessRun run = runChild({"echo", "3"}, input);
  EXPECT_EQ(3, run.status);
  EXPECT_FALSE(run.timedOut);
  EXPECT_TRUE(run.output == input) << run.output.size() << " bytes of " << input.size();
}

TEST(ProcessRunner, RunsInTheGivenFolder) {
  TempFolder dir;
  dir.write("here.txt", "found\n");
  const ProcessRun run = runChild({"cat", "here.txt"}, "", dir.path());
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("found\n", run.output);
}

TEST(ProcessRunner, KillsAChildPastTheTimeLimit) {
  const ProcessRun run = runProcess(kChild, {"child", "hang"}, "", "", milliseconds(300));
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(-1, run.status);
}

TEST(ProcessRunner, AProgramThatCannotStartGives127) {
  TempFolder dir;
  EXPECT_EQ(127, runProcess(dir.path() + "/absent", {"absent"}, "", "", seconds(10)).status);
}

}  // namespace
}  // namespace quorvet::testing
