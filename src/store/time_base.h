// The common time axis of a conversion.
//
// Increment j (from 1) lies at TMIN + (j - 1) * DT, in single precision. When
// the series share one time column whose rows are not evenly spaced, the
// axis carries each row's own time instead (see rowTimes).
#pragma once

#include <cstddef>
#include <vector>

namespace quorvet {

struct Run;

struct TimeAxis {
  float TMIN = 0;
  float TMAX = 0;
  float DT = 0;
  int NT = 0;
  /// Own time of each row when the rows are unevenly spaced; empty otherwise.
  std::vector<float> rowTimes;

  float t(int j) const {
    if (!rowTimes.empty() && j >= 1 && j <= static_cast<int>(rowTimes.size()))
      return rowTimes[static_cast<size_t>(j - 1)];
    return TMIN + static_cast<float>(j - 1) * DT;
  }
};

/// Derives the axis from the store, reports it and adds the zero flows of
/// -s0 / -e0. Ends the run when no increment can be derived.
void timebase(Run& run);

/// Places every series on the axis (JS, JE).
void placeSeries(Run& run);

}  // namespace quorvet
