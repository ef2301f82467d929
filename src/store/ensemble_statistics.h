// Ensemble statistics: how the peaks of the files of one group spread at
// each location, and which group is critical over all groups.
//
// A group of files run for one storm duration with several temporal patterns
// is one ensemble. At each location the ensemble's statistics are taken over
// the peaks of the files that hold the location; a file that does not hold it
// is left out (it is not a zero). A peak that is not a number is left out of
// every statistic and counted apart.
//
//   mean     the arithmetic mean of the peaks, summed in double precision
//   median   the middle peak once sorted; for an even count the mean of the
//            two middle peaks
//   quartiles
//            the peaks at a quarter and at three quarters of the ranks once
//            sorted, interpolated linearly between the two ranks around
//   nearest above a statistic
//            the file with the smallest peak not below the statistic; among
//            files with that same peak, the first in group order
//
// The critical group of a location is the group with the highest mean (or
// median); among equal ones the first group. Its representative file is the
// file nearest above that mean (or median).
//
// The run computes each group's statistics once, as the group ends, into
// its RunEnsembles; the ensemble summaries and the report read them there.
// Plain data in, plain data out: nothing here reads or writes files.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace quorvet {

/// The peak one file of a group gives at one location.
struct FilePeak {
  int file = 0;     // index into GroupPeaks::files
  double peak = 0;  // may be NaN
};

/// The peaks of one group of files, by location. Locations are numbered from
/// 0 in the run's order; a location past the end of `peaksAt` is held by no
/// file of the group.
struct GroupPeaks {
  std::string label;               // how summaries name the group, e.g. its file argument
  std::vector<std::string> files;  // the group's files, in group order
  /// peaksAt[k]: the peak of each file that holds location k, by file index.
  std::vector<std::vector<FilePeak>> peaksAt;

  /// Records `peak` as file `file`'s peak at `location`. A file met again at
  /// the same location keeps the higher peak, and a number beats NaN, as the
  /// group summary does.
  void record(size_t location, int file, double peak);
  /// The peaks at `location`, by file index; empty when no file holds it.
  std::span<const FilePeak> at(size_t location) const;
};

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

/// The statistics of one location in one group. The numbers are NaN and the
/// files -1 where they do not exist: when no file gives a numeric peak, or a
/// file nearest above a mean that is NaN (infinite peaks of both signs).
struct EnsembleStatistics {
  int fileCount = 0;  // files whose numeric peak the statistics are taken over
  int nanCount = 0;   // files that hold the location with a peak that is NaN
  double minimum = kNoValue;
  double mean = kNoValue;
  double median = kNoValue;
  double maximum = kNoValue;
  double lowerQuartile = kNoValue;
  double upperQuartile = kNoValue;
  int aboveMeanFile = -1;  // the file nearest above the mean, and its peak
  double aboveMeanPeak = kNoValue;
  int aboveMedianFile = -1;  // the file nearest above the median, and its peak
  double aboveMedianPeak = kNoValue;
};

/// The statistics of the peaks of one location; `peaks` holds at most one
/// entry per file, in any order (group order is the file index).
EnsembleStatistics computeStatistics(std::span<const FilePeak> peaks);

/// What is kept of a finished group: its name, files and the statistics of
/// each location.
struct GroupEnsemble {
  std::string label;
  std::vector<std::string> files;
  std::vector<EnsembleStatistics> statistics;  // by location; may be shorter than the run's list

  /// The statistics of `location`; those of a location no file holds when
  /// it is past the end.
  const EnsembleStatistics& at(size_t location) const;
  /// The name of file `file`, or "" for -1.
  const std::string& fileName(int file) const;
};

/// The statistics of every location of `group`.
GroupEnsemble computeEnsemble(const GroupPeaks& group);

/// The critical groups of one location, as indices into the run's groups;
/// -1 when no group has a numeric mean (median) there.
struct CriticalChoice {
  int meanGroup = -1;
  int medianGroup = -1;
};

/// One side of a location's critical choice as the summaries show it: the
/// group with the highest mean (or median), that statistic, and the group's
/// representative file with its peak. `group` is null when no group holds
/// the location.
struct CriticalPick {
  const GroupEnsemble* group = nullptr;
  double statistic = 0;
  const std::string* file = nullptr;
  double filePeak = 0;
};

/// The statistics of every finished group of a run, in run order, and the
/// critical groups of each location over them.
class RunEnsembles {
 public:
  /// Computes the statistics of `group`, which has ended, and keeps them;
  /// the critical choices take the group in.
  const GroupEnsemble& add(const GroupPeaks& group);

  std::span<const GroupEnsemble> groups() const { return groups_; }
  /// The critical groups of `location` over the groups added so far.
  CriticalChoice critical(size_t location) const;
  /// The mean (or median) side of critical(location).
  CriticalPick pick(size_t location, bool byMedian) const;

 private:
  std::vector<GroupEnsemble> groups_;
  std::vector<CriticalChoice> critical_;  // by location; may be shorter than the run's list
};

}  // namespace quorvet
