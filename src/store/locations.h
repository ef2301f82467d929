// The locations of the run and their peak flows.
//
// Locations are the distinct series names met in the run, numbered from 1 in
// order of first appearance and compared as words (case, quotes, tabs and
// surrounding blanks ignored). For every input group the table keeps each
// location's highest value and the file that produced it; a file of several
// events has a table of its own with one column per event.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/series_store.h"

namespace quorvet {

constexpr float kNoPeak = -99999.0f;

/// Where the peaks of a conversion go: the column of its group, or of its
/// event in a file of several events, and the number (from 1) of the file
/// in the run, which the group summary names.
struct PeakColumn {
  bool perEvent = false;
  int index = 1;  // group or event, from 1
  int file = 0;
};

/// A peak entered through recordSeriesPeak() or recordStatedPeak(): a
/// series' highest value (NaN when it has none) or a stated peak.
struct PeakEntry {
  std::string name;
  float value = 0;
  bool stated = false;
};

class LocationTable {
 public:
  /// Keeps every peak entered from now on in `entries`, in order, so that a
  /// file converted on a table of its own can be entered in the run's table
  /// later, with the same result as if it had been entered there.
  void keepEntries(std::vector<PeakEntry>* entries) { entries_ = entries; }
  std::vector<PeakEntry>* keptEntries() const { return entries_; }

  int count() const { return static_cast<int>(names_.size()); }
  const std::string& name(int k) const { return names_[static_cast<size_t>(k - 1)]; }

  /// Number of the location named `name`, or 0 when it is not in the table.
  int find(std::string_view name) const;
  /// Number of `name`, adding it when new.
  int findOrAdd(std::string_view name);

  /// The peak of location k in group g and the file that reached it;
  /// kNoPeak and 0 when there is none.
  float groupPeak(int k, int g) const;
  int groupPeakFile(int k, int g) const;
  void setGroupPeak(int k, int g, float q, int file);

  /// The peak tables of the events of the file under way.
  void startEvents(int eventCount);
  int eventCount() const { return eventCount_; }
  float eventPeak(int k, int e) const;
  int eventPeakFile(int k, int e) const;
  void setEventPeak(int k, int e, float q, int file);

  /// The peak of location k in `column`.
  float peak(int k, const PeakColumn& column) const {
    return column.perEvent ? eventPeak(k, column.index) : groupPeak(k, column.index);
  }
  int peakFile(int k, const PeakColumn& column) const {
    return column.perEvent ? eventPeakFile(k, column.index) : groupPeakFile(k, column.index);
  }
  void setPeak(int k, const PeakColumn& column, float q) {
    if (column.perEvent)
      setEventPeak(k, column.index, q, column.file);
    else
      setGroupPeak(k, column.index, q, column.file);
  }

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> index_;
  std::vector<std::vector<float>> groupPeaks_;  // [g-1][k-1]
  std::vector<std::vector<int>> groupFiles_;
  int eventCount_ = 0;
  std::vector<float> eventPeaks_;  // [(k-1) * eventCount + (e-1)]
  std::vector<int> eventFiles_;
  std::vector<PeakEntry>* entries_ = nullptr;
};

/// Enters the series' name as a location and raises its peak in `column` to
/// the highest of its values. Only a strictly greater value takes the place
/// of a peak, so ties keep the earlier file; a value that is not a number
/// never wins, and a peak that is not a number gives way to any value that
/// is.
void recordSeriesPeak(LocationTable& table, const Series& series, const PeakColumn& column);

/// Enters a peak kept by another table.
void recordPeakEntry(LocationTable& table, const PeakEntry& entry, const PeakColumn& column);

/// Enters a peak that a file states itself (a peak summary) for location
/// `name`: it takes the place when there is no peak yet, when it is greater,
/// or when the peak is not a number and it is.
void recordStatedPeak(LocationTable& table, std::string_view name, float q,
                      const PeakColumn& column);

}  // namespace quorvet
