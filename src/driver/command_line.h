// The command line: banner, switches, file arguments and the help text.
#pragma once

#include <string>
#include <vector>

namespace quorvet {

struct Run;

/// Writes the banner and fills run.opt from `args` (args[0] is the
/// invocation name). Ends the run (RunEnd) after the help text or a fatal
/// argument error; returns when the run loop should go on.
void parseCommandLine(Run& run, const std::vector<std::string>& args);

/// True when `arg` starts with a switch prefix: "-", "/", the byte 0x96 or
/// the UTF-8 en dash. Sets `prefixLength` to the prefix's length in bytes.
bool hasSwitchPrefix(const std::string& arg, size_t& prefixLength);

}  // namespace quorvet
