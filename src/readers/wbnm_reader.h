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
#pragma once

#include <string>
#include <vector>

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

/// Reads storm `storm` (1 for a file of one storm) from where `in` stands,
/// and stops before the next storm's marker.
void readWbnm(LineReader& in, const ReaderContext& context, int storm);

/// The names of the storms of a file of several storms, from the storm list
/// and the title of every storm, reading `in` from its start. Writes what it
/// finds to the console.
std::vector<std::string> readWbnmStormNames(LineReader& in, Console& console,
                                            const std::string& fileName);

}  // namespace quorvet
