#include "driver/input_kinds.h"

#include <gtest/gtest.h>

#include "driver/command_line.h"
#include "readers/swmm5_test_writer.h"
#include "readers/xp_test_writer.h"

namespace quorvet {
namespace {

// The hint after "No hydrographs were found": the switch in force, and which
// switch the first bytes of the file point to.
TEST(InputKinds, HintNamesTheSwitchTheFileNeeds) {
  testing::XpTestFile xp;
  xp.names = {"N1"};
  xp.steps = {{2011001, 0, {1.0}}};
  testing::Swmm5TestFile swmm;
  swmm.nodes = {"J1"};
  const std::string none = "; the file begins like none of WBNM, RORB, URBS, XP or SWMM 5 output.";
  const std::string swmmHint =
      "; the file looks like EPA SWMM 5 binary output (-xp for the nodes' inflows, with "
      "-subcatchments or -links for theirs).";
  const struct {
    InputKind inForce;
    std::string bytes;
    std::string hint;  // after "   Input switch in force: "
  } cases[] = {
      {InputKind::Rorb, "#####START_META_FILE####\n \n#####START_STORM#1\n",
       "-rorb; the file looks like a WBNM metafile (-wbnm)."},
      {InputKind::Wbnm, " RORBWin Output File\n *******\n",
       "-wbnm; the file looks like RORB output (-rorb)."},
      {InputKind::Wbnm, " RORB  Version 6.45\n\n Hydrograph summary\n",
       "-wbnm; the file looks like RORB output (-rorb)."},
      // Holds "Hydrograph summary" too, but no hydrographs.
      {InputKind::Rorb, " RORBWin Batch Run Summary\n Hydrograph summary\n",
       "-rorb; the file looks like a RORB batch run summary, which holds peaks but no "
       "hydrographs."},
      {InputKind::Wbnm, " URBS  Version 6.60\nDATA PARAMETERS : Locations = 3\n",
       "-wbnm; the file looks like URBS output (-urbs)."},
      {InputKind::Rows, "#####START_STORM#1\nDATA PARAMETERS\n",
       "-rows; the file looks like a WBNM metafile (-wbnm) or URBS output (-urbs)."},
      {InputKind::Durna, testing::xpFile(xp),
       "-durna; the file looks like an XP interface file (-xp)."},
      {InputKind::Wbnm, testing::swmm5File(swmm).bytes, "-wbnm" + swmmHint},
      // Under -xp a SWMM 5 file gives nothing only without the objects asked for.
      {InputKind::Xp, testing::swmm5File(swmm).bytes, "-xp" + swmmHint},
      // Markers of text files do not count in a binary one.
      {InputKind::Rafts, std::string("\0\0\0\0#####START_", 15), "-rafts" + none},
      {InputKind::Urbs, "    1    3   12    10.00000\n      1.00Node_1\n", "-urbs" + none},
      {InputKind::Wbnm, "", "-wbnm" + none},
  };
  for (const auto& c : cases)
    EXPECT_EQ("   Input switch in force: " + c.hint, wrongSwitchHint(c.inForce, c.bytes))
        << c.bytes.substr(0, 30);
}

// After an error the hint names only what the switches in force do not
// read: dated URBS rows need -date, undated ones read without it.
TEST(InputKinds, ErrorHintNamesOnlyAnotherWayToReadTheFile) {
  const std::string urbs = " URBS  Version 6.60\nDATA PARAMETERS : Locations = 2\n ----\n";
  const std::string dated = urbs + "Date   Mill_US\nTue Feb 29 2000 23:30    0.000\n";
  const std::string plain = urbs + "   0.00    0.000\n";
  const std::string wbnm = "#####START_META_FILE####\n#####START_STORM#1\n";
  const struct {
    InputKind kind;
    bool datedRows;
    std::string bytes;
    std::string hint;  // after "   Input switch in force: "; empty for none
  } cases[] = {
      {InputKind::Urbs, false, dated,
       "-urbs; the file looks like URBS output with dated rows (-urbs -date)."},
      {InputKind::Urbs, true, dated, ""},
      {InputKind::Urbs, true, plain, "-urbs; the file looks like URBS output (-urbs)."},
      {InputKind::Urbs, false, plain, ""},
      {InputKind::Rafts, true, plain, "-rafts; the file looks like URBS output (-urbs)."},
      {InputKind::Wbnm, false, wbnm, ""},
      {InputKind::Rows, false, wbnm + "DATA PARAMETERS\n",
       "-rows; the file looks like a WBNM metafile (-wbnm) or URBS output (-urbs)."},
      {InputKind::Wbnm, false, wbnm + "DATA PARAMETERS\n",
       "-wbnm; the file looks like URBS output (-urbs)."},
      // A batch summary holds no hydrographs: no switch would read it.
      {InputKind::Wbnm, false, " RORBWin Batch Run Summary\n Hydrograph summary\n", ""},
      {InputKind::Xp, false, "plain notes\n", ""},
  };
  for (const auto& c : cases) {
    Options options;
    options.input = c.kind;
    options.datedRows = c.datedRows;
    const std::string hint = otherKindHint(options, c.bytes);
    EXPECT_EQ(c.hint.empty() ? "" : "   Input switch in force: " + c.hint, hint) << c.bytes;
  }
}

// Every kind has one row, and the switch that the help and the hints show
// for it selects it.
TEST(InputKinds, EachKindHasOneRowThatItsShownSwitchSelects) {
  for (const InputKind kind : {InputKind::Wbnm, InputKind::Rafts, InputKind::Rorb, InputKind::Urbs,
                               InputKind::Xp, InputKind::Durna, InputKind::Rows})
    EXPECT_EQ(kind, inputKind(kind).kind);
  for (const InputKindRow& row : inputKinds()) {
    EXPECT_EQ(&row, &inputKind(row.kind)) << row.shownSwitch;
    ASSERT_TRUE(row.shownSwitch.starts_with("-")) << row.shownSwitch;
    EXPECT_EQ(&row, inputKindOfSwitch(row.shownSwitch.substr(1))) << row.shownSwitch;
    EXPECT_EQ(row.switchName, matchedSwitchName(row.shownSwitch.substr(1))) << row.shownSwitch;
  }
}

}  // namespace
}  // namespace quorvet
