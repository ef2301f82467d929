/*
 * Carries one event of one input from the reader to the written tables, and optionally into the
 * report. convertEvent calls the steps in a fixed order: readEvent fills run.store through the
 * input kind's reader, then recordFilePeaks takes the peaks before the axis adds any zero flows.
 * After that buildTimeAxis and placeSeries lay the series on one time axis, writeTables writes the
 * chosen output form, and addReportChart hands the report spans of the store's values. The steps
 * share their state through Run: the store, locations, group peaks, console and report.
 */
#include "driver/conversion.h"

#include <algorithm>
#include <span>

#include "writers/csv_writer.h"
#include "writers/ts1_writer.h"
#include "writers/ts2_writer.h"

namespace quorvet {

void readEvent(Run& run, const EventInput& input, int event) {
  const Options& options = run.options;
  // The peak column is keyed by the event number when options.multiEvent is set and by run.group
  // otherwise, together with the count of file names so far.
  const PeakColumn peaks{options.multiEvent, options.multiEvent ? event : run.group,
                         static_cast<int>(run.fileNames.size())};
  const ReaderContext context{run.store,   run.locations, peaks,
                              run.console, run.inputName, options.output == OutputForm::Ts2};
  // Dispatches through the read function held in the input kind's table row.
  inputKind(options.input).read(run, context, input, event);
}

AxisOptions axisOptions(const Options& options) {
  AxisOptions axis = inputKind(options.input).axis;
  // The kind's fixed axis options come first, so the -s0 and -e0 switches always override whatever
  // the table row sets for the zero flags.
  axis.zeroAtStart = options.zeroStart;
  axis.zeroAtEnd = options.zeroEnd;
  return axis;
}

void writeTables(Run& run, const TimeAxis& axis, OutputFile& main, OutputFile* local) {
  const Options& options = run.options;
  switch (options.output) {
    case OutputForm::Ts1:
      writeTs1(run.store, axis,
               Ts1Header{run.inputName, options.invocation, options.zeroStart, options.zeroEnd},
               run.console, main, local);
      break;
    case OutputForm::Csv:
      // A limit below 1 means none was set, so it becomes the series count (0 with 12 series gives
      // 12); because it is written back to run, later events keep that first count.
      if (run.csvColumnLimit < 1) run.csvColumnLimit = run.store.seriesCount();
      writeCsv(run.store, axis, run.csvColumnLimit, options.hours, run.console, main, local);
      break;
    case OutputForm::Ts2:
      // The .ts2 form uses neither the axis nor a local file.
      writeTs2(run.store, run.console, main);
      break;
  }
}

void recordFilePeaks(Run& run) {
  // The current file is the last one in groupPeaks.files, so the caller must append it before this
  // runs.
  const int file = static_cast<int>(run.groupPeaks.files.size()) - 1;
  for (int n = 1; n <= run.store.seriesCount(); ++n) {
    const Series& s = run.store.at(n);
    // Takes the smaller of the two counts, so values are never read past the vector's end.
    const int count = std::min<int>(s.valueCount, static_cast<int>(s.values.size()));
    // Ahead of its turn a file cannot know the run's locations yet.
    const int k = run.ahead ? 1 : run.locations.find(s.name);
    // A series that is no location has no place in the group summary either.
    if (k == 0 || count <= 0) continue;
    double peak = kNoValue;
    for (int j = 0; j < count; ++j) {
      const float v = s.values[static_cast<size_t>(j)];
      // v == v is false only for NaN, so NaN values never count; starting from a NaN peak, values
      // NaN, 3, 7, 5 give 7.
      if (v == v && (peak != peak || v > peak)) peak = v;
    }
    if (run.ahead)
      run.filePeaks.emplace_back(s.name, peak);
    else
      run.groupPeaks.record(static_cast<size_t>(k - 1), file, peak);
  }
}

void addReportChart(Run& run, const TimeAxis& axis, const std::string& tableName) {
  const Options& options = run.options;
  // Times are shown in hours for .ts2 always and for .csv only with -hours; the axis time in
  // minutes is divided by 60, so 90 becomes 1.5.
  const bool hours =
      options.output == OutputForm::Ts2 || (options.output == OutputForm::Csv && options.hours);
  // Clamping at 0 keeps a negative row count from turning into a huge size_t.
  std::vector<float> times(static_cast<size_t>(std::max(axis.rowCount, 0)));
  for (int j = 1; j <= axis.rowCount; ++j)
    times[static_cast<size_t>(j - 1)] = hours ? axis.time(j) / 60.0f : axis.time(j);
  ChartTable table;
  table.name = tableName;
  table.file = static_cast<int>(run.groupPeaks.files.size()) - 1;
  table.timeUnit = hours ? "hr" : "min";
  table.flowUnit = run.store.flowUnit;
  table.times = times;
  for (int n = 1; n <= run.store.seriesCount(); ++n) {
    const Series& s = run.store.at(n);
    // Skips series that were never placed on a row of the axis.
    if (s.firstRow < 1 || s.lastRow < s.firstRow) continue;
    // Rows firstRow to lastRow, capped at the stored values; firstRow 3 and lastRow 10 give 8
    // values at row offset 2. The spans view the store's own vectors rather than copies.
    const size_t count = std::min(static_cast<size_t>(s.lastRow - s.firstRow + 1), s.values.size());
    table.series.push_back({s.name, std::span<const float>(s.values.data(), count),
                            static_cast<size_t>(s.firstRow - 1)});
  }
  run.report->addTable(table);
}

bool foundValues(const SeriesStore& store) {
  for (int n = 1; n <= store.seriesCount(); ++n)
    if (store.at(n).valueCount > 0) return true;
  return false;
}

void convertEvent(Run& run, const EventInput& input, int event, OutputFile& main,
                  OutputFile* local) {
  run.console.para("Converting...");
  run.store.startEvent();
  readEvent(run, input, event);
  // Peaks as read, before the zero flows of -s0 and -e0 are added.
  if (run.options.ensemble || run.options.report) recordFilePeaks(run);
  const AxisOptions options = axisOptions(run.options);
  const TimeAxis axis = buildTimeAxis(run.store, options, run.console, run.inputName);
  placeSeries(run.store, axis, options);
  run.store.releaseUnusedMemory();
  writeTables(run, axis, main, local);
  // Only a report-enabled run gets a chart, and only for an event that gave values; the table
  // takes the main output's name.
  if (run.report && foundValues(run.store)) addReportChart(run, axis, main.name());
}

}  // namespace quorvet
