#include "store/series_store.h"

#include <algorithm>

namespace quorvet {

Series& SeriesStore::append() {
  if (static_cast<size_t>(count_) == series_.size()) series_.emplace_back();
  Series& s = series_[static_cast<size_t>(count_++)];
  s.name.clear();
  s.valueCount = 0;
  s.firstTime = s.lastTime = 0;
  s.firstRow = s.lastRow = 0;
  s.values.clear();
  s.localValues.clear();
  s.hourTimes.clear();
  return s;
}

void SeriesStore::releaseKeptColumns(int from) {
  for (size_t i = static_cast<size_t>(std::max({count_, from - 1, 0})); i < series_.size(); ++i) {
    Series& s = series_[i];
    FlowColumn().swap(s.values);
    FlowColumn().swap(s.localValues);
    FlowColumn().swap(s.hourTimes);
  }
}

}  // namespace quorvet
