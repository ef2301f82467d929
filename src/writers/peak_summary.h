// Peak-flow summaries: per input group, and per multi-event input file.
#pragma once

#include <string>

namespace quorvet {

struct Run;

/// Writes the summary of group `g` given its file argument `pattern` and the
/// name (as found) of the group's first converted file.
void writeGroupSummary(Run& run, int g, const std::string& pattern, const std::string& firstFile);

/// Writes the event peak file of the multi-event input file `matchedName`.
void writeEventSummary(Run& run, const std::string& matchedName);

}  // namespace quorvet
