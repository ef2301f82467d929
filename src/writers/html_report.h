// The run's report: one self-contained HTML page that draws the run's
// ensemble statistics and the converted hydrographs.
//
// The page holds inline SVG and a style sheet only: no script, no font or
// image from elsewhere, so it opens offline in any browser; it is laid out
// for a window 1280 pixels wide and is also well-formed XML (XHTML).
//
//   Critical groups   a table: for each location, the group with the highest
//                     mean and with the highest median, and the file nearest
//                     above each
//   Peaks by location one box plot per location, the groups side by side:
//                     quartiles, median, mean, lowest and highest peak, each
//                     file's peak as a dot; the critical groups shaded and
//                     their representative files ringed. Locations with the
//                     largest peaks come first; past `openLocations` the plots
//                     sit in a folded <details> element
//   Hydrographs       per group, the groups critical at most locations
//                     first, a line chart of each kept table: the
//                     representative files' tables first
//
// Size stays bounded however large the run: each table keeps at most
// `seriesPerChart` series (those with the largest peaks, with a note), each
// series is thinned to at most `pointsPerSeries` points (`pointsPerChart` in
// all) keeping its outline and peak, and the page holds at most `charts`
// charts, `plottedLocations` box plots of `plottedBoxes` boxes in all and
// `tableLocations` table rows, each with a note of what was left out. With
// the default limits, 300 files in 30 groups at 500 locations with 30,000
// series give a page of 2.7 MB. Tables are thinned as they are added, so the
// caller may reuse their data at once.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "store/ensemble_statistics.h"
#include "writers/box_plot.h"
#include "writers/line_chart.h"

namespace quorvet {

/// One hydrograph of a converted table.
struct ChartSeries {
  std::string name;
  std::span<const float> values;  // value i lies at times[firstRow + i]; NaN is a gap
  size_t firstRow = 0;
};

/// A converted table to chart.
struct ChartTable {
  std::string name;  // the table's name as shown, e.g. its output file's name
  int file = 0;      // index of its input file in the group under way
  std::string timeUnit = "min";
  std::string valueLabel = "Q";
  std::string flowUnit;          // as the input states it, or "" when it states none
  std::span<const float> times;  // time of each row of the table
  std::vector<ChartSeries> series;
};

/// At how many locations a group has the highest mean, and the highest
/// median, peak.
struct CriticalCounts {
  size_t byMean = 0, byMedian = 0;
};

struct ReportLimits {
  size_t openLocations = 12;      // box plots shown unfolded
  size_t plottedLocations = 300;  // box plots in all, and
  size_t plottedBoxes = 2400;     // boxes in all of them, but at least the open ones
  size_t tableLocations = 2000;   // rows of the critical groups table
  size_t seriesPerChart = 12;
  size_t pointsPerSeries = 1000;
  size_t pointsPerChart = 8000;
  size_t charts = 40;
  size_t dotsPerBox = 60;  // groups with more files show no dot per file
};

/// Collects what the page draws group by group and writes it at the end:
///
///   for each group: addTable() for each of its converted tables, then
///   finishGroup() once the run has taken the group's statistics; at the
///   end, appendHtml() with the run's statistics.
///
/// The statistics and the critical choices are the run's (RunEnsembles); the
/// report only draws them.
class HtmlReport {
 public:
  explicit HtmlReport(std::string title, ReportLimits limits = {});

  /// Thins `table` and keeps it for the group under way.
  void addTable(const ChartTable& table);
  /// Ends the group under way, whose files' `peaks` gave the run `ensemble`:
  /// the peaks of a group of few enough files are kept for the dots of the
  /// box plots, and of the group's tables those of files that are no
  /// representative only while the page has room for them.
  void finishGroup(const GroupPeaks& peaks, const GroupEnsemble& ensemble);

  /// Appends the page; `locations` are the run's locations in order,
  /// `ensembles` the statistics of the groups finished here, in order.
  /// Tables of a group not finished are left out.
  void appendHtml(std::string& out, const std::vector<std::string>& locations,
                  const RunEnsembles& ensembles) const;

 private:
  struct KeptChart {
    std::string name;
    int group = -1;
    int file = 0;
    size_t seriesTotal = 0;  // series in the table, charted or not
    LineChart chart;
  };
  // What the page draws of a finished group besides its statistics.
  struct DrawnGroup {
    size_t tableCount = 0;  // tables added, charted or not
    // Each file's numeric peak by location, drawn as dots; none for a group
    // of more than dotsPerBox files.
    std::vector<std::vector<FilePeak>> dotsAt;
  };

  // What a file stands for, in locations: e.g. nearest above the mean at 3.
  struct Roles {
    int aboveMean = 0, aboveMedian = 0, critical = 0;
  };
  using FileRoles = std::vector<std::vector<Roles>>;  // [group][file]
  static FileRoles fileRoles(const RunEnsembles& ensembles, size_t locationCount);
  static Roles roleOf(const FileRoles& roles, const KeptChart& chart);

  /// How many locations have a box plot, at most, with `groupCount` boxes
  /// in each.
  size_t plottedLocations(size_t groupCount) const;
  /// The dots of group `group` at `location`.
  std::span<const FilePeak> dotsAt(size_t group, size_t location) const;
  size_t tableCount(size_t group) const;

  void appendCriticalTable(std::string& out, const std::vector<std::string>& locations,
                           const std::vector<size_t>& ranked, const RunEnsembles& ensembles) const;
  void appendBoxPlots(std::string& out, const std::vector<std::string>& locations,
                      const std::vector<size_t>& ranked, size_t unheld,
                      const RunEnsembles& ensembles) const;
  std::vector<BoxPlotGroup> boxesAt(size_t location, const RunEnsembles& ensembles) const;
  void appendHydrographs(std::string& out, size_t locationCount,
                         const RunEnsembles& ensembles) const;
  void appendGroupCharts(std::string& out, size_t group, const GroupEnsemble& ensemble,
                         CriticalCounts critical, std::span<const size_t> shown,
                         const FileRoles& roles) const;
  /// The charts the page holds, by group; in each those of the files that
  /// stand for the most first.
  std::vector<size_t> shownCharts(const FileRoles& roles) const;

  std::string title_;
  ReportLimits limits_;
  std::vector<KeptChart> pending_;  // tables of the group under way
  std::vector<KeptChart> charts_;   // tables kept of finished groups
  size_t otherCharts_ = 0;          // of those, tables of files that are no representative
  std::vector<DrawnGroup> drawn_;   // by finished group
  std::string flowUnit_;            // the unit all tables state, or ""
};

}  // namespace quorvet
