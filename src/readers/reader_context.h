// What every reader is given, and the failures that readers share.
//
// A reader appends the series of one event to the store (empty when it
// starts), enters their peaks in the location table, and writes progress
// lines to the console. It throws ConversionError, naming the file and the
// line, when the input cannot be read.
#pragma once

#include <string>
#include <string_view>

#include "store/locations.h"
#include "store/series_store.h"
#include "support/console.h"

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
};

/// Enters series n's peak in the location table; `kind` names the reader in
/// the message when the table is full ("RAFTS", "RORB", ...).
void recordPeaks(const ReaderContext& context, int n, std::string_view kind);

/// "ERROR - Exceeded maximum number of 10000 <kind> <what>", the limit
/// messages of the readers.
std::string limitMessage(std::string_view kind, std::string_view what);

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

/// Refusals of input beyond the store's limits, naming the file and the line.
[[noreturn]] void tooManySeries(const ReaderContext& context, int line);
[[noreturn]] void tooManyValues(const ReaderContext& context, int line, std::string_view series);

}  // namespace quorvet
