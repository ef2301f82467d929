// Every input that once crashed, hung or exhausted memory under a fuzz
// target, fed again to that target's code. tests/fuzz_regressions/<target>/
// holds them; the test passes when each run returns (a run that ends with
// an error is fine). Faults show as crashes here, and as sanitizer reports
// in the sanitizer build.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz_targets.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(FuzzRegressions, EveryKeptInputRunsToItsEnd) {
  const fs::path root = QUORVET_FUZZ_REGRESSIONS;
  int inputs = 0;
  for (const auto& target : quorvet::fuzzing::kTargets) {
    const fs::path dir = root / target.name;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      const std::string bytes = quorvet::testing::readFile(entry.path().string());
      target.body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++inputs;
    }
  }
  // Each folder is named after a target; a misspelt one would be skipped.
  for (const auto& entry : fs::directory_iterator(root)) {
    bool known = false;
    for (const auto& target : quorvet::fuzzing::kTargets)
      known = known || entry.path().filename() == target.name;
    EXPECT_TRUE(known) << entry.path();
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
