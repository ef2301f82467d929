// The run context: everything one run of the program shares, passed by
// reference instead of living in globals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/options.h"
#include "store/locations.h"
#include "store/series_store.h"
#include "store/time_base.h"
#include "support/console.h"
#include "support/units.h"

namespace quorvet {

/// Size of one storm block of a multi-storm XP-RAFTS file.
struct RaftsStorm {
  int catchments = 0;   // RFT_CATCH
  int increments = 0;   // RFT_NUM_INCR
  float increment = 0;  // RFT_INCR, minutes
  int lastLine = 0;     // RFT_LINE
};

struct Run {
  explicit Run(Console& c) : console(c), units(c) {}

  Options opt;
  Console& console;
  UnitTable units;
  SeriesStore store;
  LocationTable locations;
  TimeAxis axis;

  int group = 0;                   // g: current input group, from 1
  int NF = 0;                      // files converted so far
  std::vector<std::string> FNAME;  // FNAME(f), f = 1..NF
  int LINENO = 0;                  // lines read from the current input file
  int event = 1;                   // e: event being read
  std::string inputName;           // the current input file as found
  std::vector<std::string> EVENT_LIST;
  std::vector<RaftsStorm> storms;  // RFT_ arrays, multi-storm XP-RAFTS only

  /// Writes `message` after an empty line and ends the run with status 1.
  [[noreturn]] void fatal(std::string_view message);
  /// "ERROR - Reading input file at line" with LINENO; ends the run.
  [[noreturn]] void readFailure();
  /// Ends the run with status 1 after a message already written.
  [[noreturn]] void stop();
};

/// Enters series n into the location table and raises the group's (or, in a
/// multi-event run, the event's) peak of its location. `word` names the
/// reader in the limit message ("RAFTS", "RORB", ...).
void registerpeaks(Run& run, int n, std::string_view word);

/// "ERROR - Exceeded maximum number of 10000 <word> <what>", the limit
/// messages of the readers.
std::string limitMessage(std::string_view word, std::string_view what);

}  // namespace quorvet
