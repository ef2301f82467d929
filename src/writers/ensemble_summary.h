// Ensemble summaries: the spread of the peaks of each group at each location,
// and the critical group of each location over all groups.
//
// Both are csv texts in the layout of the peak summaries: names in double
// quotes (a quote inside a name doubled), peaks as F16.3, counts as I6, one
// row per location of the run in its order. A statistic that does not exist
// (no file of the group gives a numeric peak there) is an empty cell: ""
// for a name, nothing for a number.
//
// Ensemble summary of one group, columns:
//   "ID"                 the location
//   "Files"              files whose numeric peak the statistics are taken over
//   "NaN Files"          files that hold the location with a peak that is NaN
//   "Q Min", "Q Mean", "Q Median", "Q Max"
//   "File Above Mean"    the file nearest above the mean, "Q Above Mean" its peak
//   "File Above Median"  the file nearest above the median, "Q Above Median" its peak
//
// Critical summary over all groups (critical_Q.csv), columns:
//   "ID"
//   "Group Highest Mean"     the group with the highest mean, "Q Mean" that mean
//   "File Above Mean"        its file nearest above that mean, "Q Above Mean" its peak
//   "Group Highest Median"   the group with the highest median, "Q Median" that median
//   "File Above Median"      its file nearest above that median, "Q Above Median" its peak
//
// The statistics and their exact definitions are in store/ensemble_statistics.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/ensemble_statistics.h"

namespace quorvet {

constexpr const char* kCriticalSummaryName = "critical_Q.csv";

/// The ensemble summary's file name: the group summary's name for the file
/// argument `pattern` whose first converted file is `firstFile`, with
/// "_peak_Q" replaced by "_ensemble_Q" ("runs/Q100_*min.out" ->
/// "Q100__ensemble_Q_min.out.csv"; "M.out" -> "M_ensemble_Q.csv"). Built from
/// the argument rather than from the group summary's name, where a
/// "_peak_Q" of the file names themselves could be taken for the marker.
std::string ensembleSummaryName(std::string_view pattern, std::string_view firstFile);

/// Appends the ensemble summary of `group` over the run's `locations`.
void appendEnsembleSummary(std::string& out, const std::vector<std::string>& locations,
                           const GroupEnsemble& group);

/// Appends the critical summary over the run's groups.
void appendCriticalSummary(std::string& out, const std::vector<std::string>& locations,
                           const RunEnsembles& ensembles);

}  // namespace quorvet
