#include "axis/time_axis_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/conversion_error.h"
#include "support/number_format.h"
#include "support/number_text.h"

namespace quorvet {

namespace {

void report(Console& console, const TimeAxis& axis) {
  console.newline();
  console.line("Minimum time:" + formatFixed(axis.start, 12, 2));
  console.line("Maximum time:" + formatFixed(axis.end, 12, 2));
  console.line("Time increment:" + formatFixed(axis.step, 10, 4));
  console.line("Max increments:" + formatInt(axis.rowCount, 6));
}

// One step of the axis in the unit of the hour times.
float hourTimeStep(const TimeAxis& axis, const AxisOptions& options) {
  return options.hourTimesCountValues ? axis.step : axis.step / 60.0f;
}

void addZeroAtStart(SeriesStore& store, TimeAxis& axis, const AxisOptions& options) {
  const float hourStep = hourTimeStep(axis, options);
  axis.start -= axis.step;
  for (int n = 1; n <= store.seriesCount(); ++n) {
    Series& s = store.at(n);
    if (static_cast<int>(s.values.size()) < s.valueCount)
      s.values.resize(static_cast<size_t>(s.valueCount), 0.0f);
    s.values.insert(s.values.begin(), 0.0f);
    if (options.localFlows) {
      if (static_cast<int>(s.localValues.size()) < s.valueCount)
        s.localValues.resize(static_cast<size_t>(s.valueCount), 0.0f);
      s.localValues.insert(s.localValues.begin(), 0.0f);
    }
    if (!s.hourTimes.empty())
      s.hourTimes.insert(s.hourTimes.begin(), s.hourTimes.front() - hourStep);
    s.valueCount += 1;
    s.firstTime -= axis.step;
  }
  axis.rowCount += 1;
  if (!axis.ownRowTimes.empty())
    axis.ownRowTimes.insert(axis.ownRowTimes.begin(), axis.ownRowTimes.front() - axis.step);
}

void addZeroAtEnd(SeriesStore& store, TimeAxis& axis, const AxisOptions& options) {
  const float hourStep = hourTimeStep(axis, options);
  axis.end += axis.step;
  for (int n = 1; n <= store.seriesCount(); ++n) {
    Series& s = store.at(n);
    s.valueCount += 1;
    s.lastTime += axis.step;
    s.values.resize(static_cast<size_t>(s.valueCount), 0.0f);
    s.values.back() = 0.0f;
    if (options.localFlows) {
      s.localValues.resize(static_cast<size_t>(s.valueCount), 0.0f);
      s.localValues.back() = 0.0f;
    }
    if (!s.hourTimes.empty()) s.hourTimes.push_back(s.hourTimes.back() + hourStep);
  }
  axis.rowCount += 1;
  if (!axis.ownRowTimes.empty()) axis.ownRowTimes.push_back(axis.ownRowTimes.back() + axis.step);
}

// Whether a record's time lies on the regular axis. Float rounding grows
// with the size of the times (a day is 1440 minutes; ten thousand of them
// are beyond the float's whole minutes), so the tolerance grows with them.
bool onAxis(float recordTime, float axisTime) {
  const float size = std::max(std::fabs(recordTime), std::fabs(axisTime));
  const float tolerance = std::max(0.005f, size * 1.0e-6f);
  return std::fabs(recordTime - axisTime) <= tolerance;
}

// Series that share one time column (XP, URBS) may change their time step
// part way (60 s while it rains, 600 s when dry), or even step back. When
// every record lies on the regular axis the rows are written there;
// otherwise every record is a row of its own, in file order, with its own
// time, so that no record is lost and no row is made up.
void useOwnRowTimesWhenUneven(const SeriesStore& store, TimeAxis& axis, Console& console,
                              const std::string& fileName) {
  axis.ownRowTimes.clear();
  const FlowColumn& times = store.sharedTimes;
  if (axis.rowCount < 1 || times.empty()) return;
  bool uneven = times.size() > static_cast<size_t>(axis.rowCount);
  for (size_t i = 0; i < times.size() && !uneven; ++i)
    uneven = !onAxis(times[i], axis.time(static_cast<int>(i) + 1));
  if (!uneven) return;
  axis.ownRowTimes.assign(times.begin(), times.end());
  axis.rowCount = static_cast<int>(times.size());
  console.line("WARNING - The time steps of " + fileName +
               " are uneven; each row is written with its own time.");
}

// Series that share a step fill every row of their axis between them, or
// nearly. Times that would leave almost every row empty are a fault of the
// file (a time with stray digits), and such a table would take minutes to
// write for a few bytes of input.
constexpr long long kMostRowsPerValue = 10;

void refuseMostlyEmptyAxis(const SeriesStore& store, const TimeAxis& axis,
                           const std::string& fileName) {
  long long values = 0;
  for (int n = 1; n <= store.seriesCount(); ++n) values += std::max(store.at(n).valueCount, 0);
  if (axis.rowCount <= kMostRowsPerValue * values) return;
  // The first series sets the step and fills its own rows: name the one
  // whose times lie farthest outside it.
  const Series& first = store.at(1);
  const Series* farthest = &first;
  float distance = 0;
  for (int n = 2; n <= store.seriesCount(); ++n) {
    const Series& s = store.at(n);
    const float outside = std::max(s.lastTime - first.lastTime, first.firstTime - s.firstTime);
    if (s.valueCount > 0 && outside > distance) {
      distance = outside;
      farthest = &s;
    }
  }
  throw ConversionError("ERROR - The times of \"" + farthest->name + "\" in " + fileName + " (" +
                        realText(farthest->firstTime) + " to " + realText(farthest->lastTime) +
                        " minutes) lie far outside those of the other hydrographs: the table "
                        "would need " +
                        intText(axis.rowCount) + " rows in steps of " + realText(axis.step) +
                        " minutes for " + intText(values) + " values.");
}

// The axis from the times of the series: from the earliest first time to
// the latest last time, in the step of the first series.
void deriveFromSeries(const SeriesStore& store, TimeAxis& axis, const std::string& fileName) {
  axis.start = store.at(1).firstTime;
  axis.end = store.at(1).lastTime;
  for (int n = 2; n <= store.seriesCount(); ++n) {
    const Series& s = store.at(n);
    if (s.valueCount <= 0) continue;  // a block without values has no times
    if (s.firstTime < axis.start) axis.start = s.firstTime;
    if (s.lastTime > axis.end) axis.end = s.lastTime;
  }
  const Series& first = store.at(1);
  if (first.valueCount < 2)
    throw ConversionError(
        "ERROR - Cannot determine time increment as first time series has less than two values",
        ConversionError::Start::OnCurrentLine);
  axis.step = (first.lastTime - first.firstTime) / static_cast<float>(first.valueCount - 1);
  if (!(axis.step > 0) || !std::isfinite(axis.step))
    throw ConversionError("ERROR - Cannot determine time increment of " + fileName +
                          ": the first time series \"" + first.name +
                          "\" has equal or decreasing times.");
  const float span = axis.end - axis.start;
  // Times this far apart cannot be counted in steps of the axis.
  if (!(std::fabs(std::round(static_cast<double>(span))) < 2.0e9))
    throw ConversionError("ERROR - The times of " + fileName +
                          " span too many minutes to build a time axis.");
  const double steps =
      std::isfinite(span) ? std::round(static_cast<double>(span)) / axis.step : 1e30;
  // Rows are counted in int: the only bound on the axis.
  constexpr int kMostRows = std::numeric_limits<int>::max() - 2;
  auto tooManyRows = [&] {
    return ConversionError("ERROR - The time axis of " + fileName + " would need more than " +
                           intText(kMostRows) + " increments (from " + realText(axis.start) +
                           " to " + realText(axis.end) + " minutes in steps of " +
                           realText(axis.step) + ").");
  };
  if (!(steps < kMostRows)) throw tooManyRows();
  // Halves away from zero; in double, as a span of few but huge steps can
  // be beyond an int.
  const double rounded = std::round(static_cast<double>(span));
  axis.rowCount = static_cast<int>(static_cast<float>(rounded) / axis.step + 1.0f);
  // The span rounded to whole minutes, and the count truncated, fall a row
  // short when the step is not a whole number of minutes (3.75, or 10
  // printed as 0.1667 hours): add rows until the last one reaches the
  // latest time, within half a step.
  const float reach = axis.end - axis.step / 2.0f;
  while (!(axis.time(axis.rowCount) > reach)) {
    if (axis.rowCount >= kMostRows) throw tooManyRows();
    ++axis.rowCount;
  }
  refuseMostlyEmptyAxis(store, axis, fileName);
}

}  // namespace

TimeAxis buildTimeAxis(SeriesStore& store, const AxisOptions& options, Console& console,
                       const std::string& fileName) {
  TimeAxis axis;
  if (store.seriesCount() == 0) {
    // Nothing to place: the writers write the header and no rows.
    report(console, axis);
    return axis;
  }

  if (store.rowStep > 0) {
    const Series& first = store.at(1);
    axis.start = first.firstTime;
    axis.end = first.lastTime;
    axis.step = store.rowStep;
    axis.rowCount = first.valueCount;
  } else {
    deriveFromSeries(store, axis, fileName);
  }
  report(console, axis);
  if (options.sharedTimeColumn) useOwnRowTimesWhenUneven(store, axis, console, fileName);

  if (options.zeroAtStart) addZeroAtStart(store, axis, options);
  if (options.zeroAtEnd) addZeroAtEnd(store, axis, options);
  return axis;
}

void placeSeries(SeriesStore& store, const TimeAxis& axis, const AxisOptions& options) {
  const float half = axis.step / 2.0f;
  // Series nearly always share their first and last times: the search along
  // the axis is made once for each distinct pair.
  bool known = false;
  float knownFrom = 0, knownTo = 0;
  int knownFirst = 0, knownLast = 0;
  for (int n = 1; n <= store.seriesCount(); ++n) {
    Series& s = store.at(n);
    if (options.seriesSpanAxis) {
      s.firstRow = 1;
      s.lastRow = axis.rowCount;
      continue;
    }
    if (!axis.ownRowTimes.empty()) {
      // Rows of their own times: row j is record j of every series.
      s.firstRow = s.valueCount > 0 ? 1 : 0;
      s.lastRow = std::min(s.valueCount, axis.rowCount);
      continue;
    }
    int first = 0, last = 0;
    const float from = s.firstTime - half;
    const float to = s.lastTime + half;
    if (known && from == knownFrom && to == knownTo) {
      first = knownFirst;
      last = knownLast;
    } else {
      for (int j = 1; j <= axis.rowCount; ++j)
        if (axis.time(j) > from) {
          first = j;
          break;
        }
      for (int j = 1; j <= axis.rowCount && axis.time(j) < to; ++j) last = j;
      known = true;
      knownFrom = from;
      knownTo = to;
      knownFirst = first;
      knownLast = last;
    }
    // A series wholly outside the axis, or without values, gets no rows.
    if (first == 0 || last < first || s.valueCount <= 0) first = last = 0;
    s.firstRow = first;
    s.lastRow = last;
  }
}

}  // namespace quorvet
