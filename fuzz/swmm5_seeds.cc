// Writes a few small SWMM 5 output files into the folder given, as seeds
// for the swmm5_reader target: the shapes before 5.1 and from 5.1 on, with
// and without pollutants, a kind without objects, and a run that stopped
// before it closed its file.
//   swmm5_seeds <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "readers/swmm5_test_writer.h"

using quorvet::testing::Swmm5TestFile;

namespace {

Swmm5TestFile model(int32_t version, int pollutants) {
  Swmm5TestFile f;
  f.version = version;
  f.subcatchments = {"S1", "S2"};
  f.nodes = {"J1", "J2", "OUT"};
  f.links = {"C1", "C2"};
  for (int j = 1; j <= pollutants; ++j) f.pollutants.push_back("P" + std::to_string(j));
  f.periods = 4;
  f.reportStep = 300;
  return f;
}

void save(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: swmm5_seeds <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  save(folder, "v50021_pollutants.out", quorvet::testing::swmm5File(model(50021, 2)).bytes);
  save(folder, "v51000.out", quorvet::testing::swmm5File(model(51000, 0)).bytes);
  Swmm5TestFile noSubcatchments = model(51011, 1);
  noSubcatchments.subcatchments.clear();
  save(folder, "v51011_no_subcatchments.out", quorvet::testing::swmm5File(noSubcatchments).bytes);
  const std::string whole = quorvet::testing::swmm5File(model(51011, 0)).bytes;
  save(folder, "stopped_run.out", whole.substr(0, whole.size() - 24));
  return 0;
}
