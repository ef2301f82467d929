#include "support/blocks_in_order.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "support/work_aside.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::FakeConsole;
using testing::TempDir;

// Blocks of many sizes: some far below the output's block, some above it.
void makeBlock(size_t block, std::string& text) {
  const size_t lines = (block * 7919) % 40000;
  for (size_t line = 0; line < lines; ++line)
    text += "block " + std::to_string(block) + " line " + std::to_string(line) + "\n";
}

std::string expectedText(size_t blocks) {
  std::string text = "before\n";
  for (size_t block = 0; block < blocks; ++block) makeBlock(block, text);
  text += "after\n";
  if (platform::kLineEnd != "\n") {
    std::string translated;
    for (const char c : text) {
      if (c == '\n')
        translated += platform::kLineEnd;
      else
        translated.push_back(c);
    }
    return translated;
  }
  return text;
}

// The file holds the text before, every block in order and the text after,
// whether a spare thread makes half the blocks or none does.
TEST(BlocksInOrder, SameBytesWithASpareThreadOrNone) {
  const TempDir dir;
  for (const int spare : {0, 1}) {
    const WorkAsideSetting setting(spare == 1);
    for (const size_t blocks : {0, 1, 2, 5, 64}) {
      FakeConsole fake;
      UnitTable units(fake.console);
      const std::string name = dir.path() + "/out" + std::to_string(blocks);
      int unit = units.openOutput(name);
      units.output(unit).line("before");
      writeBlocksInOrder(units.output(unit), blocks, makeBlock);
      units.output(unit).line("after");
      units.close(unit);
      // Compared whole, not shown: the texts run to megabytes.
      const std::string written = testing::readFile(name);
      EXPECT_TRUE(written == expectedText(blocks))
          << blocks << " blocks, spare threads " << spare << ": " << written.size() << " bytes";
    }
  }
}

// A block that cannot be made, on either thread, and an output that cannot
// be written end the writing with their own failure, without waiting for
// ever on the other thread.
TEST(BlocksInOrder, FailuresReachTheCaller) {
  const TempDir dir;
  const WorkAsideSetting setting(true);
  for (const size_t failing : {0, 1, 2, 3, 40}) {
    FakeConsole fake;
    UnitTable units(fake.console);
    int unit = units.openOutput(dir.path() + "/failing");
    auto make = [&](size_t block, std::string& text) {
      if (block == failing) throw std::runtime_error("block " + std::to_string(block));
      makeBlock(block, text);
    };
    try {
      writeBlocksInOrder(units.output(unit), 64, make);
      FAIL() << "no failure for block " << failing;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ("block " + std::to_string(failing), error.what());
    }
  }

#ifndef _WIN32
  FakeConsole fake;
  UnitTable units(fake.console);
  int unit = units.openOutput("/dev/full");
  try {
    writeBlocksInOrder(units.output(unit), 64, makeBlock);
    units.close(unit);
    FAIL() << "no failure reported";
  } catch (const ConversionError& error) {
    EXPECT_EQ(std::string("ERROR - Could not write output file /dev/full: ") + strerror(ENOSPC),
              error.what());
  }
#endif
}

}  // namespace
}  // namespace quorvet
