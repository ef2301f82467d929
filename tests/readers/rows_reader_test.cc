/*
 * Drives the row-data reader through the harness on in-memory text. It checks how the text is
 * split into blocks, the name each block gets, and the values and times each block holds. It also
 * checks the console lines the reader prints. A read returns -1 when the run goes on and 1 when a
 * bad block ends it.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace quorvet::testing {
namespace {

// Harness fixed to the row-data input kind.
struct RowsRun : Harness {
  RowsRun() : Harness(InputKind::Rows) {}
};

// The tab in the first name line is dropped, while the space in "Inflow B" is kept. One block's
// values may span several lines and be split by commas. Times count the values from 1, so 13
// values run from time 1 to 13, and row data also gets hour times 1, 2 and so on.
TEST(RowsReader, ReadsBlocksInReadingOrder) {
  RowsRun r;
  ASSERT_EQ(-1, r.read("\n"
                       "Inflow\tA\n"
                       " 1 2 3 4 5\n"
                       " 6 7 8 9 10\n"
                       " 11 12 13\n"
                       "Inflow B\n"  // ends the block above and names the next
                       " 1.5, 2.5\n"
                       "\n"
                       "7 8 9\n"  // no name line: the first line names the block
                       "10 abc\n"
                       "20 30"));
  EXPECT_EQ(
      "Extracting row data for InflowA\n"
      "Extracting row data for Inflow B\n"
      "Extracting row data for 7 8 9\n"
      "Extracting row data for 10 abc\n",
      r.console());
  ASSERT_EQ(4, r.run.store.seriesCount());
  EXPECT_EQ("InflowA", r.series(1).name);
  EXPECT_EQ(13, r.series(1).valueCount);
  EXPECT_FLOAT_EQ(13.0f, r.series(1).value(13));
  EXPECT_FLOAT_EQ(1.0f, r.series(1).firstTime);
  EXPECT_FLOAT_EQ(13.0f, r.series(1).lastTime);
  EXPECT_EQ((FlowColumn{1.5f, 2.5f}), r.series(2).values);
  EXPECT_EQ((FlowColumn{1.0f, 2.0f}), r.series(2).hourTimes);
  EXPECT_EQ((FlowColumn{7.0f, 8.0f, 9.0f}), r.series(3).values);
  EXPECT_EQ((FlowColumn{20.0f, 30.0f}), r.series(4).values);
  EXPECT_EQ(0, r.run.locations.count());  // row data has no peaks
}

// Only spaces come before the values, so the console shows an empty name while the series itself
// is named "in".
TEST(RowsReader, BlankNameTakesTheFileName) {
  RowsRun r;
  ASSERT_EQ(-1, r.read(std::string(100, ' ') + "1 2\n"));
  EXPECT_EQ("Extracting row data for \n", r.console());
  EXPECT_EQ("in", r.series(1).name);
}

// One line of 20000 values, then 10001 two-line blocks after W, which gives 10001 + 1 = 10002
// series.
TEST(RowsReader, NoLimitOnValuesOrBlocks) {
  std::string text = "W\n";
  for (int i = 0; i < 20000; ++i) text += " 1";
  text += "\n";
  for (int i = 0; i < 10001; ++i) text += "x\n1\n";
  RowsRun r;
  ASSERT_EQ(-1, r.read(text));
  ASSERT_EQ(10002, r.run.store.seriesCount());
  EXPECT_EQ(20000, r.series(1).valueCount);
}

// The line number is right-aligned after "line", and the run then closes with a blank line and the
// prompt. On failure only the last 300 console characters are shown.
TEST(RowsReader, BadBlocksEndTheRun) {
  struct Case {
    std::string input, console;
  } cases[] = {
      // A line that cannot be parsed is reported at its own line.
      {"A\n1 2\nB\n3,,4\n",
       "Extracting row data for A\nExtracting row data for B\n"
       "ERROR - Reading input file at line           4\n"},
      {"A\n1 2\n1 2e\n",
       "Extracting row data for A\nERROR - Reading input file at line           3\n"},
  };
  for (const Case& c : cases) {
    RowsRun r;
    EXPECT_EQ(1, r.read(c.input)) << c.input.substr(0, 20);
    EXPECT_TRUE(r.console().ends_with(c.console + "\nPress Enter to Close\n"))
        << r.console().substr(r.console().size() > 300 ? r.console().size() - 300 : 0);
  }
}

}  // namespace
}  // namespace quorvet::testing
