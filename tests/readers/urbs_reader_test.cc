/*
 * Tests the URBS text reader by running inline .q tables through a Harness and checking the
 * console text, the exit status, and each series' names, values, shared times in minutes and hour
 * times. Each input is built as a "DATA PARAMETERS" header giving the location and value counts,
 * then a dashed rule, a names line, optional type or unit lines, and rows that each start with a
 * time or a date. A read that finishes is checked as -1 and an ended run as status 1, with its
 * console ending in the "Press Enter to Close" line. The last test reads the same large table both
 * in halves and whole, and compares the two.
 */
#include <gtest/gtest.h>

#include "harness.h"
#include "support/build_info.h"

namespace quorvet::testing {
namespace {

// Fixes the input kind, so each test only sets the options it needs before reading.
struct UrbsRun : Harness {
  UrbsRun() : Harness(InputKind::Urbs) {}
};

// The dashed line that must sit above the location names; without it the run ends, as one case in
// BadFilesEndTheRun shows.
constexpr const char* kRule = " -----------------------------------------------\n";

// Each form gets a fresh run so that options don't carry over; hour times are kept only for Ts2
// and left empty for Ts1 and Csv.
TEST(UrbsReader, TimesInHoursAreKeptForTs2Only) {
  for (OutputForm form : {OutputForm::Ts1, OutputForm::Csv, OutputForm::Ts2}) {
    UrbsRun r;
    r.run.options.output = form;
    ASSERT_EQ(-1, r.read(std::string("DATA PARAMETERS : Locations = 1 Values = 2\n") + kRule +
                         "                   A\n  0.0  1.0\n  0.5  2.0\n"));
    const FlowColumn hours = form == OutputForm::Ts2 ? FlowColumn{0.0f, 0.5f} : FlowColumn();
    EXPECT_EQ(hours, r.series(1).hourTimes);
  }
}

TEST(UrbsReader, ReadsCountsInEitherForm) {
  // Spaced keys, keys joined by commas with no spaces, and a repeated key: the third header
  // expects 2 series, so the later "Locations=2" wins over 9.
  for (const char* params : {"Locations = 2  Values = 1", "Locations=2,Values=1",
                             "Values =1 Locations = 9 Locations=2"}) {
    UrbsRun r;
    ASSERT_EQ(-1, r.read(std::string("DATA PARAMETERS : ") + params + "\n" + kRule +
                         "                   A        B\n  0.0  1.0  2.0\n"))
        << params;
    EXPECT_EQ(2, r.run.store.seriesCount()) << params;
    EXPECT_EQ(1, r.series(2).valueCount) << params;
  }
}

// Times in hours become minutes: rows at 0.00, 0.25 and 0.50 give shared times 0, 15 and 30. A row
// with too few values on its line continues on the next line.
TEST(UrbsReader, ReadsColumnsSharingTheRowTimes) {
  UrbsRun r;
  r.run.options.output = OutputForm::Ts2;  // which also keeps the times in hours
  ASSERT_EQ(
      -1, r.read(std::string(" URBS run\ndata parameters : Locations = 3   Values = 3\n") + kRule +
                 "                   Creek_US Creek_DS Gauge_A\n"
                 "   Time (hrs)      Calc     Calc     Recd\n"
                 "   (hours)\n"
                 "     0.00     0.0     1.0     2.0\n"
                 "     0.25     3.0     4.0\n"  // a row that runs on
                 "     5.0\n"
                 "     0.50     6.0,    7.0,\n"  // and one that runs on after a comma
                 "     8.0\n"));
  EXPECT_EQ(
      "\nNumber of Hydrographs: 3\nNumber of Values:      3\n"
      "\nReading URBS hydrographs...\n\nRnVal = 3\n...Finished Extracting Data\n",
      r.console());
  ASSERT_EQ(3, r.run.store.seriesCount());
  // A types line that counts N columns leaves the names as they are.
  EXPECT_EQ("Creek_US", r.series(1).name);
  EXPECT_EQ("Gauge_A", r.series(3).name);
  // The second column is gathered across the continued lines: 1.0 from the first row, 4.0 from the
  // split second row, and 7.0 from the row split after a comma.
  EXPECT_EQ((FlowColumn{1.0f, 4.0f, 7.0f}), r.series(2).values);
  EXPECT_EQ((FlowColumn{2.0f, 5.0f, 8.0f}), r.series(3).values);
  EXPECT_EQ((FlowColumn{0.0f, 15.0f, 30.0f}), r.run.store.sharedTimes);
  EXPECT_EQ((FlowColumn{0.0f, 0.25f, 0.5f}), r.series(1).hourTimes);
  EXPECT_EQ(3, r.series(3).valueCount);
  EXPECT_FLOAT_EQ(30.0f, r.series(3).lastTime);
  // The peak for Gauge_A is the largest of its values 2, 5 and 8.
  EXPECT_FLOAT_EQ(8.0f, r.peak("Gauge_A"));
}

// A continuous run: 208 days of 15-minute values.
TEST(UrbsReader, ReadsTwentyThousandValuesPerLocation) {
  std::string text = std::string("DATA PARAMETERS : Locations = 5 Values = 20000\n") + kRule +
                     "          A B C D E\n";
  for (int j = 0; j < 20000; ++j)
    text += std::to_string(j * 0.25) + " 1 2 3 4 " + std::to_string(j) + "\n";
  UrbsRun r;
  ASSERT_EQ(-1, r.read(text));
  ASSERT_EQ(5, r.run.store.seriesCount());
  EXPECT_EQ(20000, r.series(5).valueCount);
  // value() counts from 1, so value(20000) is the last row, where j = 19999; that row's time is
  // 19999 × 0.25 hours, or 19999 × 15 minutes.
  EXPECT_FLOAT_EQ(19999.0f, r.series(5).value(20000));
  EXPECT_FLOAT_EQ(19999 * 15.0f, r.series(5).lastTime);
}

// Six names and types against a count of three: the reader warns, reads three Calc and three Recd
// series, and names each Recd series after its location with " - Recd" added.
TEST(UrbsReader, TypesBeyondTheCountMakeRecordedSeries) {
  UrbsRun r;
  ASSERT_EQ(-1, r.read(std::string("DATA PARAMETERS : Locations = 3   Values = 1\n") + kRule +
                       "                   Up       Up       Mid      Mid      Out      Out\n"
                       "   Time (hrs)      Calc     Recd     Calc     Recd     Calc     Recd\n"
                       "  0.0  1  2  3  4  5  6\n"));
  EXPECT_EQ(
      "\nNumber of Hydrographs: 3\nNumber of Values:      1\n"
      "\nWARNING - Number of timeseries not equal to not find \"Locations\", trying again.\n"
      "\nnCalc hydrographs = 3\n\nnRecd hydrographs = 3\n"
      "\nReading URBS hydrographs...\n\nRnVal = 1\n...Finished Extracting Data\n",
      r.console());
  ASSERT_EQ(6, r.run.store.seriesCount());
  const char* names[] = {"Up", "Up - Recd", "Mid", "Mid - Recd", "Out", "Out - Recd"};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(names[n - 1], r.series(n).name);
    // The single row holds 1 to 6 in order, so series n holds n.
    EXPECT_FLOAT_EQ(static_cast<float>(n), r.series(n).value(1));
  }
  EXPECT_FLOAT_EQ(2.0f, r.peak("Up - Recd"));
}

// With no type or unit line after the names, the row that follows them is still read as data.
TEST(UrbsReader, FirstRowRightAfterTheNamesIsKept) {
  UrbsRun r;
  ASSERT_EQ(-1, r.read(std::string("DATA PARAMETERS : Locations = 2   Values = 2\n") + kRule +
                       "                   A        B\n"
                       "  0.0  1.0  2.0\n"
                       "  1.0  3.0  4.0\n"));
  EXPECT_EQ((FlowColumn{1.0f, 3.0f}), r.series(1).values);
  EXPECT_EQ((FlowColumn{0.0f, 60.0f}), r.run.store.sharedTimes);
}

// Builds a one-location table whose rows start with a date; row i holds i + 1.5, so the rows hold
// 1.5, 2.5, 3.5 and so on.
std::string dated(const std::vector<std::string>& dates) {
  std::string text = std::string("DATA PARAMETERS : Locations = 1   Values = ") +
                     std::to_string(dates.size()) + "\n" + kRule +
                     "Date                     Loc_1\n";
  for (size_t i = 0; i < dates.size(); ++i)
    text += dates[i] + "    " + std::to_string(i + 1) + ".5\n";
  return text;
}

// Minutes count from the first row: 15:04 to 16:04 is 60 and to 16:34 is 90, so the hour times are
// 0, 1 and 1.5. The month is read case-blind ("JAN"), and each date is echoed as it is read.
TEST(UrbsReader, DateRowsGiveMinutesAfterTheFirstRow) {
  UrbsRun r;
  r.run.options.datedRows = true;
  r.run.options.output = OutputForm::Ts2;
  ASSERT_EQ(
      -1,
      r.read(dated({"Mon Jan 02 2006 15:04", "Mon JAN 02 2006 16:04", "Mon Jan 02 2006 16:34"})));
  EXPECT_EQ(
      "\nNumber of Hydrographs: 1\nNumber of Values:      3\n"
      "\nReading URBS hydrographs...\n\nRnVal = 3\n"
      "j = 1 datestr = Mon Jan 02 2006 15:04\n"
      "j = 2 datestr = Mon JAN 02 2006 16:04\n"
      "j = 3 datestr = Mon Jan 02 2006 16:34\n"
      "...Finished Extracting Data\n",
      r.console());
  EXPECT_EQ("Loc_1", r.series(1).name);
  EXPECT_EQ((FlowColumn{1.5f, 2.5f, 3.5f}), r.series(1).values);
  EXPECT_EQ((FlowColumn{0.0f, 60.0f, 90.0f}), r.run.store.sharedTimes);
  EXPECT_EQ((FlowColumn{0.0f, 1.0f, 1.5f}), r.series(1).hourTimes);
}

// Last case: from Dec 31 2005 to Mar 1 2007 is 1 + 365 + 59 = 425 days. Taking off the 23:30 start
// (1410 minutes) and adding the 00:15 end gives 425 × 1440 − 1395.
TEST(UrbsReader, DatesCountLeapDays) {
  struct Case {
    const char *from, *to;
    float minutes;
  } cases[] = {
      {"Tue Feb 28 2000 00:00", "Wed Mar 01 2000 00:00", 2880.0f},  // 2000 is a leap year
      {"Wed Feb 28 1900 00:00", "Thu Mar 01 1900 00:00", 1440.0f},  // 1900 is not
      {"Fri Dec 31 1999 23:00", "Sat Jan 01 2000 01:00", 120.0f},
      {"Sat Dec 31 2005 23:30", "Thu Mar 01 2007 00:15", 425.0f * 1440 - 1395},
  };
  for (const Case& c : cases) {
    UrbsRun r;
    r.run.options.datedRows = true;
    ASSERT_EQ(-1, r.read(dated({c.from, c.to}))) << c.from;
    EXPECT_FLOAT_EQ(c.minutes, r.run.store.sharedTimes[1]) << c.from << " to " << c.to;
  }
}

TEST(UrbsReader, BadDatesEndTheRun) {
  struct Case {
    const char* date;
    std::string message;
  } cases[] = {
      {"Sun Dec 31 1899 23:00",
       std::string("ERROR - Date outside expected range, earlier than 1900. Contact ") +
           supportEmail()},
      {"Mon Jqn 02 2006 15:04",
       "ERROR - Unable to extract month from URBS date:Mon Jqn 02 2006 15:04"},
      {"Mon Jan 02 20x6 15:04", "ERROR - Reading argument value: Mon Jan 02 20x6 15:04"},
      {"Mon Jan 02 2006 15:x4", "ERROR - Reading argument value: Mon Jan 02 2006 15:x4"},
  };
  for (const Case& c : cases) {
    UrbsRun r;
    r.run.options.datedRows = true;
    // The first date is good and is echoed as "j = 1" before the second date ends the run.
    EXPECT_EQ(1, r.read(dated({"Mon Jan 02 2006 15:04", c.date})));
    EXPECT_TRUE(r.console().ends_with("j = 1 datestr = Mon Jan 02 2006 15:04\n" + c.message +
                                      "\n\nPress Enter to Close\n"))
        << r.console();
  }
}

TEST(UrbsReader, BadFilesEndTheRun) {
  const std::string counts = "\nNumber of Hydrographs: 2\nNumber of Values:      2\n";
  const std::string reading = "\nReading URBS hydrographs...\n\nRnVal = 2\n";
  const std::string head =
      std::string("DATA PARAMETERS : Locations = 2   Values = 2\n") + kRule + "          A  B\n";
  struct Case {
    std::string input, console;
  } cases[] = {
      {"Locations = 2   Values = 2\n", "\nERROR - Could not find \"DATA PARAMETERS :\" line\n"},
      {"DATA PARAMETERS : Locations = two Values = 2\n",
       "ERROR - Reading number of locations and/or values from URBS .q file.\n"},
      {"DATA PARAMETERS : Values = 2\n",
       "ERROR - Could not read number of locations and/or values from URBS .q file.\n"},
      // Counts the rest of the file cannot hold are refused before anything
      // is sized from them.
      {"x\nDATA PARAMETERS : Locations = 2 Values = 2000000000\n" + std::string(kRule) +
           "          A  B\n 0.0 1 2\n",
       "\nNumber of Hydrographs: 2\nNumber of Values:      2000000000\n"
       "\nERROR - The header at line 2 of in.dat gives 2 locations of 2000000000 values: more than "
       "the rest of the file holds.\n"},
      {"DATA PARAMETERS : Locations = 2 Values = 2\n A B\n",
       counts + "\nERROR - Could not find \"---------------\" line above hydrograph locations\n"},
      {head + " Time\n (hours)\n",
       counts + "ERROR - Failed to find any hydrograph data in URBS .q file\n"},
      // The last row is missing: line 5 is required.
      {head + " 0.0 1 2\n", counts + reading + "ERROR - Reading input file at line           5\n"},
      {head + " 0.0 1 2\n 1.0 1 x\n",
       counts + reading + "ERROR - Reading input file at line           5\n"},
      // The second row runs on for its missing value and the file ends: the
      // missing line 7 is named.
      {head + "                   Calc Recd Calc\n 0.0 1 2 3\n 1.0 1 2\n",
       counts +
           "\nWARNING - Number of timeseries not equal to not find \"Locations\", trying again.\n"
           "\nnCalc hydrographs = 2\n\nnRecd hydrographs = 1\n"
           "\nReading URBS hydrographs...\n\nRnVal = 2\n"
           "ERROR - Reading input file at line           7\n"},
  };
  for (const Case& c : cases) {
    UrbsRun r;
    EXPECT_EQ(1, r.read(c.input)) << c.input;
    // Every ending adds the closing prompt after its own message.
    EXPECT_EQ(c.console + "\nPress Enter to Close\n", r.console()) << c.input;
  }
}

// A large table is read in two halves at once: what is read, and where a
// failure is found, are as when one thread reads it all, also when rows run
// on over several lines.
TEST(UrbsReader, LargeTablesReadInHalvesAsInOne) {
  // 200 locations by 1000 rows is large enough to be read in halves; a bad row at 200 falls in the
  // first half and 800 or 900 in the second.
  constexpr int kLocations = 200, kRows = 1000;
  auto table = [&](int runOnRow, int badRow1, int badRow2) {
    std::string text = "DATA PARAMETERS : Locations = " + std::to_string(kLocations) +
                       " Values = " + std::to_string(kRows) + "\n" + kRule + "        ";
    for (int n = 1; n <= kLocations; ++n) text += " L" + std::to_string(n);
    text += "\n";
    for (int j = 0; j < kRows; ++j) {
      text += std::to_string(j) + ".0";
      for (int n = 1; n <= kLocations; ++n) {
        // In the run-on row, the value for location 100 starts a new line, so that one row spans
        // two lines.
        text += j == runOnRow && n == kLocations / 2 ? "\n" : " ";
        // A bad row puts "x" at location 3 and 1.5 everywhere else.
        text += j == badRow1 || j == badRow2 ? (n == 3 ? "x" : "1.5")
                                             : std::to_string(j % 97 + n) + ".25";
      }
      text += "\n";
    }
    return text;
  };
  struct Case {
    const char* what;
    int runOnRow, badRow1, badRow2;
  } cases[] = {
      {"plain", -1, -1, -1},
      {"a row runs on in the first half", 100, -1, -1},
      {"a row runs on in the second half", 900, -1, -1},
      {"a bad value in the second half", -1, 800, -1},
      {"bad values in both halves", -1, 200, 800},
      {"a row runs on before a bad value", 100, 800, -1},
  };
  for (const Case& c : cases) {
    const std::string text = table(c.runOnRow, c.badRow1, c.badRow2);
    testing::HalvesAndWhole both(InputKind::Urbs, text);
    const int halvesStatus = both.halvesStatus, wholeStatus = both.wholeStatus;
    const testing::Harness &halves = both.halves, &whole = both.whole;
    EXPECT_EQ(wholeStatus, halvesStatus) << c.what;
    EXPECT_EQ(whole.console(), halves.console()) << c.what;
    // When the run ended, only the status and the console are compared; the series are not.
    if (wholeStatus != -1) continue;
    EXPECT_EQ(whole.run.store.sharedTimes, halves.run.store.sharedTimes) << c.what;
    for (int n = 1; n <= kLocations; ++n)
      ASSERT_EQ(whole.series(n).values, halves.series(n).values) << c.what << ", location " << n;
    // values counts from 0 here: row 999 at location 7 holds 999 % 97 + 7 + 0.25 = 29 + 7 + 0.25 =
    // 36.25.
    EXPECT_FLOAT_EQ(999 % 97 + 7 + 0.25f, halves.series(7).values[999]) << c.what;
  }
}

}  // namespace
}  // namespace quorvet::testing
