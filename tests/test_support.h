// Helpers shared by the tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace quorvet::testing {

/// A temporary folder, removed with everything in it when the object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  /// Writes `bytes` to `name` inside the folder (sub-folders are made).
  void write(const std::string& name, const std::string& bytes) const;
  /// The bytes of `name` inside the folder, or "" when it is missing.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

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

/// Reads a whole file; "" when it cannot be read.
std::string readFile(const std::string& path);

}  // namespace quorvet::testing
