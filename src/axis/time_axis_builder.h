// Builds the common time axis of a conversion from the series in the store,
// adds the zero flows asked for, and places every series on the axis.
#pragma once

#include <string>

#include "store/series_store.h"
#include "store/time_axis.h"
#include "support/console.h"

namespace quorvet {

struct AxisOptions {
  /// The series share one time column (XP, URBS): rows may be uneven, and
  /// then each row keeps its own time.
  bool sharedTimeColumn = false;
  /// Every series covers the whole axis (RORB, URBS): no search for its rows.
  bool seriesSpanAxis = false;
  /// The hour times of .ts2 count values, not hours (row blocks).
  bool hourTimesCountValues = false;
  /// WBNM: the local flows get the zero flows too.
  bool localFlows = false;
  bool zeroAtStart = false;  // -s0
  bool zeroAtEnd = false;    // -e0
};

/// Derives the axis from the store (in the store's rowStep when the reader
/// set one: as many rows as the first series has values), reports it on the console and adds the
/// zero flows to every series. `fileName` names the input in messages.
/// Throws ConversionError when no axis can be built.
TimeAxis buildTimeAxis(SeriesStore& store, const AxisOptions& options, Console& console,
                       const std::string& fileName);

/// Sets the first and last row of every series on `axis`.
void placeSeries(SeriesStore& store, const TimeAxis& axis, const AxisOptions& options);

}  // namespace quorvet
