// EPA SWMM 5 binary output files (.out): the results the engine saves for
// every reporting period, read here from a byte source. Nothing in this layer
// prints or stops the run; every operation returns a status, and a file that
// is refused comes with the reason in words.
//
// Values
//   Little-endian. int32: 4-byte two's complement. real32 / real64: IEEE 754
//   single / double. A name is an int32 length followed by that many bytes,
//   with no padding and no terminator.
//
// Opening records (offset 0, 7 x int32)
//   magic 516114522, version (51011 is 5.1.011), flow-unit code (0 CFS,
//   1 GPM, 2 MGD, 3 CMS, 4 LPS, 5 MLD), and the counts of subcatchments S,
//   nodes N, links L and pollutants P that the file reports on.
//
// Names (at the names position, always 28)
//   S subcatchment names, N node names, L link names, P pollutant names, in
//   that order; then P int32 concentration-unit codes.
//
// Object properties (at the properties position)
//   Three groups, for subcatchments, nodes and links in turn: an int32
//   count c, c int32 property codes, then c 4-byte values for each object
//   of the kind (S, N or L objects). The engine writes c = 1, 3 and 5.
//
// Reporting variables
//   Four lists, for subcatchments, nodes, links and the whole system: an
//   int32 count v, then v int32 variable codes. The counts differ between
//   versions and grow by P with pollutants, so they are read, never assumed.
//   The codes number each kind's variables in the engine's order:
//     subcatchment runoff  3 before version 5.1 (rainfall, snow depth,
//                          losses, runoff, ...), 4 from 5.1 on (rainfall,
//                          snow depth, evaporation, infiltration, runoff, ...)
//     node total inflow    4 (depth, head, volume, lateral inflow, total ...)
//     link flow            0
//   The place of a code in its list is the place of the variable among an
//   object's values in a result record.
//
// Reporting times (12 bytes)
//   real64 start date (days since 1899-12-30 00:00), int32 report step in
//   seconds. The file holds no result at the start: period k (k = 1, 2, ...)
//   lies k report steps after it.
//
// Result records (at the results position), one per period, each
//   real64 date, then real32 values: v(subcatchment) for each subcatchment,
//   v(node) for each node, v(link) for each link, v(system) for the system.
//
// Closing records (the last 24 bytes, 6 x int32)
//   names position, properties position, results position, period count,
//   error code (0 for a run without error), magic 516114522.
//
// A file is accepted only when the magic number stands at both ends, the
// closing records point at the parts where they really begin, every count
// fits in the bytes it claims, the result records fill the file exactly up
// to the closing records, the period count is positive, the report step is
// positive and the error code is 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/byte_source.h"

namespace quorvet {

constexpr int32_t kSwmm5Magic = 516114522;

enum class Swmm5Kind { Subcatchment, Node, Link };

enum class Swmm5Status {
  Ok,
  Incomplete,  // not a complete SWMM 5 output file (or it got shorter while read)
  ReadError,   // the system could not read the bytes
};

/// The objects of one kind and where their flows lie in a result record.
struct Swmm5Objects {
  std::vector<std::string> names;  // file order
  int32_t variableCount = 0;       // values of each object in a result record
  int32_t flowVariable = -1;       // place of runoff / total inflow / flow among them
  uint64_t offsetInPeriod = 0;     // bytes from a record's start to its first object
};

/// What a complete file says about itself, and where its results lie.
struct Swmm5Layout {
  int32_t version = 0;
  int32_t flowUnitCode = 0;
  Swmm5Objects subcatchments;
  Swmm5Objects nodes;
  Swmm5Objects links;
  std::vector<std::string> pollutantNames;
  int32_t systemVariableCount = 0;
  double startDate = 0;  // days since 1899-12-30: the time of period 0
  int32_t reportStepSeconds = 0;
  int32_t periodCount = 0;
  uint64_t resultsOffset = 0;
  uint64_t bytesPerPeriod = 0;

  const Swmm5Objects& objects(Swmm5Kind kind) const;
};

/// True when the source begins and ends with the magic number: SWMM 5
/// output, whatever its name. Reads 8 bytes.
bool looksLikeSwmm5(ByteSource& bytes);

/// Reads and checks everything but the values of the results; `layout` is
/// meaningful only on Ok. On Incomplete, `reason` says why in a few words
/// ("its error code is 3"); on ReadError it is "the file could not be read".
/// Nothing is allocated in proportion to a count before the file is known
/// to hold that many entries, so the caller checks its limits afterwards.
Swmm5Status readSwmm5Layout(ByteSource& bytes, Swmm5Layout& layout, std::string& reason);

/// The flow of each object of `kind` for the periods [from, to), counted
/// from 0 (period 1 of the file is 0): column i receives object i's value
/// of period k at place k, and must have room for layout.periodCount
/// floats. A null column skips its object; objects past the last column are
/// not read, columns past the last object are left alone. `layout` comes
/// from readSwmm5Layout over the same bytes. Reads many periods at a time
/// while periods are small. Calls for ranges that do not overlap may run
/// at once. Incomplete here means the file got shorter since its layout was
/// read. `dates`, when given, receives each period's own date stamp at the
/// place of its flows.
Swmm5Status readSwmm5Flows(ByteSource& bytes, const Swmm5Layout& layout, Swmm5Kind kind,
                           const std::vector<float*>& columns, int32_t from, int32_t to,
                           double* dates = nullptr);

/// Seconds of period `period` (1, 2, ...) after the start date.
inline double swmm5PeriodSeconds(const Swmm5Layout& layout, int32_t period) {
  return static_cast<double>(period) * layout.reportStepSeconds;
}

/// "CFS", "GPM", "MGD", "CMS", "LPS" or "MLD"; empty for any other code.
std::string_view swmm5FlowUnitText(int32_t code);

/// "5.1.011" for 51011.
std::string swmm5VersionText(int32_t version);

}  // namespace quorvet
