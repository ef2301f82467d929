/*
 * Reads block text through a Durna harness and checks the stored series, the console lines, the
 * location count and peaks, and that bad headers or value lines end the read with 1 instead of -1.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "harness.h"

namespace quorvet::testing {
namespace {

struct DurnaRun : Harness {
  DurnaRun() : Harness(InputKind::Durna) {}
};

// Header fields are columns 6-10 for the number and 11-15 for the count: "QT   12    3" gives
// number 12 and count 3, printed as QT00012, and " Pit1" stays Pit1. Each block has a line of
// times in hours, then its values, in ten-column fields eight to a line; lines that are not
// headers, such as the HTR and "Qt R" lines, are passed over, and a lowercase qt is taken as QT.
constexpr const char* kBlocks =
    "DURNA hydrographs, 1% AEP\n"
    "QT   00012    3\n"
    "       0.0       0.5       1.0\n"
    "        25                 3.5\n"  // no decimal point; a blank field
    "HTR   not a header\n"
    "Qt R  nor this\n"
    "qt    Pit1   10\n"
    "      0.00      0.25      0.50      0.75      1.00      1.25      1.50      1.75\n"
    "      2.00      2.25\n"
    "       0.0       0.1       0.2       0.3       0.4       0.5       0.6       0.7\n"
    "       0.8       0.9\n"
    "\n"
    "QT      12    1\n"
    "       2.0\n"
    "       7.5\n"
    "RF            1\n"
    "       0.0\n"
    "       4.0";

TEST(DurnaReader, ReadsEveryBlockAsASeries) {
  DurnaRun r;
  ASSERT_EQ(-1, r.read(kBlocks));
  EXPECT_EQ(
      "Extracting DURNA data for QT00012 [3 values]\n...Finished Extracting Data\n"
      "Extracting DURNA data for QTPit1 [10 values]\n...Finished Extracting Data\n"
      "Extracting DURNA data for QT00012 [1 values]\n...Finished Extracting Data\n"
      "Extracting DURNA data for RF00000 [1 values]\n...Finished Extracting Data\n",
      r.console());
  ASSERT_EQ(4, r.run.store.seriesCount());
  // "        25", a blank field and "       3.5" give 25, 0 and 3.5.
  EXPECT_EQ((FlowColumn{25.0f, 0.0f, 3.5f}), r.series(1).values);
  EXPECT_EQ((FlowColumn{0.0f, 0.5f, 1.0f}), r.series(1).hourTimes);
  EXPECT_FLOAT_EQ(60.0f, r.series(1).lastTime);
  EXPECT_EQ(10, r.series(2).valueCount);
  EXPECT_FLOAT_EQ(0.9f, r.series(2).value(10));
  EXPECT_FLOAT_EQ(2.25f, r.series(2).hourTime(10));
  EXPECT_FLOAT_EQ(135.0f, r.series(2).lastTime);
  EXPECT_FLOAT_EQ(120.0f, r.series(3).firstTime);
  // Both QT00012 blocks are one location.
  EXPECT_EQ(3, r.run.locations.count());
  EXPECT_FLOAT_EQ(25.0f, r.peak("QT00012"));
}

TEST(DurnaReader, HeaderAsTheLastLineEndsTheFile) {
  DurnaRun r;
  EXPECT_EQ(-1, r.read("text\nQT   12    3\n"));
  EXPECT_EQ(0, r.run.store.seriesCount());
}

// A count of 0 or blanks, a count beyond the lines that follow, stray characters in either field,
// a block without its value line, or an unreadable field each fail; "QT      1210001" reads as
// number 12 and count 10001.
TEST(DurnaReader, BadBlocksEndTheRun) {
  struct Case {
    std::string input, console;
  } cases[] = {
      {"QT   12    0\n x\n",
       "\nERROR - Time-series QT00012 of in.dat at line 1 has 0 values: at least 1 is needed.\n"},
      {"x\nHQ   12     \n x\n",
       "\nERROR - Time-series HQ00012 of in.dat at line 2 has 0 values: at least 1 is needed.\n"},
      {"QT      1210001\n 0.0\n",
       "Extracting DURNA data for QT00012 [10001 values]\n"
       "ERROR - Reading input file at line           3\n"},
      {"QT      12 x 3\n x\n", "ERROR - Reading input file at line           1\n"},
      {"QT   12a   3\n x\n", "ERROR - Reading input file at line           1\n"},
      {"QT   12    3\n       0.0       0.5       1.0\n",
       "Extracting DURNA data for QT00012 [3 values]\n"
       "ERROR - Reading input file at line           3\n"},
      {"QT   12    3\n       0.0       0.5       1.0\n       1.0      1..5\n",
       "Extracting DURNA data for QT00012 [3 values]\n"
       "ERROR - Reading input file at line           3\n"},
  };
  for (const Case& c : cases) {
    DurnaRun r;
    EXPECT_EQ(1, r.read(c.input)) << c.input;
    EXPECT_TRUE(r.console().ends_with(c.console + "\nPress Enter to Close\n"))
        << c.input.substr(0, 40) << "\n"
        << r.console().substr(0, 2000);
  }
}

TEST(DurnaReader, MoreThanTenThousandSeriesOfMoreThanTenThousandValues) {
  auto header = [](int number, int values) {
    char text[20];
    std::snprintf(text, sizeof text, "QT   %5d%5d\n", number, values);
    return std::string(text);
  };
  std::string text;
  for (int k = 1; k <= 10001; ++k) text += header(k, 1) + " 0.0\n 1.0\n";
  text += header(20000, 20000);
  const std::string zeros(80, ' ');
  // 70 blanks then "       0.0" make one 80-column line of eight fields, seven blank and read as
  // 0; 2500 such lines each for times and values hold 20000.
  for (int line = 0; line < 2 * 2500; ++line) text += zeros.substr(0, 70) + "       0.0\n";
  DurnaRun r;
  EXPECT_EQ(-1, r.read(text));
  ASSERT_EQ(10002, r.run.store.seriesCount());
  EXPECT_EQ(10002, r.run.locations.count());
  EXPECT_EQ(20000, r.run.store.at(10002).valueCount);
}

}  // namespace
}  // namespace quorvet::testing
