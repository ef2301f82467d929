/*
 * Checks the .ts2 writer end to end. Each test fills a SeriesStore, writes it to a file in a
 * temporary directory, and compares the whole text along with the console messages and warning
 * count.
 */
#include "writers/ts2_writer.h"

#include <gtest/gtest.h>

#include "store/series_store.h"
#include "support/output_file.h"
#include "support/platform.h"
#include "test_support.h"

namespace quorvet::testing {
namespace {

struct Ts2Run {
  FakeConsole fake;
  SeriesStore store;
  TempDir dir;

  // valueCount is taken from the values, so it always matches the column handed over.
  void add(const std::string& id, FlowColumn times, FlowColumn values) {
    Series& s = store.append();
    s.name = id;
    s.valueCount = static_cast<int>(values.size());
    s.hourTimes = std::move(times);
    s.values = std::move(values);
  }

  std::string write() {
    const std::string path = dir.path() + "/out.ts2";
    OutputFile out(path, platform::createForWriting(path));
    writeTs2(store, fake.console, out);
    // The file is closed before it is read back, so the read sees the finished output.
    out.close();
    return testing::asLf(dir.read("out.ts2"));
  }
};

TEST(Ts2Writer, ShorterSeriesGetBlankCellPairs) {
  Ts2Run t;
  t.add("A", {0.0f, 0.5f}, {1.5f, 1.7f});
  t.add("B", {0.0f}, {2.0f});
  // Each series is a time cell and a value cell, 12 characters wide. Rows past a series' end get
  // blank cells of the same width.
  EXPECT_EQ(
      "\"Time_A\",\"A\",\"Time_B\",\"B\"\n"
      "      0.0000,       1.500,      0.0000,       2.000\n"
      "      0.5000,       1.700,            ,            \n",
      t.write());
  EXPECT_EQ("\nWriting to .ts2 file...\n", t.fake.out.str());
}

TEST(Ts2Writer, OneSeriesHasNoLeadingComma) {
  Ts2Run t;
  // 123456789 with three decimals does not fit 12 characters, so twelve asterisks fill the cell.
  t.add("Gauge A - Recd", {-0.25f, 1234.5f}, {-3.25f, 123456789.0f});
  EXPECT_EQ(
      "\"Time_Gauge A - Recd\",\"Gauge A - Recd\"\n"
      "     -0.2500,      -3.250\n"
      "   1234.5000,************\n",
      t.write());
}

// Names are quoted cells: a quote inside is doubled, a comma stays; a line
// end, which no quotes make safe for line readers, is replaced with a
// warning.
TEST(Ts2Writer, NamesStayInTheirCells) {
  Ts2Run t;
  t.add("a\"b,c", {0.0f}, {1.0f});
  t.add("J\n3", {0.0f}, {2.0f});
  EXPECT_EQ(
      "\"Time_a\"\"b,c\",\"a\"\"b,c\",\"Time_J_3\",\"J_3\"\n"
      "      0.0000,       1.000,      0.0000,       2.000\n",
      t.write());
  EXPECT_EQ(
      "\nWriting to .ts2 file...\nWARNING - Location \"J\\n3\": its name holds a line end, which a "
      ".ts2 header cell cannot hold; it is written as \"J_3\".\n",
      t.fake.out.str());
  // Only the name holding a line end warns; the quote and comma need no warning.
  EXPECT_EQ(1, t.fake.console.warnings());
}

}  // namespace
}  // namespace quorvet::testing
