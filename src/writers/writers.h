// The output writers. Each writes the store of `run` (after the time base)
// to output files the driver opened; the driver closes them.
#pragma once

namespace quorvet {

struct Run;
class OutputFile;

/// The build label written in the .ts1 header and the banner.
inline constexpr const char* kBuildLabel = "Build 2019-02-AA";

/// .ts1: header, index rows and one row per increment. `second` (WBNM only)
/// receives the local hydrographs.
void writeTs1(Run& run, OutputFile& main, OutputFile* second);
/// Data rows j = 1..NT of series first..last: the time (minutes as F12.2,
/// or hours as F12.4), then each series' value as F12.3 where it is placed
/// on the axis, else 12 blanks. `local` writes the WBNM local flows.
void writeTableRows(const Run& run, OutputFile& out, int first, int last, bool local, bool hours);
/// .csv: column blocks of at most -col series, times in minutes or hours.
void writeCsv(Run& run, OutputFile& main, OutputFile* second);
/// .ts2: a time and a value column per series.
void writeTs2(Run& run, OutputFile& out);
/// The writer of the run's output form; `second` as for writeTs1.
void writeOutput(Run& run, OutputFile& main, OutputFile* second);

}  // namespace quorvet
