// The common time axis of a conversion: the rows of the output table.
//
// Row j (from 1) lies at start + (j - 1) * step minutes, in single
// precision. When the series share one time column whose rows are not
// evenly spaced, each row keeps its own time instead (ownRowTimes).
#pragma once

#include <cstddef>
#include <vector>

namespace quorvet {

struct TimeAxis {
  float start = 0;  // minutes
  float end = 0;    // minutes
  float step = 0;   // minutes
  int rowCount = 0;
  /// Own time of each row when the rows are unevenly spaced; empty otherwise.
  std::vector<float> ownRowTimes;

  float time(int j) const {
    if (!ownRowTimes.empty() && j >= 1 && j <= static_cast<int>(ownRowTimes.size()))
      return ownRowTimes[static_cast<size_t>(j - 1)];
    return start + static_cast<float>(j - 1) * step;
  }
};

}  // namespace quorvet
