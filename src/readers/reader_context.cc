#include "readers/reader_context.h"

#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/number_format.h"
#include "support/number_text.h"

namespace quorvet {

void recordPeaks(const ReaderContext& context, int n, std::string_view kind) {
  if (!recordSeriesPeak(context.locations, context.store.at(n), context.peaks))
    throw ConversionError(limitMessage(kind, "maximum/minimum records allowed."));
}

std::string limitMessage(std::string_view kind, std::string_view what) {
  return "ERROR - Exceeded maximum number of 10000 " + std::string(kind) + " " + std::string(what);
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
  if (numbersBesideStars(text) >= 0) failAtStars(context, line);
  failAtLine(line);
}

void tooManySeries(const ReaderContext& context, int line) {
  throw ConversionError("ERROR - Too many time-series in " + context.fileName + " at line " +
                        intText(line) + ": at most " + intText(kMaxSeries) + " are allowed.");
}

void tooManyValues(const ReaderContext& context, int line, std::string_view series) {
  throw ConversionError("ERROR - Too many values in time-series \"" + std::string(series) +
                        "\" of " + context.fileName + " at line " + intText(line) + ": at most " +
                        intText(kMaxValues) + " are allowed.");
}

}  // namespace quorvet
