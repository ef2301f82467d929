/*
 * Tests the set-up of multi-event runs in two ways. SetupTest writes a storm file into a temporary
 * directory, sets the multi-event options and calls setupEvents under the harness, which returns
 * the exit status, or -1 when the run goes on. The fixture then inspects the event names, the
 * measured RAFTS storms and the console. MultiEventRun runs the whole program on faulty inputs.
 * Each run must end with status 1 and the expected message, print no "Output File" and leave only
 * the input files in the directory. raftsStorm and wbnmFile build the input text for both.
 */
#include "driver/multi_event.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "support/platform.h"
#include "support/text.h"
#include "test_support.h"

namespace quorvet {
namespace {

using testing::TempDir;

// One XP-RAFTS storm block: header, then `catchments` hydrographs of `n`
// values in 12-character fields.
std::string raftsStorm(int number, int catchments, int n, const char* increment = "10.0") {
  // The header holds the storm number, catchment count, value count and increment, separated by
  // spaces; raftsStorm(1, 3, 12) gives "    1    3   12    10.0".
  std::string out = "    " + std::to_string(number) + "    " + std::to_string(catchments) + "   " +
                    std::to_string(n) + "    " + increment + "\n";
  // Each catchment gets a name line, then its values.
  for (int c = 1; c <= catchments; ++c) {
    out += "      1.00Node_" + std::to_string(c) + "\n";
    // Values wrap after every fifth value and after the last, so 12 values take three lines (5, 5,
    // 2). A block is therefore 1 + catchments × (1 + ceil(n/5)) lines: 13 for three catchments of
    // 12 values.
    for (int j = 1; j <= n; ++j) out += (j % 5 == 0 || j == n) ? "       1.000\n" : "       1.000";
  }
  return out;
}

// A WBNM file with a storm list of `count` and one storm per title, each with
// one hydrograph and a peak summary.
std::string wbnmFile(const std::string& count, const std::vector<std::string>& titles) {
  // The count is written as given, so tests can pass a non-integer or a count far larger than the
  // storms present.
  std::string out = "#####START_META_FILE\n#####START_STORM_BLOCK######\n" + count + "\n";
  for (size_t i = 0; i < titles.size(); ++i) {
    // Storm markers are numbered from 1 in file order; the title line after each is where
    // setupEvents finds the event name.
    out += "#####START_STORM#" + std::to_string(i + 1) + "\n" + titles[i] + "\n";
    out += "#####START_HYDROGRAPHS_OUT\n Time ...\n";
    // Three time rows; only the 15.0 row carries flow.
    out += "0.0 0 0 0 0 0 0 0 0\n15.0 0 0 0 0 0.5 0.5 0 2.0\n30.0 0 0 0 0 0 0 0 0\n";
    // Six numbered lines precede the OUT row of the peak summary.
    out += "#####START_PEAK_SUMMARY\n1\n2\n3\n4\n5\n6\nOUT          0 0 0 0 0 0 0 2.0\n";
    out += "#####END_PEAK_SUMMARY\n";
  }
  return out;
}

class SetupTest : public ::testing::Test {
 protected:
  // Runs the set-up on `file`; returns the status the run ended with, or -1.
  int setup(InputKind kind, const std::string& file, const std::string& text) {
    dir_.write(file, text);
    run_.options.input = kind;
    run_.options.multiEvent = true;
    (kind == InputKind::Rafts ? run_.options.multiRafts : run_.options.multiWbnm) = true;
    // The full path is used for reading, and the bare file name appears in messages.
    return h_.ends([&] { setupEvents(run_, dir_.path() + "/" + file, file); });
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    // Trailing padding is trimmed, so comparisons ignore how names are stored.
    for (const std::string& e : run_.eventNames) out.emplace_back(rtrim(e));
    return out;
  }

  // run_ and out_ bind to members of h_, so they must stay declared after h_, since members are
  // initialised in declaration order.
  TempDir dir_;
  testing::Harness h_;
  quorvet::Run& run_ = h_.run;
  std::ostringstream& out_ = h_.fake.out;
};

TEST_F(SetupTest, MeasuresRaftsStormsAndReadsEventNames) {
  // The expected names show that only the first item of each line is kept: "100yr" from the CRLF
  // line, and the quoted "3 hr" without its quotes or the ",x" after it.
  dir_.write("events.txt", "100yr 2hr\r\n'3 hr',x\n");
  run_.options.eventFile = dir_.path() + "/events.txt";
  ASSERT_EQ(-1,
            setup(InputKind::Rafts, "Q100.tot", raftsStorm(1, 3, 12) + raftsStorm(2, 3, 12, "5.")));

  EXPECT_EQ((std::vector<std::string>{"100yr", "3 hr"}), events());
  ASSERT_EQ(2u, run_.raftsStorms.size());
  EXPECT_EQ(13, run_.raftsStorms[0].lastLine);
  EXPECT_EQ(26, run_.raftsStorms[1].lastLine);
  EXPECT_EQ(3, run_.raftsStorms[1].catchments);
  EXPECT_EQ(12, run_.raftsStorms[1].increments);
  // The second header's increment "5." reads as 5.
  EXPECT_EQ(5.0f, run_.raftsStorms[1].increment);
  EXPECT_EQ(2, run_.locations.eventCount());
  const std::string console = out_.str();
  EXPECT_NE(std::string::npos,
            console.find("\nStorm: 2 - Number of Subcatchments = 3 Number of Time Increments = 12 "
                         "Time Increment = 5..\n"));
  // Both files were opened through the unit table and closed again.
  EXPECT_NE(std::string::npos, console.find("...Closed File Unit:1002\n"));
  EXPECT_NE(std::string::npos, console.find("...Closed File Unit:1001\n"));
}

TEST_F(SetupTest, TakesWbnmEventNamesFromStormTitles) {
  ASSERT_EQ(-1,
            setup(InputKind::Wbnm, "Q_Meta.out",
                  wbnmFile("3  storms", {"Storm 1: 100 year ARI 30 Mins",
                                         "Storm 2: 100 year ARI 60 Mins", "Storm 3: no name"})));
  // A title without "ARI .. Mins" names its storm by number.
  EXPECT_EQ((std::vector<std::string>{"30", "60", "storm3"}), events());
  // WBNM set-up measures no RAFTS storms.
  EXPECT_TRUE(run_.raftsStorms.empty());
  EXPECT_NE(std::string::npos, out_.str().find("\n Multiple WBMN Event Names Sucessfully Read:\n"
                                               "\nDuration 30 mins was identified.\n"));
}

// Under AddressSanitizer a list sized from the count would fail to allocate.
TEST_F(SetupTest, ACountTheFileDoesNotBackUpAllocatesNothing) {
  // The list claims 2000000000 storms but holds one, so set-up must fail with status 1 and store
  // no names.
  EXPECT_EQ(1, setup(InputKind::Wbnm, "Q_Meta.out",
                     wbnmFile("2000000000", {"Storm 1: 100 year ARI 30 Mins"})));
  EXPECT_TRUE(run_.eventNames.empty());
  EXPECT_NE(std::string::npos,
            out_.str().find("\nIssue with populating event names within: Q_Meta.out .\n"));
}

// Faulty multi-storm runs end with an error before any output is written.
TEST(MultiEventRun, RefusesFaultyFilesBeforeWritingOutput) {
  const std::string two = raftsStorm(1, 3, 12) + raftsStorm(2, 3, 12);
  const std::string wbnmOk = "Storm: ARI 30 Mins";
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    std::string events;  // the -mr file (XP-RAFTS only)
    std::string message;
    // When set, these switches replace the defaults the loop picks by file name.
    std::vector<std::string> args = {};
  };
  const Case cases[] = {
      {"more event names than storms", "Q100.tot", two, "a\nb\nc\n",
       "\nERROR - The 2 events identified in Q100.tot is less than the number of events specified "
       "within events.txt\n"},
      {"fewer event names than storms", "Q100.tot", two, "a\n",
       "\nNumber of events found: 1\n...Closed File Unit:1002\n\nERROR - The 2 events identified "
       "in Q100.tot is greater than the number of events specified within events.txt\n"},
      {"empty event name line", "Q100.tot", two, "a\n\n",
       "\nERROR - Reading argument value: Q100.tot\n"},
      {"storm header unreadable", "Q100.tot", raftsStorm(1, 3, 12) + "2 3 twelve 10.0\n", "a\nb\n",
       "\nERROR - Q100.tot: Reading input file at line          14\n"},
      {"storms out of order", "Q100.tot", raftsStorm(2, 3, 12) + raftsStorm(1, 3, 12), "a\nb\n",
       "\nERROR - Storm number 2 at line 1 of Q100.tot is out of order: storm 1 expected, as "
       "storms are numbered 1, 2, 3, ... in file order.\n"},
      {"storm number repeated", "Q100.tot", raftsStorm(1, 3, 12) + raftsStorm(1, 3, 12), "a\nb\n",
       "\nERROR - Storm number 1 at line 14 of Q100.tot is out of order: storm 2 expected"},
      {"truncated storm block", "Q100.tot", two.substr(0, two.size() - 25), "a\nb\n",
       "\nERROR - Storm 2 of Q100.tot ends early: its header at line 14 announces 3 hydrographs of "
       "12 values, up to line 26, but the file ends at line 25.\n"},
      {"header count far beyond the file", "Q100.tot", "1 2000000000 10000 10.0\nx\ny\nz\n", "a\n",
       "\nERROR - Storm 1 of Q100.tot ends early: its header at line 1 announces 2000000000 "
       "hydrographs of 10000 values, up to line 4002000000001, but the file ends at line 4.\n"},
      {"no time increments", "Q100.tot", raftsStorm(1, 0, 0), "a\n",
       "\nERROR - The header of storm 1 at line 1 of Q100.tot gives 0 time increments; at least 1 "
       "is needed.\n"},
      // A slash ends a free-form list, so only a quoted name holds one.
      {"event name with a slash", "Q100.tot", two, "a\n'../b'\n",
       "\nERROR - The name \"../b\" of event 2 of Q100.tot contains a path separator; event names "
       "become part of the output file names.\n"},
      {"event name with a backslash", "Q100.tot", two, "a\\b\nc\n",
       "\nERROR - The name \"a\\b\" of event 1 of Q100.tot contains a path separator"},
      {"event name ..", "Q100.tot", two, "..\nb\n",
       "\nERROR - The name \"..\" of event 1 of Q100.tot is \".\" or \"..\"; event names become "
       "part of the output file names.\n"},
      {"repeated event name", "Q100.tot", two, "2hr\n'2hr'\n",
       "\nERROR - Events 1 and 2 of Q100.tot have the same name \"2hr\" and would write the same "
       "output files.\n"},
      {"no storm list", "Q_Meta.out", "#####START_META_FILE\nnothing here\n", "",
       "\nERROR - #####START_STORM_BLOCK not found, possible format error within wbnm out file \n"
       "\nIssue with Storm Block in file: Q_Meta.out .\n"},
      {"storm count not an integer", "Q_Meta.out", wbnmFile("three", {wbnmOk}), "",
       "\nIssue with Storm Block in file: Q_Meta.out .\n"},
      {"storm marker missing", "Q_Meta.out", wbnmFile("2", {wbnmOk}), "",
       "\nIssue with populating event names within: Q_Meta.out .\n"},
      {"two storms of one duration", "Q_Meta.out", wbnmFile("2", {wbnmOk, wbnmOk}), "",
       "\nERROR - Events 1 and 2 of Q_Meta.out have the same name \"30\" and would write the same "
       "output files.\n"},
      {"control character in a storm title", "Q_Meta.out", wbnmFile("1", {"ARI 6\t0 Mins"}), "",
       "\nERROR - The name \"6?0\" of event 1 of Q_Meta.out contains a control character; event "
       "names become part of the output file names.\n"},
      {"input kind without storms",
       "Q100.q",
       "anything\n",
       "",
       "\nMultiple Duration Switch Enabled \n"
       "ERROR - Q100.q was not converted:\n"
       "Multiple event reads are currently supported for RAFTS and WBNM ouputs only.\n",
       {"-urbs", "-mw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh directory per case keeps the file count of one case from leaking into the next.
    TempDir dir;
    dir.write(c.file, c.text);
    // Batch mode, so a failing run ends without waiting for Enter.
    std::vector<std::string> args = {"-b"};
    if (!c.args.empty()) {
      args.insert(args.end(), c.args.begin(), c.args.end());
    } else if (c.file == "Q100.tot") {
      dir.write("events.txt", c.events);
      args.insert(args.end(), {"-rafts", "-mr", "events.txt"});
    } else {
      args.push_back("-mw");
    }
    args.push_back(c.file);
    // Runs the whole program with the temporary directory as its working place.
    const auto result = testing::runProgram(dir.path(), args);
    EXPECT_EQ(1, result.status);
    EXPECT_NE(std::string::npos, result.console.find(c.message)) << result.console;
    EXPECT_EQ(std::string::npos, result.console.find("Output File")) << result.console;
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    // Only the inputs may remain: the data file, plus events.txt for the RAFTS cases.
    EXPECT_EQ(c.events.empty() && c.file != "Q100.tot" ? 1u : 2u, files);
  }
}

// Event names that differ only in the case of letters name one file where
// the system compares names without case: refused there before any output,
// two tables elsewhere.
TEST(MultiEventRun, EventNamesDifferingInCaseAreOneFileWhereNamesHaveNoCase) {
  TempDir dir;
  dir.write("Q100.tot", raftsStorm(1, 3, 12) + raftsStorm(2, 3, 12));
  dir.write("events.txt", "2hr\n2HR\n");
  // The names "2hr" and "2HR" differ only in case.
  const auto run =
      testing::runProgram(dir.path(), {"-b", "-rafts", "-mr", "events.txt", "Q100.tot"});
  // On Windows, where file names have no case, the run is refused before writing; elsewhere each
  // event gets its own table.
  if (platform::kHostOs == platform::Os::Windows) {
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos,
              run.console.find("\nERROR - Events 1 and 2 of Q100.tot have the names \"2hr\" and "
                               "\"2HR\", one file name on this system, and would write the same "
                               "output files.\n"))
        << run.console;
    EXPECT_TRUE(dir.read("Q100_2hr.tot.ts1").empty());
  } else {
    EXPECT_EQ(0, run.status) << run.console;
    // Output names join the input stem, an underscore, the event name and ".tot.ts1".
    EXPECT_FALSE(dir.read("Q100_2hr.tot.ts1").empty());
    EXPECT_FALSE(dir.read("Q100_2HR.tot.ts1").empty());
  }
}

}  // namespace
}  // namespace quorvet
