// Box plots of peaks for the report: at one location, one box per group of
// files side by side, the critical groups and their representative files
// marked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/ensemble_statistics.h"

namespace quorvet {

/// One group's box in the box plot of one location.
struct BoxPlotGroup {
  std::string label;
  EnsembleStatistics statistics;
  int fileCount = 0;           // files of the group, for placing dots
  std::vector<FilePeak> dots;  // numeric file peaks drawn as dots; may be empty
  bool criticalMean = false, criticalMedian = false;
  std::string aboveMeanFile, aboveMedianFile;  // marked when critical
};

/// The parts of `labels` that tell them apart: a beginning and an ending
/// common to all are cut off at breaks between words or numbers, and given in
/// `common` with "…" in the labels' place ("Q100_30min_TP*.out" and
/// "Q100_120min_TP*.out" -> "30min", "120min", common "Q100_…_TP*.out").
/// Fewer than two labels, or nothing common, leave the labels whole and
/// `common` empty.
std::vector<std::string> distinctParts(const std::vector<std::string>& labels, std::string& common);

/// Marks of the groups with the highest mean and the highest median peak,
/// in the plots' labels and the report's text.
inline constexpr std::string_view kCriticalMeanSign = "\u25cf";
inline constexpr std::string_view kCriticalMedianSign = "\u25a0";

/// The box plot of one location: quartiles, median, mean, lowest and
/// highest peak of each group, each file's peak as a dot; the peaks on an
/// axis titled `valueTitle`.
void appendBoxPlot(std::string& out, std::string_view location,
                   const std::vector<BoxPlotGroup>& groups, std::string_view valueTitle);

}  // namespace quorvet
