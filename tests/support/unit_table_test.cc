/*
 * Drives UnitTable through a fake console and checks exact console text. Unit numbers start at
 * 1001, and closed numbers are handed out again. A missing input prompts for another name, and
 * console answers decide what happens to an output that is already open. Failures that cannot be
 * resolved throw ConversionError. The ends helper turns that error into the run's exit status
 * through reportFailure, and these failures give status 1.
 */
#include "support/unit_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "driver/run_loop.h"
#include "support/build_info.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::FakeConsole;

// Unit-table tests work with relative names in a temporary current folder.
class UnitTableTest : public testing::InTempFolder {
 protected:
  // Runs `body` and returns the status it ended the run with, or -1.
  template <typename F>
  int ends(FakeConsole& fake, UnitTable& units, F body) {
    // A return of -1 means `body` finished without ending the run.
    try {
      body();
    } catch (const ConversionError& error) {
      return reportFailure(error, fake.console, units);
    }
    return -1;
  }
};

TEST_F(UnitTableTest, OpensReadsAndReusesUnits) {
  // The CRLF ending is removed from the first line as it is read.
  dir_.write("a.out", "line 1\r\nline 2");
  FakeConsole fake;
  UnitTable units(fake.console);
  int in = units.openInput("a.out");
  EXPECT_EQ(1001, in);
  std::string_view line;
  ASSERT_TRUE(units.input(in).lines().next(line));
  EXPECT_EQ("line 1", line);
  int out = units.openOutput("b.csv");
  EXPECT_EQ(1002, out);
  units.output(out).line("x");
  units.close(in);
  // close takes the unit by reference and zeroes the caller's variable.
  EXPECT_EQ(0, in);
  units.close(out);
  // With both units closed, the lowest number 1001 is free again.
  EXPECT_EQ(1001, units.openOutput("c.csv"));
  int none = 0, outside = 7;
  units.close(none);
  // Closing 0 or a number that was never opened prints nothing and leaves the variable as it was.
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

TEST_F(UnitTableTest, MissingInputAsksForAnotherName) {
  dir_.write("real.out", "data\n");
  // The empty first answer retries gone.out, and the second answer supplies real.out. The failed
  // tries took no number, so the file still gets 1001.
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

TEST_F(UnitTableTest, NobodyToAnswerEndsTheRunInsteadOfWaiting) {
  FakeConsole fake;  // standard input already exhausted
  UnitTable units(fake.console);
  // With standard input exhausted, openInput ends the run instead of prompting forever.
  EXPECT_EQ(1, ends(fake, units, [&] { units.openInput("gone.out"); }));
  EXPECT_NE(std::string::npos,
            fake.out.str().find("ERROR - Cannot open gone.out: no console input to give another "
                                "file name.\n\nPress Enter to Close\n"));

  ASSERT_TRUE(std::filesystem::create_directory(testing::utf8Path(dir_.path() + "/folder.ts1")));
  FakeConsole once("\n");  // one Enter, then nothing
  UnitTable units2(once.console);
  // A folder cannot be opened as an output file. The one Enter answers the first dialogue, and the
  // second dialogue finds no input, so the run ends.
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

TEST_F(UnitTableTest, AlreadyOpenOutputIsClosedOnYesOrRenamed) {
  // The answers are consumed in order. y lets the second open go ahead on 1002. n refuses to
  // close, and other.csv becomes the name for the third open.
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

TEST_F(UnitTableTest, ThousandUnitsThenNoFreeNumbers) {
  FakeConsole fake;
  UnitTable units(fake.console);
  // A thousand outputs take every number from 1001 to 2000.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(1001 + i, units.openOutput("f" + std::to_string(i)));
  EXPECT_EQ(1, ends(fake, units, [&] { units.openOutput("one_more"); }));
  // The message is exactly 22 characters, so it must close the output.
  EXPECT_EQ("No free file numbers.\n", fake.out.str().substr(fake.out.str().size() - 22));
}

TEST_F(UnitTableTest, EmptyNameBailsOut) {
  FakeConsole fake;
  UnitTable units(fake.console);
  // A name of only spaces counts as empty, and the message names supportEmail().
  EXPECT_EQ(1, ends(fake, units, [&] { units.openOutput("   "); }));
  EXPECT_EQ(std::string("\nEmpty filename specified.  Bailing out.  Please contact ") +
                supportEmail() + ".\nPress Enter to Close\n",
            fake.out.str());
}

}  // namespace
}  // namespace quorvet
