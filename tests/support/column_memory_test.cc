#include "support/column_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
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
void allocateFillAndCheck(ColumnMemory& memory, unsigned char seed) {
  const size_t sizes[] = {100, 4095, 4096, 20000, 20001, 65536, (size_t{9} << 20) + 3};
  std::vector<Column> columns;
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 40; ++k) {
      const size_t size = sizes[(k + round) % std::size(sizes)];
      const auto mark = static_cast<unsigned char>(seed + columns.size());
      auto* bytes = static_cast<unsigned char*>(memory.allocate(size));
      std::memset(bytes, mark, size);
      columns.push_back({bytes, size, mark});
      // What was not yet handed out goes back now and then, as after each
      // file: nothing handed out may go with it.
      if (k % 7 == 0) memory.releaseUnused();
    }
    for (const Column& c : columns)
      for (size_t i = 0; i < c.size; i += 997) ASSERT_EQ(c.mark, c.bytes[i]);
    // Every other one back, to be handed out again in the next round.
    std::vector<Column> kept;
    for (size_t i = 0; i < columns.size(); ++i) {
      if (i % 2 == 0)
        memory.free(columns[i].bytes, columns[i].size);
      else
        kept.push_back(columns[i]);
    }
    columns = kept;
  }
  for (const Column& c : columns) memory.free(c.bytes, c.size);
}

TEST(ColumnMemory, ColumnsNeverOverlap) {
  ColumnMemory memory;
  std::thread other([&] { allocateFillAndCheck(memory, 100); });
  allocateFillAndCheck(memory, 1);
  other.join();
}

// One file's columns: `count` of `bytes` each, written, then given back.
// Returns the bytes held while they were out.
size_t oneFile(ColumnMemory& memory, int count, size_t bytes) {
  memory.reuseAll();
  std::vector<void*> columns;
  for (int i = 0; i < count; ++i) {
    auto* column = static_cast<char*>(memory.allocate(bytes));
    column[0] = column[bytes - 1] = 1;
    columns.push_back(column);
  }
  const size_t held = memory.heldBytes();
  memory.releaseUnused();
  for (void* column : columns) memory.free(column, bytes);
  return held;
}

// Files of different sizes, in either order, hold no more memory than the
// largest of them alone; a smaller file after them gives back the blocks
// it does not reach.
TEST(ColumnMemory, AFileHoldsWhatTheLargestNeededNotTheSum) {
  constexpr int kColumns = 10;
  const auto bytesOf = [](int file) { return (size_t{1} << 20) + size_t{160} * 1024 * file; };
  ColumnMemory largestAlone;
  const size_t largest = oneFile(largestAlone, kColumns, bytesOf(19));
  for (const bool growing : {true, false}) {
    ColumnMemory memory;
    size_t most = 0;
    for (int k = 0; k < 20; ++k)
      most = std::max(most, oneFile(memory, kColumns, bytesOf(growing ? k : 19 - k)));
    EXPECT_EQ(largest, most) << growing;
    oneFile(memory, 1, 4096);
    EXPECT_LE(memory.heldBytes(), size_t{32} << 20) << growing;
  }
}

// What a file used is handed out again to the next, whatever its sizes;
// but never while a column of it is still out.
TEST(ColumnMemory, MemoryIsHandedOutAgainOnlyOnceEveryColumnIsBack) {
  ColumnMemory memory;
  auto* first = static_cast<char*>(memory.allocate(40000));
  std::memset(first, 7, 40000);
  memory.reuseAll();  // `first` is still out
  auto* second = static_cast<char*>(memory.allocate(5000));
  EXPECT_TRUE(second >= first + 40000 || second + 5000 <= first);
  std::memset(second, 8, 5000);
  EXPECT_EQ(7, first[39999]);
  memory.free(first, 40000);
  memory.free(second, 5000);
  memory.reuseAll();
  void* third = memory.allocate(123456);
  if (memory.heldBytes() != 0) {  // carved, not from the heap
    EXPECT_EQ(first, third);
  }
  memory.free(third, 123456);
}

// Without a memory, columns come from the heap; a copy of a column never
// takes the memory of the one it copies, a moved column takes it along.
TEST(ColumnAllocator, CopiesAreTheHeapsAndMovesKeepTheirMemory) {
  ColumnMemory memory;
  using Column = std::vector<float, ColumnAllocator<float>>;
  Column column{ColumnAllocator<float>(&memory)};
  column.assign(5000, 2.5f);
  const auto copy = column;
  EXPECT_EQ(ColumnAllocator<float>(), copy.get_allocator());
  const float* data = column.data();
  Column moved;
  moved = std::move(column);
  EXPECT_EQ(data, moved.data());
  EXPECT_EQ(ColumnAllocator<float>(&memory), moved.get_allocator());
  EXPECT_EQ(copy, moved);
}

}  // namespace
}  // namespace quorvet
