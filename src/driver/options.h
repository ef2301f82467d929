// The option state of a run, built once from the command line.
#pragma once

#include <string>
#include <vector>

namespace quorvet {

enum class InputKind { Wbnm, Rafts, Rorb, Urbs, Xp, Durna, Rows };
enum class OutputForm { Ts1, Csv, Ts2 };

struct Options {
  InputKind input = InputKind::Wbnm;
  OutputForm output = OutputForm::Ts1;
  bool batch = false;              // -b
  bool zeroStart = false;          // -s0
  bool zeroEnd = false;            // -e0
  bool hours = false;              // -thour
  bool date = false;               // -date
  float dt = -1.0f;                // -dt, minutes
  int maxColumns = 0;              // -col; a csv conversion may set it (see the csv writer)
  bool multiRafts = false;         // -mr
  bool multiWbnm = false;          // -mw
  bool multiEvent = false;         // -mr or -mw
  std::string eventFile;           // EVENT_INF
  std::vector<std::string> files;  // FILENAMEIN
  std::string lastArgument;        // the last command-line argument
  std::string invocation;          // argument 0 without trailing blanks
};

}  // namespace quorvet
