// RORB .out files: the hydrograph summary tables.
//
//   ... Hydrograph summary ...      anywhere in the file
//   ... Hyd001 ...                  (or Hyd0001) the first table's heading
//   heading                         12 characters, then one name per 10
//   step time q1 q2 ...             free form, one line per time step (hours)
//   (blank or text line)            ends the table; a line of numbers and
//                                   stars (values too wide for their
//                                   fields) is an error
//
// Markers are found without regard to case. The line that ends a table is
// never a heading itself; the next heading is looked for after it.
//
// A row stands at its step number times the time step: RORB 6.4x tables
// count from step 1, RORB 6.5x tables from step 0 (time 0.00). Step numbers
// must count up by one. The printed times (hours, usually two decimals) are
// too coarse to give a step such as 5 minutes (0.08, 0.17, ...), so the
// step is the one the user gives; without one it is taken from the printed
// times when every row's time is exactly its step number times a whole
// number of minutes (0.50, 1.00, 3.00 h steps).
#pragma once

#include <string_view>

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

/// Reads every table. `givenStep` is the time step in minutes, or 0 or less
/// to take it from the printed times. Stores the step in the store's rowStep.
void readRorb(LineReader& in, const ReaderContext& context, float givenStep);

/// True when the first bytes of a file look like RORB output with
/// hydrographs: a "Hydrograph summary" or the RORBWin title, and not a batch
/// run summary.
bool beginsLikeRorbOutput(std::string_view firstBytes);

/// True when they look like a RORB batch run summary, which holds peaks but
/// no hydrographs.
bool beginsLikeRorbBatchSummary(std::string_view firstBytes);

}  // namespace quorvet
