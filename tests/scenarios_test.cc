// End-to-end scenarios: each folder under tests/scenarios/ is one run of the
// built program, compared byte for byte.
//
//   cmd        the arguments, one per line (argument 0 is "quorvet")
//   stdin      optional: what is typed on standard input (else it is empty)
//   input/     files copied into the working folder before the run
//   expected/  console.txt (standard output), status (exit status), and
//              every file the run must leave besides its inputs: no more,
//              no fewer, each byte for byte
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "test_support.h"

namespace fs = std::filesystem;
using quorvet::testing::readFile;
using quorvet::testing::TempDir;

namespace {

std::vector<std::string> scenarioNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(QUORVET_SCENARIOS))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::set<std::string> filesUnder(const fs::path& root) {
  std::set<std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), root).string());
  return files;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, MatchesExpected) {
  const fs::path dir = fs::path(QUORVET_SCENARIOS) / GetParam();
  TempDir work;
  const std::set<std::string> inputs = filesUnder(dir / "input");
  for (const std::string& f : inputs) work.write(f, readFile((dir / "input" / f).string()));

  const auto result = quorvet::testing::runProgram(
      work.path(), lines(readFile((dir / "cmd").string())), readFile((dir / "stdin").string()));

  const fs::path expected = dir / "expected";
  EXPECT_EQ(readFile((expected / "console.txt").string()), result.console) << "console";
  const std::string status = readFile((expected / "status").string());
  EXPECT_EQ(status.empty() ? 0 : std::stoi(status), result.status) << "exit status";

  std::set<std::string> wanted = filesUnder(expected);
  wanted.erase("console.txt");
  wanted.erase("status");
  std::set<std::string> produced = filesUnder(work.path());
  for (const std::string& f : inputs)
    if (readFile(work.path() + "/" + f) == readFile((dir / "input" / f).string()) &&
        !wanted.count(f))
      produced.erase(f);
  EXPECT_EQ(wanted, produced) << "files left by the run";
  for (const std::string& f : wanted)
    EXPECT_EQ(readFile((expected / f).string()), work.read(f)) << f;
}

INSTANTIATE_TEST_SUITE_P(All, Scenario, ::testing::ValuesIn(scenarioNames()), [](const auto& info) {
  std::string n = info.param;
  std::replace_if(
      n.begin(), n.end(), [](char c) { return !isalnum(c); }, '_');
  return n;
});

}  // namespace
