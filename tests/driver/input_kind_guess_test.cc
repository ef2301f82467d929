/*
 * Checks that kindsLookedLike turns the first bytes of a file into descriptions of the input kinds
 * those bytes resemble, using markers near the start. Text with no known marker, an empty file and
 * binary bytes with no marker all give an empty list.
 */
#include "driver/input_kind_guess.h"

#include <gtest/gtest.h>

#include "readers/swmm5_test_writer.h"
#include "readers/xp_test_writer.h"

namespace quorvet {
namespace {

// What the hint after "No hydrographs were found" says each file looks like.
TEST(InputKindGuess, MarkersNearTheStartNameTheKind) {
  // A minimal XP interface file: one node and one time step, enough to carry the markers the guess
  // looks for.
  testing::XpTestFile xp;
  xp.names = {"N1"};
  xp.steps = {{2011001, 0, {1.0}}};
  // A minimal SWMM 5 output with a single node; its `bytes` field is what gets checked.
  testing::Swmm5TestFile swmm;
  swmm.nodes = {"J1"};
  const struct {
    std::string bytes;
    std::vector<std::string> kinds;
  } cases[] = {
      {"#####START_META_FILE####\n \n#####START_STORM#1\n", {"a WBNM metafile (-wbnm)"}},
      {" RORBWin Output File\n *******\n", {"RORB output (-rorb)"}},
      {" RORB  Version 6.45\n\n Hydrograph summary\n", {"RORB output (-rorb)"}},
      {" RORBWin Batch Run Summary\n",
       {"a RORB batch run summary, which holds peaks but no hydrographs"}},
      {" URBS  Version 6.60\nDATA PARAMETERS : Locations = 3\n", {"URBS output (-urbs)"}},
      {testing::xpFile(xp), {"an XP interface file (-xp)"}},
      {testing::swmm5File(swmm).bytes,
       {"EPA SWMM 5 binary output, which no input switch reads yet"}},
      {"    1    3   12    10.00000\n      1.00Node_1\n", {}},
      {"", {}},
      {std::string("\0\0\0\0\x01\x02", 6), {}},
  };
  // Only the first 30 bytes are printed on failure, which keeps binary cases readable.
  for (const auto& c : cases) EXPECT_EQ(c.kinds, kindsLookedLike(c.bytes)) << c.bytes.substr(0, 30);
}

}  // namespace
}  // namespace quorvet
