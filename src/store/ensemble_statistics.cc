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
  std::vector<FilePeak> sorted;
  sorted.reserve(peaks.size());
  for (const FilePeak& p : peaks) {
    if (std::isnan(p.peak))
      ++s.nanCount;
    else
      sorted.push_back(p);
  }
  if (sorted.empty()) return s;
  std::sort(sorted.begin(), sorted.end(), [](const FilePeak& a, const FilePeak& b) {
    return a.peak < b.peak || (a.peak == b.peak && a.file < b.file);
  });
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

CriticalChoice chooseCritical(std::span<const GroupEnsemble> groups, size_t location) {
  CriticalChoice c;
  double bestMean = 0, bestMedian = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    const EnsembleStatistics& s = groups[g].at(location);
    // Strictly greater: the first of equal groups stays; NaN never wins.
    if (!std::isnan(s.mean) && (c.meanGroup < 0 || s.mean > bestMean)) {
      c.meanGroup = static_cast<int>(g);
      bestMean = s.mean;
    }
    if (!std::isnan(s.median) && (c.medianGroup < 0 || s.median > bestMedian)) {
      c.medianGroup = static_cast<int>(g);
      bestMedian = s.median;
    }
  }
  return c;
}

CriticalPick criticalPick(std::span<const GroupEnsemble> groups, const CriticalChoice& choice,
                          size_t location, bool byMedian) {
  const int index = byMedian ? choice.medianGroup : choice.meanGroup;
  if (index < 0) return {};
  const GroupEnsemble& group = groups[static_cast<size_t>(index)];
  const EnsembleStatistics& s = group.at(location);
  return {&group, byMedian ? s.median : s.mean,
          &group.fileName(byMedian ? s.aboveMedianFile : s.aboveMeanFile),
          byMedian ? s.aboveMedianPeak : s.aboveMeanPeak};
}

}  // namespace quorvet
