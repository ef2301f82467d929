// The run context: everything one run of the program shares, held by the
// driver. Each stage below the driver is handed only the parts it uses.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/options.h"
#include "readers/rafts_reader.h"
#include "readers/wbnm_reader.h"
#include "store/ensemble_statistics.h"
#include "store/locations.h"
#include "store/series_store.h"
#include "support/console.h"
#include "support/file_place.h"
#include "support/platform.h"
#include "support/unit_table.h"
#include "writers/html_report.h"

namespace quorvet {

/// A table written in this run, and the input it was converted from, both
/// known by name.
struct WrittenTable {
  FilePlace table;
  FilePlace inputFile;
  std::string input;  // as the run named it
};

struct Run {
  explicit Run(Console& c) : console(c), units(c) {}

  Options options;
  Console& console;
  UnitTable units;
  SeriesStore store;
  LocationTable locations;

  int group = 0;  // the file argument under way, from 1
  /// Every file converted so far, in order, as the group summary names it.
  std::vector<std::string> fileNames;
  std::string inputName;  // the file under way, as matched
  /// The events of a file of several events, in file order.
  std::vector<std::string> eventNames;
  std::vector<RaftsStorm> raftsStorms;  // XP-RAFTS storm blocks, one per event
  std::vector<WbnmEvent> wbnmEvents;    // WBNM storms or runs, one per event
  /// Series per .csv block: -col, or else the first conversion's series
  /// count, which then holds for the rest of the run.
  int csvColumnLimit = 0;
  std::vector<WrittenTable> tables;
  /// For the tally at the end: files the patterns matched so far, and the
  /// files among them that wrote their tables.
  size_t filesMatched = 0;
  size_t filesConverted = 0;

  /// -ensemble, -report: each file's peak at each location, for the group
  /// under way.
  GroupPeaks groupPeaks;
  /// -ensemble, -report: the statistics of the finished groups, which the
  /// summaries and the report read.
  RunEnsembles ensembles;
  std::unique_ptr<HtmlReport> report;  // -report

  /// A file of a group converted ahead of its turn, on a Run of its own
  /// (parallel_group.cc). The checks against the tables of the whole run
  /// and the file's entries in it wait for the file's turn; until then
  /// these keep what they need.
  bool ahead = false;
  std::vector<std::string> mainOutputs;
  std::vector<std::string> localOutputs;
  /// -ensemble: each series' peak, by name, as recordFilePeaks finds it.
  std::vector<std::pair<std::string, double>> filePeaks;
};

}  // namespace quorvet
