// Runs a program as a child process, on POSIX (fork and exec) and Windows
// (CreateProcess) alike: standard input fed from a string, standard output
// caught whole, a time limit after which the child is killed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace quorvet::testing {

/// What one run of a child process gave.
struct ProcessRun {
  int status = -1;        // exit status; -1 when killed at the time limit or by a signal
  bool timedOut = false;  // killed at the time limit
  std::string output;     // everything written to standard output, byte for byte
};

/// Runs `program` with `args` (args[0] is what the child sees as its own
/// name) in `folder` ("" for the current one). `input` is written to its
/// standard input, which is then closed; standard error is shared with the
/// caller. Input and output are moved at the same time, so a child may write
/// any amount before it reads. Past `timeLimit` the child is killed.
/// A program that cannot be started gives status 127.
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, const std::string& input,
                      std::chrono::milliseconds timeLimit);

}  // namespace quorvet::testing
