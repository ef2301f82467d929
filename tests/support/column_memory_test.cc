#include "support/column_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

namespace quorvet {
namespace {

struct Column {
  unsigned char* bytes;
  size_t size;
  unsigned char mark;
};

// Columns of every kind of size (from the heap, carved from a block, a
// mapping of their own) never overlap and keep their bytes, also when freed
// ones are handed out again, two threads ask at once and the memory not
// handed out is given back.
void allocateFillAndCheck(unsigned char seed) {
  const size_t sizes[] = {100, 4095, 4096, 20000, 20001, 65536, (size_t{9} << 20) + 3};
  std::vector<Column> columns;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 40; ++k) {
      const size_t size = sizes[(k + round) % std::size(sizes)];
      const auto mark = static_cast<unsigned char>(seed + columns.size());
      auto* bytes = static_cast<unsigned char*>(allocateColumn(size));
      std::memset(bytes, mark, size);
      columns.push_back({bytes, size, mark});
      // What was not yet handed out goes back now and then, as after each
      // file: nothing handed out may go with it.
      if (k % 7 == 0) releaseUnusedColumnMemory();
    }
    for (const Column& c : columns)
      for (size_t i = 0; i < c.size; i += 997) ASSERT_EQ(c.mark, c.bytes[i]);
    // Every other one back, to be handed out again in the next round.
    std::vector<Column> kept;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i % 2 == 0)
        freeColumn(columns[i].bytes, columns[i].size);
      else
        kept.push_back(columns[i]);
    }
    columns = kept;
  }
  for (const Column& c : columns) freeColumn(c.bytes, c.size);
}

TEST(ColumnMemory, ColumnsNeverOverlap) {
  std::thread other([] { allocateFillAndCheck(100); });
  allocateFillAndCheck(1);
  other.join();
}

}  // namespace
}  // namespace quorvet
