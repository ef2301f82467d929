// URBS .q files: one column per location, one row per time step.
//
//   DATA PARAMETERS : ... Locations = N ... Values = V ...
//   ------------                   (a rule of at least 12 dashes)
//   names line                     N fields of 9 characters
//   [types line]                   "Calc" or "Recd" per column
//   any lines that are not data
//   V rows                         time (hours) and N values, free form; a row
//                                  may run on over several lines
//
// With dated rows (-date) each row begins with a 25-character date-time text
// such as "Mon Jan 02 2006 15:04" and its values follow from character 26
// on; the names then stand after 25 characters too. Row times become
// minutes after the first row.
//
// A value that cannot be read is reported at the line of the file where it
// stands, also inside a row that runs over several lines.
#pragma once

#include <string_view>

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

void readUrbs(LineReader& in, const ReaderContext& context, bool datedRows);

/// True when the first bytes of a file look like URBS output: they hold
/// "DATA PARAMETERS".
bool beginsLikeUrbs(std::string_view firstBytes);

/// True when they look like URBS output whose rows begin with a date and
/// time ("Tue Feb 29 2000 23:30"), which only -date reads.
bool beginsLikeDatedUrbs(std::string_view firstBytes);

}  // namespace quorvet
