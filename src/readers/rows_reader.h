// Blocks of numbers without times.
//
//   [name line]       any text; names the block
//   1.5 2.0 3.1       one or more lines of numbers, free form
//   ...
//
// A block ends at a blank line or at a line that is not all numbers; a text
// line there names the next block. Without a name line the first line of
// the block names it. The value number serves as the time. A line of
// numbers and stars, or of stars alone, is an error: a value too wide for
// its field was printed so, and the block would come out short.
#pragma once

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

void readRows(LineReader& in, const ReaderContext& context);

}  // namespace quorvet
