// .csv tables: a header row naming the series, then one row per step of the
// time axis, in blocks of at most `columnLimit` series one after the other
// (an empty line between blocks in the main file). Cells are laid out as in
// the .ts1 form.
#pragma once

#include "store/series_store.h"
#include "store/time_axis.h"
#include "support/console.h"
#include "support/output_file.h"

namespace quorvet {

/// Writes every series; nothing when `columnLimit` is below 1. `local`, when
/// given (WBNM), receives the local flows. `hours`: times in hours.
void writeCsv(const SeriesStore& store, const TimeAxis& axis, int columnLimit, bool hours,
              Console& console, OutputFile& main, OutputFile* local);

}  // namespace quorvet
