// The body of a run: every file argument, every matched file, every event;
// and the one place where errors are shown and the run is ended.
#pragma once

#include <string>
#include <vector>

#include "support/console.h"
#include "support/conversion_error.h"
#include "support/unit_table.h"

namespace quorvet {

/// Runs the program on `args` (args[0] is the invocation name) and returns
/// the exit status: 0 when everything asked for was converted, 2 when the
/// run finished but wrote a warning (Console::warn), 1 after an error.
int runProgram(const std::vector<std::string>& args, Console& console);

/// Shows `error` on the console the way the run ends with it, closes every
/// file, waits for Enter where the error asks for it, and returns the exit
/// status (1).
int reportFailure(const ConversionError& error, Console& console, UnitTable& units);

}  // namespace quorvet
