// RORB .out files: the hydrograph summary tables.
//
//   ... Hydrograph summary ...      anywhere in the file
//   ... Hyd001 ...                  (or Hyd0001) the first table's heading
//   heading                         12 characters, then one name per 10
//   step time q1 q2 ...             free form, one line per time step (hours)
//   (blank or text line)            ends the table
//
// Markers are found without regard to case. The line that ends a table is
// never a heading itself; the next heading is looked for after it. The
// printed times are too coarse to use: row j stands at j steps of the step
// the user gives.
#pragma once

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

/// Reads every table; `step` is the time step in minutes.
void readRorb(LineReader& in, const ReaderContext& context, float step);

}  // namespace quorvet
