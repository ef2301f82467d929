// Hydrographs from XP interface files: a counting pass finds how many
// time-step records form one continuous series, a data pass reads exactly
// those into the store.
#pragma once

#include <cstdint>
#include <string>

#include "readers/xp_format.h"

namespace quorvet {

struct Run;

/// Days from the start of year 1 to day code `code` (year * 1000 + day of
/// the year); only differences are meaningful. Years divisible by 4 are leap
/// years, except centuries not divisible by 400 (years below 100 follow the
/// plain rule of four).
int64_t xpdayno(int32_t code);

/// True when `next` lies less than 1.0E7 seconds (single precision) from
/// `previous`.
bool xpcontinuous(const XpStep& previous, const XpStep& next);

/// Seconds of `step` after midnight of `firstDayCode`'s day, rounded to
/// single precision.
float xpelapsed(const XpStep& step, int32_t firstDayCode);

struct XpExtraction {
  int steps = 0;      // accepted records; -1 after a limit error
  int locations = 0;  // location_count of the file
};

/// Reads `path` into run.store: one series per location (name and flows),
/// and the row times in hours in run.store.T. Writes the two limit errors
/// itself and pauses after them; never ends the run.
XpExtraction xpreadswmmintfile(Run& run, const std::string& path, int maxSteps, int maxLocations);

}  // namespace quorvet
