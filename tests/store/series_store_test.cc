#include "store/series_store.h"

#include <gtest/gtest.h>

namespace quorvet {
namespace {

// Columns kept from the event before are given back from the series asked
// for on, and only for series this event has not appended yet: those it
// has keep their values.
TEST(SeriesStore, KeptColumnsAreGivenBackOnlyBeyondTheSeriesAppended) {
  for (const int from : {1, 2, 4}) {
    SeriesStore store;
    for (int n = 0; n < 4; ++n) {
      Series& s = store.append();
      s.values.assign(5000, 1.0f);
      s.localValues.assign(5000, 2.0f);
    }
    store.startEvent();
    store.append().values.assign(3, 7.0f);
    store.releaseKeptColumns(from);
    ASSERT_EQ(store.keptSeries(), 4);
    EXPECT_EQ(store.at(1).values, FlowColumn(3, 7.0f));
    for (int n = 2; n <= 4; ++n) {
      const Series& kept = store.at(n);
      const bool given = n >= from;
      EXPECT_EQ(kept.values.capacity() == 0, given) << from << ", " << n;
      EXPECT_EQ(kept.localValues.capacity() == 0, given) << from << ", " << n;
    }
    Series& again = store.append();
    EXPECT_TRUE(again.values.empty());
    again.values.push_back(4.0f);
    EXPECT_EQ(store.at(2).values, FlowColumn(1, 4.0f));
  }
}

}  // namespace
}  // namespace quorvet
