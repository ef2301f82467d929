#include "support/input_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/unit_table.h"
#include "support/work_aside.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::FakeConsole;

// Inputs are opened as a run opens them, through the unit table, by
// relative names in a temporary current folder.
using InputFileTest = testing::InTempFolder;

// Regular files are read in one piece at their size (large ones in two
// halves at once); files that report no size (here one of /proc) are read
// in chunks. Either way every byte arrives.
TEST_F(InputFileTest, InputFilesAreReadWhole) {
  const WorkAsideSetting twoThreads(true);
  std::vector<std::string> names, contents;
  // Around the read chunk, around the size from which large pages are
  // asked for, and around the smallest file read in halves.
  for (size_t size :
       {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, size_t{300001},
        size_t{2} << 20, (size_t{2} << 20) + 1, (size_t{4} << 20) - 1, (size_t{5} << 20) + 3}) {
    std::string bytes(size, ' ');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i * 7 % 26);
    names.push_back("in" + std::to_string(size));
    contents.push_back(bytes);
    dir_.write(names.back(), bytes);
  }
  std::ifstream proc("/proc/version");
  if (proc) {
    names.push_back("/proc/version");
    contents.emplace_back(std::istreambuf_iterator<char>(proc), std::istreambuf_iterator<char>());
  }
  FakeConsole fake;
  UnitTable units(fake.console);
  for (size_t i = 0; i < names.size(); ++i) {
    int in = units.openInput(names[i]);
    EXPECT_EQ(contents[i], units.input(in).bytes()) << names[i];
    units.close(in);
  }
}

// An input is read whole when it is opened: another program that cuts it
// short afterwards does not change what the run converts. Large inputs
// reuse the memory of closed ones, and each holds its own bytes only.
TEST_F(InputFileTest, InputsAreHeldWholeFromTheirOpening) {
  FakeConsole fake;
  UnitTable units(fake.console);
  const size_t mib = size_t{1} << 20;
  const std::pair<size_t, char> files[] = {
      {3 * mib, 'a'}, {5 * mib + 7, 'b'}, {2 * mib + 3, 'c'}, {4 * mib, 'd'}, {100, 'e'}};
  for (const auto& [size, fill] : files) {
    dir_.write("big", std::string(size, fill) + "end");
    int input = units.openInput("big");
    std::filesystem::resize_file("big", 10);
    EXPECT_TRUE(units.input(input).bytes() == std::string(size, fill) + "end") << fill;
    units.close(input);
  }
}

// The block of a closed input serves the next input of the same unit
// table (the same run), never another table's: a worker's inputs never
// hold the memory of another's.
TEST_F(InputFileTest, AClosedInputsBlockServesItsOwnTablesNextInput) {
  dir_.write("first", std::string(300000, 'a'));
  dir_.write("second", std::string(200000, 'b'));
  FakeConsole fake;
  UnitTable units(fake.console), other(fake.console);
  int input = units.openInput("first");
  const char* block = units.input(input).bytes().data();
  units.close(input);
  int elsewhere = other.openInput("second");
  EXPECT_NE(block, other.input(elsewhere).bytes().data());
  int again = units.openInput("second");
  EXPECT_EQ(block, units.input(again).bytes().data());
  EXPECT_TRUE(units.input(again).bytes() == std::string(200000, 'b'));
}

}  // namespace
}  // namespace quorvet
