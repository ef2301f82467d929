// Files of several events (-mw for WBNM, -mr for XP-RAFTS): the set-up that
// runs once per matched file before its first event.
#pragma once

#include <string>

#include "driver/run.h"

namespace quorvet {

/// Reads the file `path` (shown to the user as `matchedName`) once on its
/// own to name its events (for XP-RAFTS, from the -mr file, and to measure
/// every storm block), refuses event names that cannot name output files,
/// and starts the event peak table.
void setupEvents(Run& run, const std::string& path, const std::string& matchedName);

/// The same over lines already at hand: `file` from its start, and for
/// XP-RAFTS `eventFile`, the lines of the -mr file (opened by name when
/// null).
void setupEvents(Run& run, LineReader& file, const std::string& name, LineReader* eventFile);

}  // namespace quorvet
