#include "store/series_store.h"

#include <gtest/gtest.h>

namespace quorvet {
namespace {

// Columns kept from the event before are given back only for the series
// this event has not appended yet; those it has keep their values.
TEST(SeriesStore, KeptColumnsAreGivenBackOnlyBeyondTheSeriesAppended) {
  SeriesStore store;
  for (int n = 0; n < 3; ++n) {
    Series& s = store.append();
    s.values.assign(5000, 1.0f);
    s.localValues.assign(5000, 2.0f);
  }
  store.startEvent();
  store.append().values.assign(3, 7.0f);
  store.releaseKeptColumns();
  ASSERT_EQ(store.seriesCount(), 1);
  EXPECT_EQ(store.at(1).values, FlowColumn(3, 7.0f));
  // The slots after it hold nothing until they are appended again.
  for (int n = 2; n <= 3; ++n) {
    const Series& kept = store.at(n);
    EXPECT_EQ(kept.values.capacity(), 0u);
    EXPECT_EQ(kept.localValues.capacity(), 0u);
  }
  Series& again = store.append();
  EXPECT_TRUE(again.values.empty());
  again.values.push_back(4.0f);
  EXPECT_EQ(store.at(2).values, FlowColumn(1, 4.0f));
}

}  // namespace
}  // namespace quorvet
