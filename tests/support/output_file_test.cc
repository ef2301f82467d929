#include "support/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/conversion_error.h"
#include "support/unit_table.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::FakeConsole;

// Outputs are opened as a run opens them, through the unit table, by
// relative names in a temporary current folder.
using OutputFileTest = testing::InTempFolder;

// Several outputs written at once, block after block through the writer
// thread, each arriving whole and in order.
TEST_F(OutputFileTest, LargeOutputsArriveWhole) {
  FakeConsole fake;
  UnitTable units(fake.console);
  std::vector<int> unit;
  std::vector<std::string> expected(3);
  for (int k = 0; k < 3; ++k) unit.push_back(units.openOutput("big" + std::to_string(k)));
  for (int row = 0; row < 200000; ++row)
    for (int k = 0; k < 3; ++k) {
      const std::string text = std::to_string(k) + " row " + std::to_string(row);
      units.output(unit[k]).line(text);
      units.output(unit[k]).flushIfFull();
      expected[k] += text + std::string(platform::kLineEnd);
    }
  for (int k = 0; k < 3; ++k) {
    units.close(unit[k]);
    EXPECT_EQ(expected[k], testing::readFile("big" + std::to_string(k))) << k;
  }
}

TEST_F(OutputFileTest, FullDiskEndsTheRunNamingTheFile) {
  // A last block written on closing, and blocks handed to the writer
  // thread before it: the failure is reported either way.
  for (const int rows : {1, 200000}) {
    FakeConsole fake;
    UnitTable units(fake.console);
    int unit = units.openOutput("/dev/full");
    try {
      for (int row = 0; row < rows; ++row) {
        units.output(unit).line("anything");
        units.output(unit).flushIfFull();
      }
      units.close(unit);
      FAIL() << "no failure reported";
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string("ERROR - Could not write output file /dev/full: ") + strerror(ENOSPC),
                error.what());
    }
  }
}

// Only buffers with room for two blocks are kept: one without (an output's
// given back twice) would be handed out first, and the next output would
// take new memory while a buffer with room waits.
TEST(SpareOutputBuffers, OnlyBuffersWithRoomAreKept) {
  std::string buffer = takeSpareBuffer();
  const char* room = buffer.data();
  keepSpareBuffer(std::move(buffer));
  keepSpareBuffer(std::string());
  keepSpareBuffer(std::string(100, 'x'));
  std::string again = takeSpareBuffer();
  EXPECT_EQ(room, again.data());
  EXPECT_GE(again.capacity(), 2 * OutputFile::kBlock);
  keepSpareBuffer(std::move(again));
}

}  // namespace
}  // namespace quorvet
