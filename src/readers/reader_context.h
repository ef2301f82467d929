// What every reader is given, and the failures that readers share.
//
// A reader appends the series of one event to the store (empty when it
// starts), enters their peaks in the location table, and writes progress
// lines to the console. It throws ConversionError, naming the file and the
// line, when the input cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/locations.h"
#include "store/series_store.h"
#include "support/console.h"
#include "support/name_selection.h"

namespace quorvet {

struct ReaderContext {
  SeriesStore& store;
  LocationTable& locations;
  PeakColumn peaks;
  Console& console;
  std::string fileName;  // the input as matched, for messages
  /// Each value's time in hours is kept for the .ts2 form; other forms take
  /// their times from the axis, and a copy per series would cost memory.
  bool keepHourTimes = false;
  /// -select: the names to read; null reads every series.
  const NameSelection* selection = nullptr;

  /// True when the series named `name` is to be read, kept and written.
  /// One that is not is counted in the store, and its values are skipped
  /// as cheaply as the format allows.
  bool wants(std::string_view name) const {
    if (selects(name)) return true;
    ++store.seriesLeftOut;
    return false;
  }
  /// True when the selection takes `name`, counting nothing: for a peak a
  /// file states, and for a thread reading ahead.
  bool selects(std::string_view name) const { return !selection || selection->matches(name); }
};

/// Enters series n's peak in the location table.
void recordPeaks(const ReaderContext& context, int n);

/// The failure for a line that cannot be read: "ERROR - Reading input file
/// at line" and the number. For a line missing at the end of the file the
/// number is one past the last line.
[[noreturn]] void failAtLine(int line);

/// The failure for a line of a table where a value is printed as stars (too
/// wide for the model's field): the series would come out short.
[[noreturn]] void failAtStars(const ReaderContext& context, int line);

/// The failure for line `line` of a table, whose text is `text`: failAtStars
/// when a value there is printed as stars, else failAtLine.
[[noreturn]] void failAtRow(const ReaderContext& context, int line, std::string_view text);

/// Refuses a header at line `line` whose counts (`counts`, as "2 locations
/// of 2000000000 values") need at least `bytesNeeded` bytes when only
/// `bytesLeft` follow it, before anything is allocated from them. The last
/// line may lack its line end, so one byte more is allowed.
void refuseCountsBeyondFile(const ReaderContext& context, int line, std::string_view counts,
                            uint64_t bytesNeeded, size_t bytesLeft);

}  // namespace quorvet
