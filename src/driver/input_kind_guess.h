// What the first bytes of a file say about the model that wrote it: enough
// to tell a user whose file gave no hydrograph which input switch it needs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"

namespace quorvet {

/// The switch that selects `kind` ("-wbnm", "-rows", ...).
std::string_view inputSwitchName(InputKind kind);

/// The kinds that the first 64 KiB of `bytes` look like, each as a phrase
/// that names its switch ("URBS output (-urbs)"). Only kinds with a marker
/// near the start are told: WBNM "#####START_" blocks, RORB output and
/// batch summaries, URBS "DATA PARAMETERS", EPA SWMM 5 binary output (its
/// magic number first) and XP interface files (a plausible binary header).
std::vector<std::string> kindsLookedLike(std::string_view bytes);

/// The same for the file at `path` (nothing when it cannot be read).
std::vector<std::string> kindsFileLooksLike(const std::string& path);

}  // namespace quorvet
