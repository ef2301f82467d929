#include "store/ensemble_statistics.h"

#include <algorithm>
#include <cmath>

namespace quorvet {

namespace {

// Whether `peak` replaces `record` as a file's peak at a location.
bool replacesPeak(double peak, double record) {
  if (std::isnan(record)) return !std::isnan(peak);
  return peak > record;
}

// The file with the smallest peak not below `statistic`, the first file on
// ties; `sorted` is ordered by peak, then by file.
void nearestAbove(const std::vector<FilePeak>& sorted, double statistic, int& file, double& peak) {
  if (std::isnan(statistic)) return;
  auto it = std::lower_bound(sorted.begin(), sorted.end(), statistic,
                             [](const FilePeak& p, double s) { return p.peak < s; });
  if (it == sorted.end()) return;
  file = it->file;
  peak = it->peak;
}

// The peak at fraction `p` of the ranks of `sorted` (not empty), interpolated
// linearly between the two ranks around.
double quantileOfSorted(const std::vector<FilePeak>& sorted, double p) {
  const double rank = p * static_cast<double>(sorted.size() - 1);
  const size_t below = static_cast<size_t>(std::floor(rank));
  if (below + 1 >= sorted.size()) return sorted.back().peak;
  const double part = rank - static_cast<double>(below);
  return sorted[below].peak + part * (sorted[below + 1].peak - sorted[below].peak);
}

// The numeric peaks ordered by peak, then by file; NaN peaks only counted.
std::vector<FilePeak> sortedNumericPeaks(std::span<const FilePeak> peaks, int& nanCount) {
  std::vector<FilePeak> sorted;
  sorted.reserve(peaks.size());
  for (const FilePeak& p : peaks) {
    if (std::isnan(p.peak))
      ++nanCount;
    else
      sorted.push_back(p);
  }
  std::sort(sorted.begin(), sorted.end(), [](const FilePeak& a, const FilePeak& b) {
    return a.peak < b.peak || (a.peak == b.peak && a.file < b.file);
  });
  return sorted;
}

}  // namespace

void GroupPeaks::record(size_t location, int file, double peak) {
  if (peaksAt.size() <= location) peaksAt.resize(location + 1);
  std::vector<FilePeak>& peaks = peaksAt[location];
  // Files come in group order, so the file under way is almost always last.
  if (peaks.empty() || peaks.back().file < file) {
    peaks.push_back({file, peak});
    return;
  }
  auto it = std::lower_bound(peaks.begin(), peaks.end(), file,
                             [](const FilePeak& p, int f) { return p.file < f; });
  if (it != peaks.end() && it->file == file) {
    if (replacesPeak(peak, it->peak)) it->peak = peak;
  } else {
    peaks.insert(it, {file, peak});
  }
}

std::span<const FilePeak> GroupPeaks::at(size_t location) const {
  if (location >= peaksAt.size()) return {};
  return peaksAt[location];
}

EnsembleStatistics computeStatistics(std::span<const FilePeak> peaks) {
  EnsembleStatistics s;
  const std::vector<FilePeak> sorted = sortedNumericPeaks(peaks, s.nanCount);
  if (sorted.empty()) return s;
  const size_t n = sorted.size();
  s.fileCount = static_cast<int>(n);
  s.minimum = sorted.front().peak;
  s.maximum = sorted.back().peak;

  double sum = 0;
  for (const FilePeak& p : sorted) sum += p.peak;
  // Rounding could carry the quotient a hair past the extremes; the true mean
  // lies between them, and a file nearest above it must exist.
  s.mean = std::clamp(sum / static_cast<double>(n), s.minimum, s.maximum);
  if (n % 2 == 1) {
    s.median = sorted[n / 2].peak;
  } else {
    // Halves first: the sum of two large peaks could overflow.
    s.median = sorted[n / 2 - 1].peak / 2 + sorted[n / 2].peak / 2;
  }
  s.lowerQuartile = quantileOfSorted(sorted, 0.25);
  s.upperQuartile = quantileOfSorted(sorted, 0.75);
  nearestAbove(sorted, s.mean, s.aboveMeanFile, s.aboveMeanPeak);
  nearestAbove(sorted, s.median, s.aboveMedianFile, s.aboveMedianPeak);
  return s;
}

const EnsembleStatistics& GroupEnsemble::at(size_t location) const {
  static const EnsembleStatistics kHeldByNoFile;
  return location < statistics.size() ? statistics[location] : kHeldByNoFile;
}

const std::string& GroupEnsemble::fileName(int file) const {
  static const std::string kNone;
  return file >= 0 && static_cast<size_t>(file) < files.size() ? files[static_cast<size_t>(file)]
                                                               : kNone;
}

GroupEnsemble computeEnsemble(const GroupPeaks& group) {
  GroupEnsemble e{group.label, group.files, {}};
  e.statistics.reserve(group.peaksAt.size());
  for (const std::vector<FilePeak>& peaks : group.peaksAt)
    e.statistics.push_back(computeStatistics(peaks));
  return e;
}

const GroupEnsemble& RunEnsembles::add(const GroupPeaks& group) {
  const int g = static_cast<int>(groups_.size());
  groups_.push_back(computeEnsemble(group));
  const GroupEnsemble& added = groups_.back();
  if (critical_.size() < added.statistics.size()) critical_.resize(added.statistics.size());
  const auto chosen = [&](int group, size_t k) -> const EnsembleStatistics& {
    return groups_[static_cast<size_t>(group)].at(k);
  };
  for (size_t k = 0; k < added.statistics.size(); ++k) {
    const EnsembleStatistics& s = added.statistics[k];
    CriticalChoice& c = critical_[k];
    // Strictly greater: the first of equal groups stays; NaN never wins.
    if (!std::isnan(s.mean) && (c.meanGroup < 0 || s.mean > chosen(c.meanGroup, k).mean))
      c.meanGroup = g;
    if (!std::isnan(s.median) && (c.medianGroup < 0 || s.median > chosen(c.medianGroup, k).median))
      c.medianGroup = g;
  }
  return added;
}

CriticalChoice RunEnsembles::critical(size_t location) const {
  return location < critical_.size() ? critical_[location] : CriticalChoice{};
}

CriticalPick RunEnsembles::pick(size_t location, bool byMedian) const {
  const CriticalChoice choice = critical(location);
  const int index = byMedian ? choice.medianGroup : choice.meanGroup;
  if (index < 0) return {};
  const GroupEnsemble& group = groups_[static_cast<size_t>(index)];
  const EnsembleStatistics& s = group.at(location);
  return {&group, byMedian ? s.median : s.mean,
          &group.fileName(byMedian ? s.aboveMedianFile : s.aboveMeanFile),
          byMedian ? s.aboveMedianPeak : s.aboveMeanPeak};
}

}  // namespace quorvet
