// The hydrographs of the conversion under way.
//
// Series are numbered from 1 (n = 1..seriesCount()) and so are their values
// (j = 1..valueCount). Columns grow on demand, out of memory the store owns:
// each event starts with all of it free again, whatever the sizes of the
// event before. There is no limit on series or values: memory grows with
// what is kept. A value slot beyond what a reader stored reads as 0.0.
#pragma once

#include <string>
#include <vector>

#include "support/column_memory.h"

namespace quorvet {

constexpr int kMaxFiles = 1000;      // input files in one run
constexpr size_t kNameLength = 100;  // characters of a series name

/// The values of one series, or one column of times.
using FlowColumn = std::vector<float, ColumnAllocator<float>>;

struct Series {
  explicit Series(ColumnAllocator<float> columns = {})
      : values(columns), localValues(columns), hourTimes(columns) {}

  std::string name;  // without trailing blanks
  int valueCount = 0;
  float firstTime = 0;  // time of the first value, minutes
  float lastTime = 0;   // time of the last value, minutes
  // Rows of the output table (from 1) that show the first and the last
  // value; 0 and 0 when the series has no place on the time axis.
  int firstRow = 0;
  int lastRow = 0;
  FlowColumn values;       // the flows (total flows for WBNM)
  FlowColumn localValues;  // WBNM only: the local flows
  // Time of each value in hours (value numbers for row blocks), for the
  // .ts2 form; empty where the form does not need it.
  FlowColumn hourTimes;

  float value(int j) const {
    return j >= 1 && j <= static_cast<int>(values.size()) ? values[j - 1] : 0.0f;
  }
  float hourTime(int j) const {
    return j >= 1 && j <= static_cast<int>(hourTimes.size()) ? hourTimes[j - 1] : 0.0f;
  }
};

class SeriesStore {
  // First: it outlives the columns carved out of it.
  ColumnMemory columnMemory_;

 public:
  int seriesCount() const { return static_cast<int>(series_.size()); }
  Series& at(int n) { return series_[static_cast<size_t>(n - 1)]; }
  const Series& at(int n) const { return series_[static_cast<size_t>(n - 1)]; }

  /// Adds series seriesCount() + 1 with no name and no values, and returns
  /// it. May move the series already added.
  Series& append();
  /// Drops the series of the previous event: all of the memory of their
  /// columns is free for this one's.
  void startEvent();

  /// An empty column of the store's memory, for a thread that makes the
  /// columns of series not yet appended: moved into a series, it is not
  /// copied.
  FlowColumn newColumn() { return FlowColumn(ColumnAllocator<float>(&columnMemory_)); }
  /// Makes room for `count` values in each series from `first` on, before
  /// any is stored, and gives back at once the memory past that room, so
  /// that it is never touched.
  void reserveValues(int first, size_t count);
  /// Gives back the column memory not in use: called once every column of
  /// the event is complete, it lowers the peak, which is reached while the
  /// tables are written.
  void releaseUnusedMemory() noexcept { columnMemory_.releaseUnused(); }
  const ColumnMemory& columnMemory() const { return columnMemory_; }

  /// Times of the rows of a file whose series share one time column (XP,
  /// URBS), in minutes once the reader is done; empty for other files.
  FlowColumn sharedTimes = newColumn();
  /// Minutes between rows when the reader places its rows itself (RORB
  /// tables, by their step numbers): the axis then runs from the first
  /// series' first time to its last in this step. 0 for other files.
  float rowStep = 0;
  /// The unit of the flows as the file states it ("m3/s"), or "" when it
  /// states none: the report labels its axes with it and never guesses.
  std::string flowUnit;

 private:
  std::vector<Series> series_;
};

}  // namespace quorvet
