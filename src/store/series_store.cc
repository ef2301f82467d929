/*
 * Holds the series of one event, carving every column out of memory that is reused event after
 * event.
 */
#include "store/series_store.h"

namespace quorvet {

Series& SeriesStore::append() {
  series_.emplace_back(ColumnAllocator<float>(&columnMemory_));
  return series_.back();
}

void SeriesStore::startEvent() {
  // The series and the old time column are dropped before reuseAll, so none still holds its
  // memory.
  series_.clear();
  sharedTimes = newColumn();
  rowStep = 0;
  flowUnit.clear();
  columnMemory_.reuseAll();
}

void SeriesStore::reserveValues(int first, size_t count) {
  for (int n = first; n <= seriesCount(); ++n) at(n).values.reserve(count);
  columnMemory_.releaseUnused();
}

}  // namespace quorvet
