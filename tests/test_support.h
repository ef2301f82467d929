// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"
#include "temp_folder.h"

namespace quorvet::testing {

/// A temporary folder, removed with everything in it when the object dies.
using TempDir = TempFolder;

/// What one run of the built program gave.
struct ProgramRun {
  int status = -1;      // exit status, or -1 when it ended by a signal or timed out
  std::string console;  // everything written to standard output
};

/// Runs the built program in `folder` with `args` (argument 0 is "quorvet").
/// `input` is piped to standard input; when `closedInput`, standard input is
/// empty from the start. The run is killed after `timeoutSeconds`.
ProgramRun runProgram(const std::string& folder, const std::vector<std::string>& args,
                      const std::string& input = "", int timeoutSeconds = 60);

/// The bundled example inputs, with a trailing slash.
inline const std::string kExamplesDir = std::string(QUORVET_SCENARIOS) + "/../../examples/";

/// `text` with each "\n" as the program ends lines in the files it writes
/// ("\r\n" on Windows).
std::string asWritten(std::string_view text);

/// The text of a file the program wrote, with its line ends as "\n": on
/// Windows each "\r\n" becomes "\n", and a bare "\n" fails the test.
std::string asLf(const std::string& written);

/// The parts of `text` between the `separator`s.
inline std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string item;
  while (std::getline(s, item, separator)) out.push_back(item);
  return out;
}

/// Reads a whole file; "" when it cannot be read.
std::string readFile(const std::string& path);

/// A test run in a temporary current folder, so that it opens files by
/// relative names as a run does.
class InTempFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TempDir dir_;

 private:
  char old_[4096];
};

}  // namespace quorvet::testing
