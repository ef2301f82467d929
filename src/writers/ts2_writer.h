// .ts2 tables: a time and a value column per series, so that series of
// different times and lengths share one file. A series shorter than the
// longest leaves its pair of cells blank in the later rows.
#pragma once

#include "store/series_store.h"
#include "support/console.h"
#include "support/output_file.h"

namespace quorvet {

void writeTs2(const SeriesStore& store, Console& console, OutputFile& out);

}  // namespace quorvet
