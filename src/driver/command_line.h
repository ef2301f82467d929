// The command line: banner, switches, file arguments and the help text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"

namespace quorvet {

/// Writes the banner and fills run.options from `args` (args[0] is the
/// invocation name). Returns the exit status when the run ends here (after
/// the help text), nothing when the conversions should follow. Throws
/// ConversionError for an argument that cannot be taken.
std::optional<int> parseCommandLine(Run& run, const std::vector<std::string>& args);

/// What -version shows: the program's version, the commit it was built
/// from when the build knew it, and the build label.
std::string versionText();

/// True when `arg` starts with a switch prefix: "-", "/", the byte 0x96 or
/// the UTF-8 en dash. Sets `prefixLength` to the prefix's length in bytes.
bool hasSwitchPrefix(const std::string& arg, size_t& prefixLength);

/// The name in the switch table that a switch argument matches, given the
/// argument without its prefix ("rows" gives "row", "-help" gives "-help"):
/// the first name that it begins with. Empty when it matches none.
std::string_view matchedSwitchName(std::string_view rest);

}  // namespace quorvet
