#include "support/units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "driver/run_loop.h"
#include "support/build_info.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::FakeConsole;
using testing::TempDir;

// Unit-table tests work with relative names in a temporary current folder.
class UnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(nullptr, getcwd(old_, sizeof old_));
    ASSERT_EQ(0, chdir(dir_.path().c_str()));
  }
  void TearDown() override { ASSERT_EQ(0, chdir(old_)); }

  // Runs `body` and returns the status it ended the run with, or -1.
  template <typename F>
  int ends(FakeConsole& fake, UnitTable& units, F body) {
    try {
      body();
    } catch (const ConversionError& error) {
      return reportFailure(error, fake.console, units);
    }
    return -1;
  }

  TempDir dir_;
  char old_[4096];
};

TEST_F(UnitsTest, OpensReadsAndReusesUnits) {
  dir_.write("a.out", "line 1\r\nline 2");
  FakeConsole fake;
  UnitTable units(fake.console);
  int in = units.openInput("  a.out ");
  EXPECT_EQ(1001, in);
  std::string_view line;
  ASSERT_TRUE(units.input(in).lines().next(line));
  EXPECT_EQ("line 1", line);
  int out = units.openOutput("b.csv");
  EXPECT_EQ(1002, out);
  units.output(out).line("x");
  units.close(in);
  EXPECT_EQ(0, in);
  units.close(out);
  EXPECT_EQ(1001, units.openOutput("c.csv"));
  int none = 0, outside = 7;
  units.close(none);
  units.close(outside);
  EXPECT_EQ(7, outside);
  EXPECT_EQ(testing::asWritten("x\n"), dir_.read("b.csv"));
  EXPECT_EQ(
      "\nTrying to open file a.out...OK.\nOpened File Unit:1001\n"
      "\nTrying to open file b.csv...OK.  File Unit:1002\n"
      "...Closed File Unit:1001\n...Closed File Unit:1002\n"
      "\nTrying to open file c.csv...OK.  File Unit:1001\n",
      fake.out.str());
}

// Regular files are read in one piece at their size; files that report no
// size (here one of /proc) are read in chunks. Either way every byte arrives.
TEST_F(UnitsTest, InputFilesAreReadWhole) {
  std::vector<std::string> names, contents;
  // Around the read chunk, and around the size from which large pages are
  // asked for.
  for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537},
                      size_t{300001}, size_t{2} << 20, (size_t{2} << 20) + 1}) {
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

TEST_F(UnitsTest, MissingInputAsksForAnotherName) {
  dir_.write("real.out", "data\n");
  FakeConsole fake("\nreal.out\n");
  UnitTable units(fake.console);
  int unit = units.openInput("gone.out");
  EXPECT_EQ("real.out", units.input(unit).name());
  EXPECT_EQ(
      "\nTrying to open file gone.out...\nCHECK 0008 - \"gone.out\" cannot be found\n"
      "\nCheck file exists and press enter or enter another file name: "
      "\nNo file name entered.  Trying file again...\n"
      "\nTrying to open file gone.out...\nCHECK 0008 - \"gone.out\" cannot be found\n"
      "\nCheck file exists and press enter or enter another file name: "
      "\nTrying to open file real.out...OK.\nOpened File Unit:1001\n",
      fake.out.str());
}

TEST_F(UnitsTest, NobodyToAnswerEndsTheRunInsteadOfWaiting) {
  FakeConsole fake;  // standard input already exhausted
  UnitTable units(fake.console);
  EXPECT_EQ(1, ends(fake, units, [&] { units.openInput("gone.out"); }));
  EXPECT_NE(std::string::npos,
            fake.out.str().find("ERROR - Cannot open gone.out: no console input to give another "
                                "file name.\n\nPress Enter to Close\n"));

  ASSERT_TRUE(std::filesystem::create_directory(testing::utf8Path(dir_.path() + "/folder.ts1")));
  FakeConsole once("\n");  // one Enter, then nothing
  UnitTable units2(once.console);
  EXPECT_EQ(1, ends(once, units2, [&] { units2.openOutput("folder.ts1"); }));
  const std::string text = once.out.str();
  const std::string dialogue =
      "Can't Open\n\n Can't open: folder.ts1\n\n Another application or user maybe using it,\n"
      "    or the file's folder does not exist.\n If so, close the file or create file path.\n"
      "\nPress Enter to Continue\n";
  EXPECT_NE(std::string::npos,
            text.find("\nTrying to open file folder.ts1..." + dialogue + dialogue +
                      "\nERROR - Could not create output file folder.ts1: "));
}

TEST_F(UnitsTest, AlreadyOpenOutputIsClosedOnYesOrRenamed) {
  FakeConsole fake("y\nn\nother.csv\n");
  UnitTable units(fake.console);
  int first = units.openOutput("same.csv");
  units.output(first).line("kept");
  int second = units.openOutput("same.csv");
  EXPECT_EQ(1002, second);
  int third = units.openOutput("same.csv");
  EXPECT_EQ("other.csv", units.output(third).name());
  EXPECT_NE(std::string::npos,
            fake.out.str().find("\nTrying to open file same.csv...\nsame.csv is already open, "
                                "close it? OK.  File Unit:1002\n"));
  // The first unit stays marked open: closing it again reports it again.
  units.close(first);
  EXPECT_NE(std::string::npos, fake.out.str().find("...Closed File Unit:1001\n"));
}

TEST_F(UnitsTest, ThousandUnitsThenNoFreeNumbers) {
  FakeConsole fake;
  UnitTable units(fake.console);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(1001 + i, units.openOutput("f" + std::to_string(i)));
  EXPECT_EQ(1, ends(fake, units, [&] { units.openOutput("one_more"); }));
  EXPECT_EQ("No free file numbers.\n", fake.out.str().substr(fake.out.str().size() - 22));
}

TEST_F(UnitsTest, EmptyNameBailsOut) {
  FakeConsole fake;
  UnitTable units(fake.console);
  EXPECT_EQ(1, ends(fake, units, [&] { units.openOutput("   "); }));
  EXPECT_EQ(std::string("\nEmpty filename specified.  Bailing out.  Please contact ") +
                supportEmail() + ".\nPress Enter to Close\n",
            fake.out.str());
}

// Several outputs written at once, block after block through the writer
// thread, each arriving whole and in order.
TEST_F(UnitsTest, LargeOutputsArriveWhole) {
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

// An input is read whole when it is opened: another program that cuts it
// short afterwards does not change what the run converts. Large inputs
// reuse the memory of closed ones, and each holds its own bytes only.
TEST_F(UnitsTest, InputsAreHeldWholeFromTheirOpening) {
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

TEST_F(UnitsTest, FullDiskEndsTheRunNamingTheFile) {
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

}  // namespace
}  // namespace quorvet
