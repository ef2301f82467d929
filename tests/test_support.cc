/*
 * Provides the helpers shared by the tests. A fixture moves the current folder into its own
 * temporary folder for each test and moves back afterwards. Files are read byte for byte, and text
 * is converted between "\n" and the platform's line end in both directions. The built binary is
 * run with "quorvet" as argument 0, keeping only its status and output.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "process_runner.h"
#include "support/platform.h"

namespace quorvet::testing {

void InTempFolder::SetUp() {
  // The old folder is saved before the move, because TearDown goes back to it. A path longer than
  // old_'s 4096 bytes makes getcwd fail and the test stop here.
  ASSERT_NE(nullptr, getcwd(old_, sizeof old_));
  ASSERT_EQ(0, chdir(dir_.path().c_str()));
}

void InTempFolder::TearDown() { ASSERT_EQ(0, chdir(old_)); }

std::string readFile(const std::string& path) {
  std::ifstream f(utf8Path(path), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string asWritten(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += platform::kLineEnd;
    else
      out.push_back(c);
  }
  return out;
}

std::string asLf(const std::string& written) {
  if (platform::kLineEnd == "\n") return written;
  std::string out;
  for (size_t i = 0; i < written.size(); ++i) {
    // A CR directly before an LF is dropped, and the LF is kept on the next step, so "a\r\nb"
    // becomes "a\nb". An LF with no CR before it is kept but fails the test.
    if (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n') continue;
    if (written[i] == '\n' && (i == 0 || written[i - 1] != '\r'))
      ADD_FAILURE() << "a line ends in LF alone at byte " << i;
    out.push_back(written[i]);
  }
  return out;
}

ProgramRun runProgram(const std::string& folder, const std::vector<std::string>& args,
                      const std::string& input, int timeoutSeconds) {
  std::vector<std::string> argv{"quorvet"};
  argv.insert(argv.end(), args.begin(), args.end());
  const ProcessRun run =
      runProcess(QUORVET_BINARY, argv, folder, input, std::chrono::seconds(timeoutSeconds));
  return {run.status, run.output};
}

}  // namespace quorvet::testing
