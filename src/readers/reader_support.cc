/*
 * Classifies lines for the text readers and ends the run with limit or read-failure messages
 * through Run.
 */
#include "readers/reader_support.h"

#include "driver/run.h"
#include "support/line_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

bool blankLine(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t') return false;
  return true;
}

bool numberLineWithoutTabs(std::string_view line) {
  for (char c : line) {
    if (c == ' ' || c == '\t') continue;
    // Only the first non-blank character decides: "  -5 x" gives true, "\tabc" gives false.
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
  }
  // An empty or all-blank line counts as a number line.
  return true;
}

void tooManySeries(Run& run, int line) {
  run.fatal("ERROR - Too many time-series in " + run.inputName + " at line " + ainteger(line) +
            ": at most " + ainteger(kMaxSeries) + " are allowed.");
}

void tooManyValues(Run& run, int line, std::string_view series) {
  run.fatal("ERROR - Too many values in time-series \"" + std::string(series) + "\" of " +
            run.inputName + " at line " + ainteger(line) + ": at most " + ainteger(kMaxValues) +
            " are allowed.");
}

void badLine(Run& run, const LineReader& in) {
  // LINENO is set first, so readFailure names the reader's line rather than a count that ran
  // ahead.
  run.LINENO = in.lineNumber();
  run.readFailure();
}

}  // namespace quorvet
