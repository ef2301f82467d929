// Bad inputs of every kind, generated from the bundled examples: whatever a
// file holds, the run ends with status 0 and "Finished.", with status 2 and
// "Finished." after a WARNING, or with status 1 and an ERROR line, and never
// crashes or hangs.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace quorvet {
namespace {

using testing::readFile;
using testing::runProgram;
using testing::TempDir;

// Seed paths are joined straight onto these directories; the scenarios root gets its slash here.
const std::string& kExamples = testing::kExamplesDir;
const std::string kScenarios = std::string(QUORVET_SCENARIOS) + "/";

struct Edit {
  std::string from, to;
};

// One input format under test: its switches, fixture and edits. An Edit whose from is empty marks
// a case the format lacks, and the test that uses it is skipped.
struct Kind {
  std::string label;
  std::vector<std::string> args;  // switches before the file name
  std::string file;               // the input's name in the run
  std::string seed;               // path of a good input
  std::string output;             // main output file
  Edit name;                      // a location name made non-ASCII
  Edit value;                     // a value made NaN or infinite
  Edit count;                     // a header count far beyond the limits...
  std::string countMessage;       // ...and what the run says about it
  bool text = true;               // a text format (not the binary XP layout)
  Edit stars;                     // a value, or a whole row, printed as stars...
  std::string starsMessage;       // ...and the error that names its line
};

// A location name with bytes outside ASCII, used whole by several kinds.
const std::string kNonAscii = "Z\xc3\xbcrich\xe9";

std::vector<Kind> kinds() {
  const std::string ex = kExamples, sc = kScenarios;
  // The XP edits are raw bytes of the binary layout, built with explicit lengths because they hold
  // zero bytes at which a C string would stop.
  std::string xpCount("\x03\x00\x00\x00", 4), xpHuge("\x50\xc3\x00\x00", 4);  // 50000
  std::string xpValue("\x33\x33\x33\x33\x33\x33\xe3\x3f", 8);                 // 0.6
  std::string xpNan("\x00\x00\x00\x00\x00\x00\xf8\x7f", 8);
  return {
      {"wbnm",
       {},
       "Q_Meta.out",
       ex + "Q100_Meta.out",
       "Q_Meta_loc.ts1",
       {"#####START_HYDROGRAPHS_SUB_B", "#####START_HYDROGRAPHS_" + kNonAscii},
       {"0.960     0.480     1.600", "  NaN     0.480     1.600"},
       {},
       "",
       true,
       {"0.960     0.480", "*****     0.480"},
       "ERROR - Q_Meta.out: Reading input file at line          15"},
      {"mw",
       {"-mw"},
       "Q_Meta.out",
       sc + "mw_storms/input/Q100_Meta.out",
       "",
       {"ARI 120 Mins", "ARI 1" + kNonAscii + " Mins"},
       {},
       {"#\n3\n", "#\n2000000000\n"},
       "ERROR - The storm list gives 2000000000 storms, but no #####START_STORM#4 line follows.",
       true,
       {"0.600     0.300", "*****     0.300"},
       "ERROR - Q_Meta.out: Reading input file at line          12"},
      {"rafts",
       {"-rafts"},
       "Q.tot",
       sc + "rafts_widths/input/Q100.tot",
       "Q.tot.ts1",
       {"Node_2", kNonAscii},
       {"2.000", "Inf  "},
       {"    1    3    7", "    1    3 999999999"},
       "ERROR - The header at line 1 of Q.tot gives 999999999 time increments: more than the rest "
       "of the file holds.",
       true,
       {"2.000", "*****"},
       "ERROR - Q.tot: Reading input file at line           3"},
      {"mr",
       {"-rafts", "-mr", "events.txt"},
       "Q.tot",
       sc + "mr_two_storms/input/Q100.tot",
       "Q_2hr.tot.ts1",
       {"Node_2", kNonAscii},
       {"1.500", "  NaN"},
       {"    1    3   12", "    1    3 999999999"},
       "ERROR - Storm 1 of Q.tot ends early: its header at line 1 announces 3 hydrographs of "
       "999999999 values",
       true,
       {"1.500", "*****"},
       "ERROR - Q.tot: Reading input file at line           3"},
      {"rorb",
       {"-rorb", "-dt15"},
       "T.out",
       ex + "Tarrawa100.out",
       "T.out.ts1",
       {"Hyd002", "H" + kNonAscii},
       {"14.310", "   NaN"},
       {},
       "",
       true,
       {"    4  1.00    14.310     7.640     3.120", std::string(41, '*')},
       "ERROR - A value at line 16 of T.out is printed as stars"},
      {"urbs",
       {"-urbs"},
       "M.q",
       ex + "Mill100.q",
       "M.q.ts1",
       {"Mill_DS", "Mi\xe9l_DS"},
       {"15.920", "  -inf"},
       {"Values = 9", "Values = 2000000000"},
       "of 2000000000 values: more than the rest of the file holds.",
       true,
       {"15.920", "******"},
       "ERROR - M.q: Reading input file at line           9"},
      {"urbsdate",
       {"-urbs", "-date"},
       "D.q",
       sc + "ts2_urbs_date/input/Dated.q",
       "D.q.ts1",
       {"Gauge_A", "Gauge\xe9\xe9"},
       {},
       {"Locations = 2", "Locations = 2000000000"},
       "gives 2000000000 locations of",
       true,
       {"7.310", "*****"},
       "ERROR - D.q: Reading input file at line           8"},
      {"durna",
       {"-durna"},
       "P.dat",
       ex + "Pits100.dat",
       "P.dat.ts1",
       {"Pit1", "P\xe9t1"},
       {"3.15", " NaN"},
       {"QT      12   10", "QT      1299999"},
       "ERROR - P.dat: Reading input file at line           8",
       true,
       {"3.15", "****"},
       "ERROR - A value at line 5 of P.dat is printed as stars"},
      {"rows",
       {"-rows"},
       "G.txt",
       ex + "Gauges.txt",
       "G.txt.ts1",
       {"Gauge 102", kNonAscii},
       {"2.4", "Inf"},
       {},
       "",
       true,
       {" 1.8 1.6 1.4", " *******"},
       "ERROR - A value at line 3 of G.txt is printed as stars"},
      {"xp",
       {"-xp"},
       "S.int",
       ex + "storm.int",
       "S.int.ts1",
       {"J2", "J\xe9"},
       {xpValue, xpNan},
       {std::string("BLOCK        ") + xpCount, std::string("BLOCK        ") + xpHuge},
       "ERROR - S.int: Reading XP interface file.",
       false,
       {},
       ""},
  };
}

// Lets googletest print a failing parameter as its label instead of the struct's bytes.
void PrintTo(const Kind& k, std::ostream* os) { *os << k.label; }

struct Outcome {
  int status;
  std::string console;
  std::string output;
};

// Runs one conversion of bytes in a fresh temporary directory and collects the status, the console
// text and, when the kind names one, the main output file.
Outcome convert(const Kind& k, const std::string& bytes) {
  TempDir dir;
  dir.write(k.file, bytes);
  // Written for every kind; only the mr kind names it among its switches.
  dir.write("events.txt", "2hr\n100yr 3hr\n");
  std::vector<std::string> args{"-b"};
  args.insert(args.end(), k.args.begin(), k.args.end());
  args.push_back(k.file);
  const auto run = runProgram(dir.path(), args, "", 30);
  // The mw kind names no output file, so its name check looks at the console instead.
  return {run.status, run.console, k.output.empty() ? "" : dir.read(k.output)};
}

// Status 0 after "Finished.", status 2 after a WARNING and "Finished.", or
// status 1 after an ERROR line; nothing else.
::testing::AssertionResult endsCleanly(const Outcome& o) {
  // Finished. must stand on its own line; the same word inside other text does not count.
  const bool finished = o.console.find("\nFinished.\n") != std::string::npos;
  const bool warned = o.console.find("WARNING") != std::string::npos;
  const bool error = o.console.find("ERROR") != std::string::npos;
  // A status of 1 needs only an ERROR somewhere in the console; any status other than 0, 1 or 2
  // fails, whatever was printed.
  if ((o.status == 0 && finished) || (o.status == 2 && finished && warned) ||
      (o.status == 1 && error))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "status " << o.status << ", console:\n" << o.console;
}

// Changes only the first occurrence. A seed that lacks from records a failure but is returned
// unchanged, so the run still goes ahead on it.
std::string replaced(std::string text, const Edit& e) {
  const size_t at = text.find(e.from);
  EXPECT_NE(std::string::npos, at) << "fixture lacks: " << e.from;
  if (at != std::string::npos) text.replace(at, e.from.size(), e.to);
  return text;
}

class BadInput : public ::testing::TestWithParam<Kind> {
 protected:
  std::string seed() const { return readFile(GetParam().seed); }
};

TEST_P(BadInput, EmptyFileIsRefusedNamingIt) {
  const Outcome o = convert(GetParam(), "");
  EXPECT_EQ(1, o.status);
  EXPECT_NE(std::string::npos, o.console.find("ERROR - Input file " + GetParam().file +
                                              " is empty: there is nothing to convert.\n"))
      << o.console;
}

TEST_P(BadInput, TruncationsAndRandomBytesEndCleanly) {
  const std::string good = seed();
  ASSERT_FALSE(good.empty());
  for (int i = 1; i <= 12; ++i) {
    // Twelve prefixes at thirteenths of the seed, never empty and never whole: a 1300-byte seed is
    // cut at 100, 200, ..., 1200 bytes.
    const size_t cut = good.size() * static_cast<size_t>(i) / 13;
    EXPECT_TRUE(endsCleanly(convert(GetParam(), good.substr(0, cut)))) << "cut at " << cut;
  }
  // A fixed seed gives the same random inputs on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 3; ++i) {
    // Lengths run from 1 to 3000 bytes, so these inputs never take the empty-file path.
    std::string junk(1 + random() % 3000, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    EXPECT_TRUE(endsCleanly(convert(GetParam(), junk))) << "random bytes " << i;
  }
}

TEST_P(BadInput, LongLineEndsCleanly) {
  // A 300,000-character line of numbers where the first line was, and one
  // of text after it.
  const std::string good = seed();
  // One past the first line end; a seed with no newline makes find give npos, which wraps to 0, so
  // the whole seed follows.
  const size_t nl = good.find('\n') + 1;
  std::string numbers;
  while (numbers.size() < 300000) numbers += "1.5 ";
  // First the opening line is replaced by the long line of numbers; then the opening line stays
  // and a long line of letters follows it.
  EXPECT_TRUE(endsCleanly(convert(GetParam(), numbers + "\n" + good.substr(nl))));
  EXPECT_TRUE(endsCleanly(
      convert(GetParam(), good.substr(0, nl) + std::string(300000, 'x') + "\n" + good.substr(nl))));
}

TEST_P(BadInput, CrOnlyLineEndsReadAsLineEnds) {
  const Kind& k = GetParam();
  // In the binary XP layout a newline byte is data, not a line end, so changing it would change
  // the input.
  if (!k.text) GTEST_SKIP() << "binary format";
  const std::string good = seed();
  std::string mac = good;
  for (char& c : mac)
    if (c == '\n') c = '\r';
  // Each conversion runs in its own directory; the CR run must succeed and match the LF run's
  // console and output byte for byte.
  const Outcome lf = convert(k, good), cr = convert(k, mac);
  EXPECT_EQ(0, cr.status) << cr.console;
  EXPECT_EQ(lf.console, cr.console);
  EXPECT_EQ(lf.output, cr.output);
}

TEST_P(BadInput, NonAsciiNamesPassThroughUnchanged) {
  const Kind& k = GetParam();
  const Outcome o = convert(k, replaced(seed(), k.name));
  EXPECT_EQ(0, o.status) << o.console;
  const std::string shown = k.label == "mw" ? o.console : o.output;
  // Three bytes starting one before the first \xc3 or \xe9 byte of the edited name; no edited name
  // starts with such a byte, so the start is in range, and substr stops at the name's end for a
  // short one such as the XP name.
  const std::string name = k.name.to.substr(k.name.to.find_first_of("\xc3\xe9") - 1, 3);
  EXPECT_NE(std::string::npos, shown.find(name)) << shown;
}

TEST_P(BadInput, NanAndInfinityValuesAreWrittenAsWords) {
  const Kind& k = GetParam();
  if (k.value.from.empty()) GTEST_SKIP() << "no value to edit in this fixture";
  const Outcome o = convert(k, replaced(seed(), k.value));
  EXPECT_EQ(0, o.status) << o.console;
  // Whichever spelling was put in (NaN, Inf, -inf), the output must hold NaN or Infinity
  // somewhere; a match inside -Infinity counts too.
  const bool word =
      o.output.find("NaN") != std::string::npos || o.output.find("Infinity") != std::string::npos;
  EXPECT_TRUE(word) << o.output;
}

TEST_P(BadInput, HugeHeaderCountIsRefusedBeforeAllocating) {
  const Kind& k = GetParam();
  if (k.count.from.empty()) GTEST_SKIP() << "no header count in this format";
  // Only the status and the message are checked; the message is matched as a piece, so some kinds
  // give just its middle.
  const Outcome o = convert(k, replaced(seed(), k.count));
  EXPECT_EQ(1, o.status);
  EXPECT_NE(std::string::npos, o.console.find(k.countMessage)) << o.console;
}

// A value too wide for the model's field is printed as stars: in a row, or
// as a whole row (which would end a -rows block or a RORB table short), it
// stops the run at its line rather than give a shorter series.
TEST_P(BadInput, ValuePrintedAsStarsStopsTheRunAtItsLine) {
  const Kind& k = GetParam();
  if (k.stars.from.empty()) GTEST_SKIP() << "binary format";
  // Each expected message names the line of the stars, so a run that read past them and failed
  // later would not match.
  const Outcome o = convert(k, replaced(seed(), k.stars));
  EXPECT_EQ(1, o.status);
  EXPECT_NE(std::string::npos, o.console.find(k.starsMessage)) << o.console;
}

// These run without a Kind, on a small WBNM input and switches of their own; each must stop with
// status 1 and its message.
TEST(BadTimes, ExtremeTimesAndIncrementsAreRefused) {
  // A storm marker, one hydrograph marker and one text line; each case adds rows of ten numbers
  // whose first is the time under test.
  const std::string wbnm = "#####START_STORM#1\n#####START_HYDROGRAPHS_A\nt\n";
  struct Case {
    std::vector<std::string> args;
    std::string input, says;
  };
  // A time of 1e20 spans too many minutes, an infinite time leaves no increment, and Inf or nan
  // after -dt is refused as an argument.
  const std::vector<Case> cases = {
      {{"-b", "Q_Meta.out"},
       wbnm + "0 0 0 0 0 0 0 0 1 0\n1e20 0 0 0 0 0 0 0 2 0\n",
       "ERROR - The times of Q_Meta.out span too many minutes to build a time axis."},
      {{"-b", "Q_Meta.out"},
       wbnm + "0 0 0 0 0 0 0 0 1 0\nInf 0 0 0 0 0 0 0 2 0\n",
       "ERROR - Cannot determine time increment of Q_Meta.out"},
      {{"-b", "-rorb", "-dtInf", "Q_Meta.out"}, "x", "ERROR - Reading argument value: -dtInf"},
      {{"-b", "-rorb", "-dtnan", "Q_Meta.out"}, "x", "ERROR - Reading argument value: -dtnan"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("Q_Meta.out", c.input);
    const auto run = runProgram(dir.path(), c.args);
    EXPECT_EQ(1, run.status) << c.says;
    EXPECT_NE(std::string::npos, run.console.find(c.says)) << run.console;
  }
}

// One copy of each BadInput test per kind, named by its label, so a failure reads like
// Kinds/BadInput.LongLineEndsCleanly/rorb.
INSTANTIATE_TEST_SUITE_P(Kinds, BadInput, ::testing::ValuesIn(kinds()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace quorvet
