// The input readers. Each appends the series of one event to the store of
// `run` (NTS is 0 when it starts), records peaks, and keeps run.LINENO.
// Failures end the run through run.fatal() / run.readFailure().
#pragma once

#include <string>

namespace quorvet {

struct Run;
class LineReader;

/// WBNM _Meta.out, storm `event` (1 without -mw).
void readWbnm(Run& run, LineReader& in, int event);
/// XP-RAFTS .loc/.tot; with -mr the `event`-th storm block.
void readRafts(Run& run, LineReader& in, int event);
/// RORB .out hydrograph summary tables.
void readRorb(Run& run, LineReader& in);
/// URBS .q files.
void readUrbs(Run& run, LineReader& in);
/// DURNA fixed-field files.
void readDurna(Run& run, LineReader& in);
/// Blocks of numbers without times.
void readRows(Run& run, LineReader& in);
/// XP interface files (.int/.ext); opens `path` itself.
void readXp(Run& run, const std::string& path);

}  // namespace quorvet
