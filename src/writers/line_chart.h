// Line charts of hydrographs for the report: each series thinned to the
// points that keep its outline and peak, drawn over time with a legend.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvet {

/// One hydrograph as drawn: at most the points it was thinned to.
struct PlotSeries {
  std::string name;
  // The highest finite value of the whole series, and its time; NaN when none.
  double peak = std::numeric_limits<double>::quiet_NaN();
  double peakTime = std::numeric_limits<double>::quiet_NaN();
  std::vector<float> times, values;  // a NaN value is a gap in the line
};

/// Thins the series whose value i lies at times[firstRow + i] to at most
/// `limit` points: each of limit/2 runs of rows keeps its lowest and highest
/// value in row order (limit/3 runs and a gap marker where values are
/// missing), so the outline and the peak are drawn as they are.
PlotSeries thinSeries(std::string_view name, std::span<const float> times, size_t firstRow,
                      std::span<const float> values, size_t limit);

/// A chart of a table's series: times in `timeUnit`, drawn in hours when
/// they span more than a day, and cut to where some flow is above 1% of
/// its series' peak (with a note of what the table holds besides).
struct LineChart {
  std::string timeUnit;    // "min", "hr"
  std::string valueLabel;  // title of the value axis, with the flow unit where known
  std::vector<PlotSeries> series;
};

/// A line chart of the series with axes, ticks, a legend and each series'
/// peak marked.
void appendLineChart(std::string& out, const LineChart& chart);

}  // namespace quorvet
