// Writes a few small XP interface files into the folder given, as seeds for
// the xp_format and xp_reader targets: each layout in block and per-value
// form, pollutants, a RAFTS-sourced file that switches form on its day code,
// and steps across a year end.
//   xp_seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "readers/xp_test_writer.h"

using quorvet::testing::XpTestFile;
using quorvet::testing::XpTestStep;

namespace {

XpTestFile twoNodes(int layout, bool block) {
  XpTestFile f;
  f.layout = layout;
  f.sourceReal = block ? 1.0 : 0.0;
  f.listNames = block;
  f.names = {"OUTFALL_1", "J2"};
  for (int k = 0; k < 3; ++k)
    f.steps.push_back({2011032, 300.0 + 60 * k, {0.5 + k, 10.25 * k}, block});
  return f;
}

void save(const std::string& folder, const std::string& name, const XpTestFile& f) {
  std::ofstream(folder + "/" + name, std::ios::binary) << quorvet::testing::xpFile(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: xp_seeds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  for (int layout = 1; layout <= 5; ++layout) {
    save(folder, "block" + std::to_string(layout) + ".int", twoNodes(layout, true));
    XpTestFile perValue = twoNodes(layout, false);
    perValue.pollutants = layout % 2 + 1;
    save(folder, "pervalue" + std::to_string(layout) + ".int", perValue);
  }
  // source "rafts" with sourceReal 0: block steps until a day code of nine
  // digits, then per-value steps.
  XpTestFile rafts = twoNodes(4, true);
  rafts.source = "rafts";
  rafts.sourceReal = 0;
  rafts.steps.push_back({123456789, 0, {1, 2}, true});
  rafts.steps.push_back({2011032, 600, {3, 4}, false});
  save(folder, "rafts4.int", rafts);
  // Over a year end, one location.
  XpTestFile yearEnd = twoNodes(5, false);
  yearEnd.names = {"ONLY"};
  yearEnd.steps = {
      {2000366, 86340, {1}, false}, {2001001, 0, {2}, false}, {2001001, 60, {3}, false}};
  save(folder, "year_end5.int", yearEnd);
  return 0;
}
