/*
 * Drives the Rafts reader with generated text: a header line, then for each hydrograph a name line
 * and its values in right-aligned fixed-width fields, five to a line. The fixture and the Harness
 * objects read text with read, or readNext for later events, giving -1 when the read ends normally
 * and 1 when it stops on an error, and expose run_.store, run_.locations, lines and the captured
 * console. Tests trace field-width detection, blank and embedded-blank fields, error line numbers,
 * very large inputs, multi-storm reading bounded by run.raftsStorms, and halves-versus-whole
 * reading with WorkAsideSetting on and off.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "harness.h"
#include "support/text.h"
#include "support/work_aside.h"
#include "test_support.h"

namespace quorvet {
namespace {

// A name line: ten columns the reader skips, then the name.
std::string nameLine(const std::string& name) { return "      1.00" + name + "\n"; }

// Values right-aligned in fields of `width`, five to a line.
std::string valueLines(const std::vector<double>& values, int width) {
  // "%*.3f" takes the width from the argument; a line end follows every fifth value and the last
  // one, so {1, 2, 3, 4, 5} at width 12 gives one 60-character line plus its line end.
  std::string out;
  char cell[64];
  for (size_t i = 0; i < values.size(); ++i) {
    std::snprintf(cell, sizeof cell, "%*.3f", width, values[i]);
    out += cell;
    if (i % 5 == 4 || i + 1 == values.size()) out += "\n";
  }
  return out;
}

class RaftsReaderTest : public ::testing::Test, protected testing::Harness {
 protected:
  // The file name appears in error messages, as in "of Q100.tot" below.
  RaftsReaderTest() : Harness(InputKind::Rafts) { run.inputName = "Q100.tot"; }
  std::string console() const { return Harness::console(); }
  quorvet::Run& run_ = run;
};

TEST_F(RaftsReaderTest, FieldWidthFollowsTheFirstValueLine) {
  struct Case {
    std::string line;  // the only value line
    size_t length;     // its length without trailing blanks
    int width;
    std::vector<float> values;
  };
  const std::string f12 = valueLines({1, 2, 3, 4, 5}, 12), f16 = valueLines({1, 2, 3, 4, 5}, 16);
  const std::string f20 = valueLines({1, 2, 3, 4}, 20);
  // Trimmed lengths traced here: 60 gives fields of 12, 61 and 80 give 16, 81 gives 20. At 16 the
  // 61-character line cuts the fourth field to "           4." and has no fifth, which reads as 0;
  // the 81st character "5" is a fifth 20-column field padded with blanks.
  const Case cases[] = {
      {f12.substr(0, 60), 60, 12, {1, 2, 3, 4, 5}},
      {f12.substr(0, 60) + std::string(20, ' '), 60, 12, {1, 2, 3, 4, 5}},
      // The short last field is padded with blanks.
      {f16.substr(0, 61), 61, 16, {1, 2, 3, 4, 0}},
      {f16.substr(0, 80), 80, 16, {1, 2, 3, 4, 5}},
      {f20.substr(0, 80) + "5", 81, 20, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(c.length, rtrim(c.line).size());
    // Empties the captured console so each case's find sees only its own output.
    fake.out.str("");
    // Header: storm 1, one subcatchment, 5 increments, a 5-minute step; then one name line and the
    // case's only value line.
    ASSERT_EQ(-1, read("    1    1    5      5.0000\n" + nameLine("Node_1") + c.line + "\n"));
    EXPECT_NE(std::string::npos,
              console().find("...Reading RAFTS Hydrograph: Node_1 (5g" + std::to_string(c.width) +
                             " format)...\n...Finished Extracting Data\n"));
    ASSERT_EQ(1, run_.store.seriesCount());
    EXPECT_EQ(c.values,
              std::vector<float>(run_.store.at(1).values.begin(), run_.store.at(1).values.end()));
  }
}

TEST_F(RaftsReaderTest, StoresValuesTimesAndCountsLines) {
  const std::string text = "    1    9    7      5.0000\n" + nameLine("Inflow A   ") +
                           // 12-character fields: 0.5, blank, "1 2.5", 7, 1.5E+02.
                           "       0.500" + std::string(12, ' ') + "     1 2.5  " + "           7" +
                           "     1.5E+02\n" + "      -1.000       2.000\n" + nameLine("Outlet") +
                           valueLines({1, 2, 3, 4, 5, 6, 7}, 16);
  run_.options.output = OutputForm::Ts2;  // which also keeps the times in hours
  ASSERT_EQ(-1, read(text));
  // The header's subcatchment count (9) is not used: the file ends first.
  ASSERT_EQ(2, run_.store.seriesCount());
  EXPECT_EQ(7, lines.lineNumber());

  const Series& a = run_.store.at(1);
  EXPECT_EQ("Inflow A", a.name);
  EXPECT_EQ(7, a.valueCount);
  // A field of blanks is zero; blanks inside a field are dropped.
  EXPECT_EQ((FlowColumn{0.5f, 0.0f, 12.5f, 7.0f, 150.0f, -1.0f, 2.0f}), a.values);
  // With a 5-minute step the seven values run from 5 to 7 × 5 = 35 minutes, kept in hours as 5/60
  // to 35/60.
  EXPECT_FLOAT_EQ(5.0f, a.firstTime);
  EXPECT_FLOAT_EQ(35.0f, a.lastTime);
  ASSERT_EQ(7u, a.hourTimes.size());
  EXPECT_FLOAT_EQ(5.0f / 60.0f, a.hourTimes[0]);
  EXPECT_FLOAT_EQ(35.0f / 60.0f, a.hourTimes[6]);

  // find matched "OUTLET" to Outlet here regardless of case; Outlet's peak 7 is the largest of its
  // values 1 to 7.
  EXPECT_EQ(150.0f, run_.locations.groupPeak(run_.locations.find("Inflow A"), 1));
  EXPECT_EQ(7.0f, run_.locations.groupPeak(run_.locations.find("OUTLET"), 1));
}

TEST_F(RaftsReaderTest, ReadsALastLineWithoutLineEnd) {
  // Header numbers split by single blanks are read too; the unterminated third line still counts,
  // so lineNumber is 3.
  ASSERT_EQ(-1, read("1 1 2 10.0\n" + nameLine("N") + "       3.000       4.500"));
  ASSERT_EQ(1, run_.store.seriesCount());
  EXPECT_EQ((FlowColumn{3.0f, 4.5f}), run_.store.at(1).values);
  EXPECT_EQ(3, lines.lineNumber());
}

TEST_F(RaftsReaderTest, BadInputEndsTheRunAtTheFaultyLine) {
  const std::string header = "    1    1    7      5.0000\n";
  const std::string values = valueLines({1, 2, 3, 4, 5, 6, 7}, 12);
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // Right-aligns the line number in 12 columns, as the reader prints it.
  const auto at = [](int line) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "ERROR - Reading input file at line%12d", line);
    return std::string(buf);
  };
  const Case cases[] = {
      {"empty file", "", at(1)},
      {"header with three numbers", "    1    1    7\n", at(1)},
      {"header with text", "    1    1 seven 5.0\n", at(1)},
      {"file ends after a name line", header + nameLine("N"), at(3)},
      {"file ends inside the values", header + nameLine("N") + "       1.000\n", at(4)},
      {"value that is not a number",
       header + nameLine("N") + values.substr(0, 61) + "       6.000       x.000\n", at(4)},
      {"trailing blank line", header + nameLine("N") + values + "\n", at(6)},
      {"no time increments", "    1    1    0      5.0000\n",
       "ERROR - The header at line 1 of Q100.tot gives 0 time increments; at least 1 is needed."},
      // Refused before a column is sized from it.
      {"more time increments than the file holds", "1 1 2000000000 5.0\n" + nameLine("N"),
       "ERROR - The header at line 1 of Q100.tot gives 2000000000 time increments: more than the "
       "rest of the file holds."},
      {"negative time increments", "1 1 -2000000000 5.0\n",
       "ERROR - The header at line 1 of Q100.tot gives -2000000000 time increments; at least 1 "
       "is needed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.out.str("");
    EXPECT_EQ(1, read(c.text));
    EXPECT_NE(std::string::npos, console().find(c.message + "\n")) << console();
  }
}

TEST_F(RaftsReaderTest, ReadsMoreThan10000HydrographsOfMoreThan10000Values) {
  std::string text = "1 1 1 5.0\n";
  // Each hydrograph has one value on a three-character line; 10001 of them pass the 10000 mark.
  for (int i = 1; i <= 10001; ++i) text += nameLine("N" + std::to_string(i)) + "1.0\n";
  EXPECT_EQ(-1, read(text));
  EXPECT_EQ(10001, run_.store.seriesCount());

  text = "1 1 20000 5.0\n" + nameLine("T");
  for (int line = 0; line < 4000; ++line)
    text += "       1.000       2.000       3.000       4.000       5.000\n";
  // Each read replaces what the previous one stored: the second read leaves one series of 4000 × 5
  // = 20000 values, the last being 5.
  EXPECT_EQ(-1, read(text));
  ASSERT_EQ(1, run_.store.seriesCount());
  EXPECT_EQ(20000, run_.store.at(1).valueCount);
  EXPECT_FLOAT_EQ(5.0f, run_.store.at(1).value(20000));
}

TEST_F(RaftsReaderTest, MultiStormEventsEndAtTheirLastLine) {
  // Two storms of three hydrographs of 12 values: 13 lines each.
  std::string text;
  // Each storm is a header plus 3 × (a name line and 12 values on three lines) = 13 lines, so
  // storm 2 ends at 26.
  for (int storm = 1; storm <= 2; ++storm) {
    // The header's sizes give way to the measured ones.
    text += std::to_string(storm) + " 3 99 1.0\n";
    for (const char* name : {"A", "B", "C"})
      text += nameLine(name) + valueLines(std::vector<double>(12, storm * 1.5), 12);
  }
  run_.options.multiEvent = run_.options.multiRafts = true;
  // Each entry gives hydrographs, values, step in minutes and the storm's last line: 12 values at
  // 10 minutes end at 120, at 5 minutes at 60.
  run_.raftsStorms = {{3, 12, 10.0f, 13}, {3, 12, 5.0f, 26}};
  run_.locations.startEvents(2);

  ASSERT_EQ(-1, read(text, 1));
  EXPECT_EQ(13, lines.lineNumber());
  EXPECT_EQ(3, run_.store.seriesCount());
  EXPECT_FLOAT_EQ(120.0f, run_.store.at(3).lastTime);
  EXPECT_NE(std::string::npos, console().find("...Reading RAFTS Hydrograph: C (5g12 format)...\n"
                                              "...Finished Extracting Data for storm: 1\n"));
  EXPECT_EQ(std::string::npos, console().find("...Finished Extracting Data\n"));

  ASSERT_EQ(-1, readNext(2));
  EXPECT_EQ(26, lines.lineNumber());
  EXPECT_EQ(3, run_.store.seriesCount());
  EXPECT_FLOAT_EQ(60.0f, run_.store.at(3).lastTime);
  EXPECT_NE(std::string::npos, console().find("...Finished Extracting Data for storm: 2\n"));

  const int b = run_.locations.find("B");
  // Each storm's flows are storm × 1.5, giving event peaks 1.5 and 3.0; groupPeak for 1 stays
  // -99999 in this mode.
  EXPECT_EQ(1.5f, run_.locations.eventPeak(b, 1));
  EXPECT_EQ(3.0f, run_.locations.eventPeak(b, 2));
  EXPECT_EQ(-99999.0f, run_.locations.groupPeak(b, 1));
}

// A large storm is read in two halves at once: what is read, and where a
// failure is found, are as when one thread reads it all, also when the
// hydrographs of the first half do not all take the same number of bytes.
TEST(RaftsReader, LargeStormsReadInHalvesAsInOne) {
  constexpr int kHydrographs = 100, kValues = 2000;
  struct Case {
    const char* what;
    int wideHydrograph = -1;  // written in fields of 16
    int badHydrograph1 = -1, badHydrograph2 = -1;
    size_t cutTo = std::string::npos;  // the file cut short there
    int claimed = kHydrographs;        // hydrographs the header gives
  } cases[] = {
      {"plain"},
      {"a wider hydrograph in the first half", 20},
      {"a wider hydrograph in the second half", 70},
      {"a bad value in the second half", -1, 80},
      {"bad values in both halves", -1, 30, 80},
      {"a file cut short in the second half", -1, -1, -1, 2000000},
      {"a header that gives more hydrographs than there are", -1, -1, -1, std::string::npos, 150},
      {"a header that gives two thousand million", -1, -1, -1, std::string::npos, 2000000000},
  };
  for (const Case& c : cases) {
    std::string text = "1 " + std::to_string(c.claimed) + " " + std::to_string(kValues) + " 5.0\n";
    for (int h = 0; h < kHydrographs; ++h) {
      std::vector<double> values(kValues);
      // Values (h × 7 + j) mod 501 × 0.5 differ between hydrographs and between neighbouring
      // values, so a shifted or swapped value shows up.
      for (int j = 0; j < kValues; ++j) values[static_cast<size_t>(j)] = (h * 7 + j) % 501 * 0.5;
      std::string lines = valueLines(values, h == c.wideHydrograph ? 16 : 12);
      // With 12-column fields each line takes 61 bytes, so byte 700 lies on the twelfth value
      // line, inside its third field.
      if (h == c.badHydrograph1 || h == c.badHydrograph2) lines[700] = 'x';
      text += nameLine("N" + std::to_string(h)) + lines;
    }
    // Cutting at 2000000 bytes lands in the second half, since each hydrograph takes about 24400
    // bytes of values.
    text = text.substr(0, c.cutTo);
    testing::HalvesAndWhole both(InputKind::Rafts, text);
    const int halvesStatus = both.halvesStatus, wholeStatus = both.wholeStatus;
    const testing::Harness &halves = both.halves, &whole = both.whole;
    EXPECT_EQ(wholeStatus, halvesStatus) << c.what;
    EXPECT_EQ(whole.console(), halves.console()) << c.what;
    // Series are compared only when both reads succeeded; on failure the equal status and console
    // already show the same failure line.
    if (wholeStatus != -1) continue;
    ASSERT_EQ(kHydrographs, halves.run.store.seriesCount()) << c.what;
    for (int n = 1; n <= kHydrographs; ++n) {
      ASSERT_EQ(whole.series(n).name, halves.series(n).name) << c.what;
      ASSERT_EQ(whole.series(n).values, halves.series(n).values) << c.what << ", " << n;
      ASSERT_EQ(whole.peak(whole.series(n).name), halves.peak(halves.series(n).name)) << c.what;
    }
    EXPECT_EQ(whole.lines.lineNumber(), halves.lines.lineNumber()) << c.what;
    // Series 71 is h = 70: (490 + 1999) mod 501 = 485, times 0.5 gives 242.5 for value index 1999.
    EXPECT_FLOAT_EQ(((70 * 7 + 1999) % 501) * 0.5f, halves.series(71).values[1999]) << c.what;
  }
}

// The storms of a file of several, read one event after another: each
// storm's second half stops at the storm's last line.
TEST(RaftsReader, LargeStormsOfSeveralReadInHalvesAsInOne) {
  // kLines is the name line plus 2000 / 5 = 400 value lines; with the header, storm 1 ends at 1 +
  // 60 × 401 = 24061 and storm 2 at 48122.
  constexpr int kHydrographs = 60, kValues = 2000, kLines = 1 + kValues / 5;
  std::string text;
  for (int storm = 1; storm <= 2; ++storm) {
    text += std::to_string(storm) + " " + std::to_string(kHydrographs) + " " +
            std::to_string(kValues) + " 5.0\n";
    for (int h = 0; h < kHydrographs; ++h) {
      std::vector<double> values(kValues);
      for (int j = 0; j < kValues; ++j) values[static_cast<size_t>(j)] = (storm + h + j) % 301;
      text += nameLine("N" + std::to_string(h)) + valueLines(values, 12);
    }
  }
  auto readBoth = [&](testing::Harness& h) {
    h.run.options.multiEvent = h.run.options.multiRafts = true;
    const int last1 = 1 + kHydrographs * kLines;
    h.run.raftsStorms = {{kHydrographs, kValues, 5.0f, last1},
                         {kHydrographs, kValues, 5.0f, 2 * last1}};
    h.run.locations.startEvents(2);
    std::vector<std::vector<FlowColumn>> values;
    for (int event = 1; event <= 2; ++event) {
      EXPECT_EQ(-1, event == 1 ? h.read(text, 1) : h.readNext(2));
      EXPECT_EQ(event * last1, h.lines.lineNumber());
      values.emplace_back();
      for (int n = 1; n <= h.run.store.seriesCount(); ++n)
        values.back().push_back(h.series(n).values);
    }
    return values;
  };
  testing::Harness halves(InputKind::Rafts), whole(InputKind::Rafts);
  std::vector<std::vector<FlowColumn>> halvesValues, wholeValues;
  {
    // Each setting object lives only in its block, so halves reads with work aside on and whole
    // with it off.
    const WorkAsideSetting aside(true);
    halvesValues = readBoth(halves);
  }
  {
    const WorkAsideSetting noAside(false);
    wholeValues = readBoth(whole);
  }
  EXPECT_EQ(whole.console(), halves.console());
  ASSERT_EQ(2u, halvesValues.size());
  EXPECT_EQ(static_cast<size_t>(kHydrographs), halvesValues[1].size());
  // Both event lists must match hydrograph for hydrograph, value for value.
  EXPECT_TRUE(wholeValues == halvesValues);
}

}  // namespace
}  // namespace quorvet
