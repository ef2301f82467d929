#include "store/series_store.h"

#include <gtest/gtest.h>

#include <thread>

namespace quorvet {
namespace {

// One event of `count` series of `values` each, their local flows made on
// another thread and moved in, as the WBNM reader's second thread does.
void oneEvent(SeriesStore& store, int count, int values) {
  store.startEvent();
  std::vector<FlowColumn> made(static_cast<size_t>(count));
  std::thread other([&] {
    for (FlowColumn& column : made) {
      column = store.newColumn();
      column.assign(static_cast<size_t>(values), 2.0f);
    }
  });
  for (int n = 0; n < count; ++n) store.append().values.assign(static_cast<size_t>(values), 1.0f);
  other.join();
  for (int n = 1; n <= count; ++n) {
    const float* data = made[static_cast<size_t>(n - 1)].data();
    store.at(n).localValues = std::move(made[static_cast<size_t>(n - 1)]);
    ASSERT_EQ(data, store.at(n).localValues.data());  // moved, not copied
  }
  store.releaseUnusedMemory();
}

// Every event has all of the store's column memory, whatever the sizes of
// the event before: a run of events holds what the largest needed.
TEST(SeriesStore, EachEventHasAllOfTheColumnMemory) {
  constexpr int kSeries = 10;
  const auto valuesOf = [](int event) { return 20000 + 4000 * event; };
  SeriesStore largestAlone;
  oneEvent(largestAlone, kSeries, valuesOf(19));
  for (const bool growing : {true, false}) {
    SeriesStore store;
    for (int k = 0; k < 20; ++k) {
      const int values = valuesOf(growing ? k : 19 - k);
      oneEvent(store, kSeries, values);
      ASSERT_EQ(store.seriesCount(), kSeries);
      EXPECT_EQ(store.at(kSeries).values, FlowColumn(static_cast<size_t>(values), 1.0f));
      EXPECT_EQ(store.at(1).localValues, FlowColumn(static_cast<size_t>(values), 2.0f));
    }
    EXPECT_EQ(largestAlone.columnMemory().heldBytes(), store.columnMemory().heldBytes()) << growing;
    store.startEvent();
    EXPECT_TRUE(store.append().values.empty());
    EXPECT_TRUE(store.sharedTimes.empty());
  }
}

}  // namespace
}  // namespace quorvet
