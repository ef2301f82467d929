// .ts1 tables: a comment header, the counts, three index rows and one row
// per step of the common time axis. Cells after the time are 12 characters
// wide after their comma, so that the columns line up under the index rows.
#pragma once

#include <string>
#include <string_view>

#include "store/series_store.h"
#include "store/time_axis.h"
#include "support/console.h"
#include "support/name_cell.h"
#include "support/output_file.h"

namespace quorvet {

/// What the comment header of a .ts1 table says.
struct Ts1Header {
  std::string inputName;   // the input file as matched
  std::string invocation;  // how the program was called
  bool zeroAtStart = false;
  bool zeroAtEnd = false;
};

/// Writes every series of `store` on `axis` to `main`; `local`, when given
/// (WBNM), receives the local flows.
void writeTs1(const SeriesStore& store, const TimeAxis& axis, const Ts1Header& header,
              Console& console, OutputFile& main, OutputFile* local);

/// One WARNING for each of series first..last whose name a header cell
/// quoted so cannot hold as it is; `table` names the form (".ts1").
void warnOfNameCells(const SeriesStore& store, int first, int last, CellQuoting quoting,
                     std::string_view table, Console& console);

/// Rows 1..rowCount of series first..last: the time (minutes as F12.2, or
/// hours as F12.4), then each series' value as F12.3 on the rows where it
/// is placed, else 12 blanks. `local` writes the WBNM local flows.
void writeTableRows(const SeriesStore& store, const TimeAxis& axis, OutputFile& out, int first,
                    int last, bool local, bool hours);

}  // namespace quorvet
