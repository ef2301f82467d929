/*
 * Supplies the failures that readers share and the entry of peaks. Each failure throws
 * ConversionError. failAtRow picks the stars message when the row shows stars and the plain line
 * message otherwise. refuseCountsBeyondFile throws only when a header's counts need more bytes
 * than remain.
 */
#include "readers/reader_context.h"

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_format.h"
#include "support/number_text.h"

namespace quorvet {

void recordPeaks(const ReaderContext& context, int n) {
  recordSeriesPeak(context.locations, context.store.at(n), context.peaks);
}

void failAtLine(int line) {
  throw ConversionError("ERROR - Reading input file at line" + formatInt(line, 12),
                        ConversionError::Start::OnCurrentLine);
}

void failAtStars(const ReaderContext& context, int line) {
  throw ConversionError("ERROR - A value at line " + intText(line) + " of " + context.fileName +
                        " is printed as stars (too wide for the model's field): the table "
                        "cannot be read whole.");
}

void failAtRow(const ReaderContext& context, int line, std::string_view text) {
  // failAtStars throws, so failAtLine is reached only for rows without stars.
  if (numbersBesideStars(text) >= 0) failAtStars(context, line);
  failAtLine(line);
}

void refuseCountsBeyondFile(const ReaderContext& context, int line, std::string_view counts,
                            uint64_t bytesNeeded, size_t bytesLeft) {
  // The widening to 64 bits keeps the +1 from wrapping. With 100 bytes left, 101 bytes needed
  // passes and 102 throws.
  if (bytesNeeded <= uint64_t{bytesLeft} + 1) return;
  throw ConversionError("ERROR - The header at line " + intText(line) + " of " + context.fileName +
                        " gives " + std::string(counts) +
                        ": more than the rest of the file holds.");
}

}  // namespace quorvet
