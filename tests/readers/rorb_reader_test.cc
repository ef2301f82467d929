/*
 * Reads hydrograph tables under the "Hydrograph summary" heading through a Rorb harness: each "Inc
 * Time" line names the flow columns, and its rows give a step number, a printed time in hours and
 * the flows. Row times come from step × run.options.rorbStep in minutes, or, with -1, from a step
 * taken from the printed times; disagreement warns, while unplaceable steps, short rows and empty
 * tables end the read with 1.
 */
#include <gtest/gtest.h>

#include "harness.h"

namespace quorvet::testing {
namespace {

struct RorbRun : Harness {
  // 15 minutes matches the 0.25-hour step rows of kTwoTables, so most tests see no warning.
  RorbRun() : Harness(InputKind::Rorb) { run.options.rorbStep = 15.0f; }
};

// Names are 10-character fields from column 12: the first table's field there is blank, giving an
// empty name and the double blank in the console line, and " Hyd010_Ou" is where the long third
// name is cut. The comma after 2.500 is accepted.
constexpr const char* kTwoTables =
    " RORB run, 1% AEP\n"
    " Hydrograph summary\n"
    "  Inc  Time              Hyd0001\n"
    "    1  0.25     0.000     1.000\n"
    "    2  0.50     2.500,    3.000\n"
    "  Inc  Time    Hyd009\n"  // ends the table and is no heading itself
    "    1  0.25     9.000\n"
    "\n"
    "  Inc  Time  Hyd010_Outlet_Creek\n"
    "    1  0.25   4.000\n"
    "    2  0.50   6.000\n"
    "    3  0.75   5.000";  // the last line, without a line end

TEST(RorbReader, ReadsEachTableWithItsOwnRowCount) {
  RorbRun r;
  ASSERT_EQ(-1, r.read(kTwoTables));
  EXPECT_EQ(
      "...Reading RORB Hydrographs  to Hyd0001\n"
      "...Reading RORB Hydrographs Hyd010_Ou to Hyd010_Ou\n"
      "...Finished Extracting Data\n",
      r.console());
  ASSERT_EQ(3, r.run.store.seriesCount());
  // Names come from 10-character fields after 12 characters: a blank field
  // gives an empty name, a long name is cut.
  EXPECT_EQ("", r.series(1).name);
  EXPECT_EQ("Hyd0001", r.series(2).name);
  EXPECT_EQ("Hyd010_Ou", r.series(3).name);
  EXPECT_EQ((FlowColumn{0.0f, 2.5f}), r.series(1).values);
  EXPECT_EQ((FlowColumn{1.0f, 3.0f}), r.series(2).values);
  EXPECT_EQ((FlowColumn{4.0f, 6.0f, 5.0f}), r.series(3).values);
  EXPECT_EQ(2, r.series(2).valueCount);
  EXPECT_EQ(3, r.series(3).valueCount);
  // The file's times only set TS and TE; .ts2 times follow the -dt axis.
  EXPECT_FLOAT_EQ(15.0f, r.series(1).firstTime);
  EXPECT_FLOAT_EQ(30.0f, r.series(1).lastTime);
  EXPECT_FLOAT_EQ(45.0f, r.series(3).lastTime);
  EXPECT_EQ((FlowColumn{0.25f, 0.5f, 0.75f}), r.series(3).hourTimes);
  EXPECT_FLOAT_EQ(3.0f, r.peak("Hyd0001"));
  EXPECT_FLOAT_EQ(6.0f, r.peak("Hyd010_Ou"));
}

TEST(RorbReader, TimesForTs2FollowTheIncrement) {
  RorbRun r;
  r.run.options.rorbStep = 5.0f;
  ASSERT_EQ(-1, r.read("Hydrograph summary\n  Inc  Time    Hyd001\n 1 9.0 1\n 2 9.5 2\n 3 10 3\n"));
  // Row j lies at j increments of 5 minutes, whatever the file says.
  EXPECT_EQ((FlowColumn{5.0f / 60, 10.0f / 60, 15.0f / 60}), r.series(1).hourTimes);
}

// RORB 6.5x: the table counts from step 0 at time 0.00.
constexpr const char* kFromStepZero =
    " Hydrograph summary\n"
    " ******************\n"
    "\n"
    " Inc    Time   Hyd0001\n"
    "   0    0.00     0.000 \n"
    "   1    0.50     2.000 \n"
    "   2    1.00     5.500 \n"
    "   3    1.50     1.000 \n";

TEST(RorbReader, RowsStandAtTheirStepNumbers) {
  RorbRun r;
  r.run.options.rorbStep = 30.0f;
  // Steps 0 to 3 at 30 minutes: start 0, end 3 × 30 = 90, four rows; the printed 0.50 h agrees, so
  // no warning.
  ASSERT_EQ(-1, r.read(kFromStepZero));
  ASSERT_EQ(-1, r.buildAxis());
  EXPECT_FLOAT_EQ(0.0f, r.axis.start);
  EXPECT_FLOAT_EQ(90.0f, r.axis.end);
  EXPECT_EQ(4, r.axis.rowCount);
  EXPECT_EQ((FlowColumn{0.0f, 0.5f, 1.0f, 1.5f}), r.series(1).hourTimes);
  EXPECT_EQ(0, r.run.console.warnings());
}

TEST(RorbReader, TakesTheStepFromWholeMinutePrintedTimes) {
  RorbRun r;
  r.run.options.rorbStep = -1.0f;  // no -dt
  ASSERT_EQ(-1, r.read(kFromStepZero));
  ASSERT_EQ(-1, r.buildAxis());
  // Step 1 printed at 0.50 h gives 30 minutes.
  EXPECT_TRUE(r.said("...Time step taken from the printed times: 30 minutes\n"));
  EXPECT_FLOAT_EQ(30.0f, r.axis.step);
  EXPECT_FLOAT_EQ(90.0f, r.axis.end);

  // RORB 6.4x, from step 1: 0.25 h is 15 minutes.
  RorbRun old;
  old.run.options.rorbStep = -1.0f;
  ASSERT_EQ(-1, old.read(kTwoTables));
  ASSERT_EQ(-1, old.buildAxis());
  // The first table starts at step 1, so the axis starts one step in, at 15.
  EXPECT_FLOAT_EQ(15.0f, old.axis.start);
  EXPECT_FLOAT_EQ(15.0f, old.axis.step);
}

// Traced: steps 0 then 2 skip one; a repeated step 1 does not count up; a start of -1 is refused;
// 0.08 h is 4.8 minutes, not whole; 0.75 h over step 2 is 22.5 minutes; a single step-0 row leaves
// no later row to take the step from.
TEST(RorbReader, RefusesStepsItCannotPlace) {
  const std::string head = "Hydrograph summary\n  Inc  Time    Hyd001\n";
  struct Case {
    float step;
    std::string rows, message;
  } cases[] = {
      {5.0f, "  0 0.00 1\n  2 0.17 2\n",
       "ERROR - Step 2 at line 4 of in.dat does not follow step 0: the step numbers of a "
       "hydrograph table must count up by one."},
      {5.0f, "  1 0.08 1\n  1 0.17 2\n", "ERROR - Step 1 at line 4 of in.dat does not follow"},
      {5.0f, " -1 0.00 1\n", "ERROR - The hydrograph table of in.dat starts at step -1 at line 3"},
      // 5 minutes printed to two decimals of an hour cannot give the step.
      {-1.0f, "  0 0.00 1\n  1 0.08 2\n  2 0.17 2\n",
       "ERROR - The time step of in.dat cannot be taken from its printed times: at line 4 step 1 "
       "is printed at 0.08 hours, which is not the step number times a whole number of minutes. "
       "Give the step in minutes with -dt, for example -dt5."},
      {-1.0f, "  1 0.25 1\n  2 0.75 2\n", "at line 4 step 2 is printed at 0.75 hours"},
      {-1.0f, "  1 1.5e0 1\n", "at line 3 step 1 is printed at 1.5e0 hours"},
      {-1.0f, "  0 0.00 1\n", "the table that ends at line 3 has no row after step 0"},
  };
  for (const Case& c : cases) {
    RorbRun r;
    r.run.options.rorbStep = c.step;
    EXPECT_EQ(1, r.read(head + c.rows)) << c.rows;
    EXPECT_TRUE(r.said(c.message)) << r.console();
  }
}

// The printed times show another step than -dt: one warning for the file.
TEST(RorbReader, WarnsWhenPrintedTimesDisagreeWithTheStep) {
  RorbRun r;
  r.run.options.rorbStep = 5.0f;
  ASSERT_EQ(-1, r.read(kTwoTables));
  // All three tables print 15-minute steps, yet only one warning is given.
  EXPECT_EQ(1, r.run.console.warnings());
  EXPECT_TRUE(r.said(
      "WARNING - The printed times of in.dat show a time step of 15 minutes, not the 5 minutes "
      "given with -dt: its rows are written 5 minutes apart.\n...Finished Extracting Data\n"));

  // Times rounded to their two decimals agree: 5 minutes print as 0.08, 0.17.
  RorbRun five;
  five.run.options.rorbStep = 5.0f;
  // 5, 10 and 15 minutes are 0.0833, 0.1667 and 0.25 hours, which round to the printed 0.08, 0.17
  // and 0.25.
  ASSERT_EQ(-1, five.read("Hydrograph summary\n  Inc  Time    Hyd001\n 0 0.00 1\n 1 0.08 2\n"
                          " 2 0.17 2\n 3 0.25 1\n"));
  EXPECT_EQ(0, five.run.console.warnings());
}

TEST(RorbReader, FileWithoutSummaryGivesNoSeries) {
  // The first text has no summary heading; the second has the heading but no Inc line, so nothing
  // is read, nothing printed, and the read still ends with -1.
  for (const char* input : {"Hyd001\n 1 0.25 3\n", "Hydrograph summary\n 1 0.25 3\n"}) {
    RorbRun r;
    EXPECT_EQ(-1, r.read(input));
    EXPECT_EQ(0, r.run.store.seriesCount());
    EXPECT_EQ("", r.console());
  }
}

TEST(RorbReader, NoLimitOnFlowColumnsOrRows) {
  std::string text = "Hydrograph summary\n  Inc  Time    Hyd001\n";
  // 20000 rows of one flow, then a second table whose only row holds 10001 flows, giving 1 + 10001
  // = 10002 series.
  for (int i = 1; i <= 20000; ++i) text += std::to_string(i) + " 0.25 1\n";
  text += "\n  Inc  Time    Hyd002\n    1  0.25";
  for (int i = 0; i < 10001; ++i) text += " 1";
  RorbRun r;
  ASSERT_EQ(-1, r.read(text));
  ASSERT_EQ(10002, r.run.store.seriesCount());
  EXPECT_EQ(20000, r.series(1).valueCount);
}

TEST(RorbReader, BadTablesEndTheRun) {
  const std::string head = "Hydrograph summary\n  Inc  Time    Hyd001    Hyd002\n";
  struct Case {
    std::string input, console;
  } cases[] = {
      // A row that cannot be parsed is reported at its own line.
      {head + "    1  0.25  0.0  1.0\n    2  0.50  2.5\n",
       "...Reading RORB Hydrographs Hyd001 to Hyd002\n"
       "ERROR - Reading input file at line           4\n"},
      {head + "  1.0  0.25  0.0  1.0\n",
       "...Reading RORB Hydrographs Hyd001 to Hyd002\n"
       "ERROR - Reading input file at line           3\n"},
      {head, "ERROR - Reading input file at line           3\n"},
      {head + "    1  0.25\n",
       "\nERROR - The hydrograph table of in.dat at line 3 has no flow columns: its first data "
       "line must hold a step number, a time and at least one flow.\n"},
  };
  for (const Case& c : cases) {
    RorbRun r;
    EXPECT_EQ(1, r.read(c.input));
    EXPECT_EQ(c.console + "\nPress Enter to Close\n", r.console());
  }
}

}  // namespace
}  // namespace quorvet::testing
