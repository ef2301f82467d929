// Hydrographs from EPA SWMM 5 binary output files (.out), read under -xp
// beside the XP interface layouts. The file's layout and its checks are in
// swmm5_format.h; this reader chooses the objects and puts one series per
// object into the store:
//
//   series    the total inflow of every node (default), the runoff of every
//             subcatchment, or the flow of every link; in file order, named
//             by the object's name
//   times     each period at its own date stamp, in minutes after the
//             file's saved start (hours for .ts2): the engine saves no result
//             at the start itself, and may begin reporting later. Stamps one
//             report step apart give the regular axis in that step
#pragma once

#include <string_view>

#include "readers/reader_context.h"
#include "readers/swmm5_format.h"
#include "support/byte_source.h"

namespace quorvet {

/// True when the file should be read as SWMM 5 output rather than as an XP
/// interface file: it ends with the magic number too, or it begins with it
/// and no XP layout fits (a run that stopped before it closed its file), so
/// that the refusal names what is missing.
bool isSwmm5Output(ByteSource& bytes);

/// Reads the flows of every object of `kind` as the run does: the series,
/// their times in minutes, their peaks, and a report of the file on the
/// console. Throws ConversionError for a file that is not complete SWMM 5
/// output.
void readSwmm5(ByteSource& bytes, const ReaderContext& context, Swmm5Kind kind);

/// True when the first bytes of a file begin with the SWMM 5 magic number.
bool beginsLikeSwmm5Output(std::string_view firstBytes);

}  // namespace quorvet
