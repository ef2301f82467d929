#include "support/output_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/conversion_error.h"
#include "support/unit_table.h"
#include "support/work_aside.h"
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

// /dev/full, opened directly: a run refuses a device as an output.
OutputFile fullDisk() { return OutputFile("/dev/full", platform::createForWriting("/dev/full")); }

TEST_F(OutputFileTest, FullDiskEndsTheRunNamingTheFile) {
  // A last block written on closing, and blocks handed to the writer
  // thread before it: the failure is reported either way.
  for (const int rows : {1, 200000}) {
    OutputFile out = fullDisk();
    try {
      for (int row = 0; row < rows; ++row) {
        out.line("anything");
        out.flushIfFull();
      }
      out.close();
      FAIL() << "no failure reported";
    } catch (const ConversionError& error) {
      EXPECT_EQ(std::string("ERROR - Could not write output file /dev/full: ") + strerror(ENOSPC),
                error.what());
    }
  }
}

// Rows of `length` bytes, "\n" included, each telling its number.
void makeRows(size_t length, size_t from, size_t to, std::string& text) {
  for (size_t row = from; row < to; ++row) {
    std::string line = std::to_string(row) + " row";
    line.resize(length - 1, '.');
    text += line + "\n";
  }
}

// A table between other text arrives whole and in order, whether a second
// thread makes and writes its later half or not: tables of no row, one, a
// few, many (an odd count, halves ending inside a block), and rows longer
// than a block.
TEST_F(OutputFileTest, TablesArriveWholeOnOneThreadOrTwo) {
  const struct {
    size_t rows, length;
  } cases[] = {{0, 30}, {1, 30}, {5, 30}, {100001, 30}, {23, 200000}};
  for (const bool aside : {false, true}) {
    const WorkAsideSetting setting(aside);
    for (const auto& c : cases) {
      FakeConsole fake;
      UnitTable units(fake.console);
      int unit = units.openOutput("table");
      units.output(unit).line("before");
      units.output(unit).writeRows(
          c.rows, c.length,
          [&](size_t from, size_t to, std::string& text) { makeRows(c.length, from, to, text); });
      units.output(unit).line("after");
      units.close(unit);
      std::string expected;
      makeRows(c.length, 0, c.rows, expected);
      expected = "before\n" + expected + "after\n";
      std::string onFile;
      for (const char ch : expected)
        onFile += ch == '\n' ? std::string(platform::kLineEnd) : std::string(1, ch);
      // Compared whole, not shown: the texts run to megabytes.
      const std::string written = testing::readFile("table");
      EXPECT_TRUE(written == onFile) << c.rows << " rows of " << c.length << ", aside " << aside
                                     << ": " << written.size() << " bytes";
    }
  }
}

// Rows that cannot be made, in either half, and a file that cannot be
// written end the writing with their own failure.
TEST_F(OutputFileTest, FailuresWhileWritingRowsReachTheCaller) {
  const WorkAsideSetting aside(true);
  constexpr size_t kRows = 100001, kLength = 30;
  for (const size_t failing : {size_t{0}, size_t{70000}}) {
    FakeConsole fake;
    UnitTable units(fake.console);
    int unit = units.openOutput("failing");
    try {
      units.output(unit).writeRows(kRows, kLength, [&](size_t from, size_t to, std::string& text) {
        if (from <= failing && failing < to)
          throw std::runtime_error("row " + std::to_string(failing));
        makeRows(kLength, from, to, text);
      });
      FAIL() << "no failure for row " << failing;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ("row " + std::to_string(failing), error.what());
    }
  }

#ifndef _WIN32
  OutputFile out = fullDisk();
  try {
    out.writeRows(kRows, kLength, [&](size_t from, size_t to, std::string& text) {
      makeRows(kLength, from, to, text);
    });
    out.close();
    FAIL() << "no failure reported";
  } catch (const ConversionError& error) {
    EXPECT_EQ(std::string("ERROR - Could not write output file /dev/full: ") + strerror(ENOSPC),
              error.what());
  }
#endif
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
