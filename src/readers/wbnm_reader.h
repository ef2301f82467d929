// WBNM _Meta.out files: per storm, hydrograph blocks and a peak summary.
//
//   #####START_STORM_BLOCK          the storm list: the storm count on the
//                                   next line
//   #####START_STORM#<n>            start of storm n; the next line is its
//                                   title, whose text between "ARI" and
//                                   "Mins" names the storm
//   #####START_HYDROGRAPHS_<name>   a block; one line skipped, then data lines
//                                   of >= 9 numbers: time, 4 ignored, two
//                                   parts of the local flow, 1 ignored, total
//   #####START_PEAK_SUMMARY         six lines skipped, then lines of a name in
//                                   columns 1-12 and >= 8 numbers, the 8th
//                                   being the peak
//
// Only lines that begin with "#" are examined for markers; any other "#"
// line ends a block. Markers are found without regard to case.
//
// WBNM 2017 writes a run tag after "::" on its markers, and one storm may
// hold several runs (a duration spectrum: one run per duration):
//
//   #####START_HYDROGRAPHS_SUB1        ::1-100-5-1(DES87)
//   ##### WBNM - START_PEAK_SUMMARY ##### ::1-100-5-1(DES87)
//
// The tag is <storm>-<ARI>-<duration in minutes>-<pattern>(<method>;
// recorded storms give "1-Historic-Historic-Historic(REC". The series name
// is the text before "::" without its trailing blanks. A "#" line holding
// START_PEAK_SUMMARY starts a peak summary, with or without "WBNM - ".
//
// When the storm read holds several runs, every series name carries its run
// as "<name>@<run>": the fields of the tag that differ between the storm's
// runs, the duration as "<d>min", the pattern as "p<n>", the ARI as "<n>y"
// (SUB1@5min, SUB1@60min_p3); the whole tag when the fields cannot tell the
// runs apart. The peaks keep the plain location names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

/// One event of a file: a whole storm, or one run of a storm whose markers
/// carry run tags.
struct WbnmEvent {
  int storm = 1;
  std::string runTag;       // empty: every block of the storm
  bool startsStorm = true;  // false: the storm's previous run was read just before
  std::string name;         // names the event's output files
  /// The name is a duration in minutes: output names add "min" after it.
  bool nameIsDuration = true;
};

/// Reads `event` from where `in` stands, and stops before the next storm's
/// marker, or before the next run's first marker. Warns when the file ends
/// inside a hydrograph block, or after the storm's hydrographs but before
/// its peak summary.
void readWbnm(LineReader& in, const ReaderContext& context, const WbnmEvent& event);

/// The events of a file read one event per storm or run (-mw), reading `in`
/// from its start: the storm list and each storm's title and run tags.
/// Untagged storms are named by the text between "ARI" and "Mins" of their
/// titles; runs by their duration ("5"), "<d>min_p<pattern>" where durations
/// repeat, "storm<n>_run<k>" where that does not tell them apart; a storm
/// with neither is "storm<n>". Writes what it finds to the console.
std::vector<WbnmEvent> readWbnmEvents(LineReader& in, Console& console,
                                      const std::string& fileName);

/// True when the first bytes of a file look like a WBNM metafile: a line
/// that begins with "#####START_".
bool beginsLikeWbnm(std::string_view firstBytes);

}  // namespace quorvet
