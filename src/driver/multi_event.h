// Multi-storm files (-mw for WBNM, -mr for XP-RAFTS): the set-up that runs
// once per matched file before its first event.
#pragma once

#include <string>

namespace quorvet {

struct Run;

/// Counts the storms of `path` (shown to the user as `matchedName`), fills
/// run.EVENT_LIST (and run.storms for XP-RAFTS) and starts the event peak
/// table. Ends the run on any failure.
void setupEvents(Run& run, const std::string& path, const std::string& matchedName);

}  // namespace quorvet
