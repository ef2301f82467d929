// One event of one input file, from the input to the tables: the path that
// the run loop and the fuzz targets share.
#pragma once

#include "axis/time_axis_builder.h"
#include "driver/input_kinds.h"
#include "driver/run.h"

namespace quorvet {

/// Reads event `event` (from 1) of run.inputName into the store with the
/// reader of the run's input kind.
void readEvent(Run& run, const EventInput& input, int event);

/// The time axis options of the run's input kind and switches.
AxisOptions axisOptions(const Options& options);

/// Writes the tables of the run's output form from the store on `axis`.
void writeTables(Run& run, const TimeAxis& axis, OutputFile& main, OutputFile* local);

/// -ensemble, -report: records the highest value of each series in the
/// store, as file run.groupPeaks.files.back()'s peak at its location. A
/// value that is not a number never wins; a series of no other values gives
/// a peak that is NaN.
void recordFilePeaks(Run& run);

/// -report: gives the report the table just written, its times in the
/// table's units.
void addReportChart(Run& run, const TimeAxis& axis, const std::string& tableName);

/// True when the event in the store gave at least one value. An event that
/// found nothing writes nothing, so that the outputs of an earlier run of
/// those names stay as they were (a wrong switch is the usual cause).
bool foundValues(const SeriesStore& store);

/// Converts event `event` (from 1; 1 for a file of one event) of the file
/// run.inputName: reads it into the store, builds the time axis and writes
/// the tables to `main` and, for WBNM, `local`.
void convertEvent(Run& run, const EventInput& input, int event, OutputFile& main,
                  OutputFile* local);

}  // namespace quorvet
