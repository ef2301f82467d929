// What the command line asks for, built once before any file is converted.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "readers/swmm5_format.h"
#include "support/name_selection.h"

namespace quorvet {

enum class InputKind { Wbnm, Rafts, Rorb, Urbs, Xp, Durna, Rows };  // rows of input_kinds.cc
enum class OutputForm { Ts1, Csv, Ts2 };

/// File arguments (names or patterns) that one run takes.
inline constexpr size_t kMaxFileArguments = 100;

struct Options {
  InputKind input = InputKind::Wbnm;
  OutputForm output = OutputForm::Ts1;
  bool batch = false;      // -b: no wait for Enter at a good end
  bool zeroStart = false;  // -s0
  bool zeroEnd = false;    // -e0
  bool hours = false;      // -thour
  bool datedRows = false;  // -date
  // -subcatchments, -links: the objects whose flows are read from SWMM 5
  // output (-xp); the nodes' total inflow by default.
  Swmm5Kind swmm5Objects = Swmm5Kind::Node;
  float rorbStep = -1.0f;   // -dt, minutes
  int columnLimit = 0;      // -col; 0 when not given
  bool multiRafts = false;  // -mr
  bool multiWbnm = false;   // -mw
  bool multiEvent = false;  // -mr or -mw
  bool quiet = false;       // -quiet: only warnings, errors and the end
  bool ensemble = false;    // -ensemble: statistics of each group's peaks
  bool report = false;      // -report: quorvet_report.html
  int workers = 0;          // -workers: threads for a group's files; 0: one per core
  std::string eventFile;    // the -mr file of event names
  std::string selectFile;   // -select: the file of location names
  /// The names of selectFile, read once the command line is taken; shared
  /// by the runs of a group's workers. Null without -select.
  std::shared_ptr<const NameSelection> selection;
  std::vector<std::string> files;  // the file arguments, in order
  std::string lastArgument;        // the last command-line argument
  std::string invocation;          // argument 0 without trailing blanks
};

}  // namespace quorvet
