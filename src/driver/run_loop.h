// The body of a run: every file argument, every matched file, every event.
#pragma once

#include <string>
#include <vector>

namespace quorvet {

class Console;

/// Runs the program on `args` (args[0] is the invocation name) and returns
/// the exit status: 0 on success, 1 after an error.
int runProgram(const std::vector<std::string>& args, Console& console);

}  // namespace quorvet
