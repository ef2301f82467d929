// DURNA fixed-field files: blocks of a header, the times and the values.
//
//   columns 1-2    type code QT, HT, HQ, QH or RF (either case)
//   columns 3-5    anything but the letter R
//   columns 6-10   name; a number (or nothing) is zero-filled to 5 digits
//   columns 11-15  number of values V
//   then V times (hours) and V values, eight fields of 10 characters a line
//
// A field is a number whose blanks are ignored: "  25" is 25.0, an empty
// field is 0. Lines between blocks that are not headers are skipped.
#pragma once

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

void readDurna(LineReader& in, const ReaderContext& context);

}  // namespace quorvet
