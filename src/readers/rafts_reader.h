// XP-RAFTS .loc / .tot hydrographs.
//
//   header      storm number, subcatchments, time increments N, increment
//               (minutes), in free form
//   per hydrograph:
//     name line   the name in columns 11-110
//     value lines ceil(N / 5) lines of five fixed-width fields; the width
//                 (20, 16 or 12) follows from the length of the first line
//
// A file of one storm runs its hydrographs to the end of the file. A file
// of several storms (-mr) is a sequence of such blocks, measured beforehand
// (measureRaftsStorms), and each read takes one. Value j of a hydrograph
// stands at j increments (the first not at zero).
#pragma once

#include <string>
#include <vector>

#include "readers/reader_context.h"
#include "support/line_reader.h"

namespace quorvet {

/// One storm block of a file of several storms.
struct RaftsStorm {
  int catchments = 0;
  int increments = 0;
  float increment = 0;  // minutes
  int lastLine = 0;     // the block's last line in the file
};

/// Reads one storm from where `in` stands: the next storm block of a file of
/// several storms when `storm` is given (numbered `stormNumber`), else the
/// whole file.
void readRafts(LineReader& in, const ReaderContext& context, const RaftsStorm* storm,
               int stormNumber);

/// Walks the storm blocks of a file of several storms from its start: every
/// header must read, storms must be numbered 1, 2, 3, ... and every block
/// must be whole.
std::vector<RaftsStorm> measureRaftsStorms(LineReader& in, const std::string& fileName);

}  // namespace quorvet
