// End-to-end scenarios: each folder under tests/scenarios/ is one run of the
// built program, compared byte for byte.
//
//   cmd        the arguments, one per line (argument 0 is "quorvet")
//   stdin      optional: what is typed on standard input (else it is empty)
//   input/     files copied into the working folder before the run
//   expected/  console.txt (standard output), status (exit status), and
//              every file the run must leave besides its inputs: no more,
//              no fewer, each byte for byte
//
// Expected files hold LF line ends. Where the program writes CR LF (Windows)
// output files are compared with CR LF taken as LF; the environment variable
// QUORVET_SCENARIO_LINE_ENDS ("exact" or "normalised") overrides that. The
// console transcript is compared as it is: the program writes it in binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "support/platform.h"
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

bool normaliseLineEnds() {
  const char* choice = std::getenv("QUORVET_SCENARIO_LINE_ENDS");
  if (choice && std::string(choice) == "exact") return false;
  if (choice && std::string(choice) == "normalised") return true;
  return quorvet::platform::kLineEnd != "\n";
}

// `text` with each CR LF as LF.
std::string withLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out.push_back(text[i]);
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
  const bool normalise = normaliseLineEnds();
  for (const std::string& f : wanted) {
    const std::string want = readFile((expected / f).string()), got = work.read(f);
    if (normalise)
      EXPECT_EQ(withLf(want), withLf(got)) << f << " (line ends normalised)";
    else
      EXPECT_EQ(want, got) << f;
  }
}

// What a run leaves: its console, its status and every file in its folder.
struct RunResult {
  std::string console;
  int status = -1;
  std::map<std::string, std::string> files;
};

RunResult runScenario(const fs::path& dir, const std::string& firstArgument) {
  TempDir work;
  for (const std::string& f : filesUnder(dir / "input"))
    work.write(f, readFile((dir / "input" / f).string()));
  std::vector<std::string> args = lines(readFile((dir / "cmd").string()));
  args.insert(args.begin(), firstArgument);
  const auto run =
      quorvet::testing::runProgram(work.path(), args, readFile((dir / "stdin").string()));
  RunResult result{run.console, run.status, {}};
  for (const std::string& f : filesUnder(work.path())) result.files[f] = work.read(f);
  return result;
}

// The files of a wildcard group are converted on several threads; what the
// user sees must be what one thread gives, byte for byte, also when a file
// fails midway or files tie for a peak.
class GroupScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(GroupScenario, SameRunWithOneWorkerOrSeveral) {
  const fs::path dir = fs::path(QUORVET_SCENARIOS) / GetParam();
  const RunResult one = runScenario(dir, "-workers1");
  for (const char* several : {"-workers2", "-workers5"}) {
    const RunResult other = runScenario(dir, several);
    EXPECT_EQ(one.console, other.console) << several;
    EXPECT_EQ(one.status, other.status) << several;
    EXPECT_EQ(one.files, other.files) << several;
  }
}

// Replacing a table frees its file's identity, which the file system often
// gives to the next table: the tables of a run are known by name, whichever
// worker converts which file and whenever. Once is not enough to show it.
TEST(GroupScenarioRepeated, TablesKnownByNameWithTwoWorkers) {
  const fs::path dir = fs::path(QUORVET_SCENARIOS) / "tables_known_by_name";
  const std::string console = readFile((dir / "expected" / "console.txt").string());
  for (int attempt = 0; attempt < 10; ++attempt) {
    const RunResult run = runScenario(dir, "-workers2");
    ASSERT_EQ(0, run.status) << "attempt " << attempt << "\n" << run.console;
    ASSERT_EQ(console, run.console) << "attempt " << attempt;
  }
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = info.param;
  std::replace_if(
      n.begin(), n.end(), [](char c) { return !isalnum(c); }, '_');
  return n;
}

std::vector<std::string> groupScenarioNames() {
  std::vector<std::string> names;
  for (const std::string& name : scenarioNames())
    if (readFile((fs::path(QUORVET_SCENARIOS) / name / "cmd").string()).find_first_of("*?") !=
        std::string::npos)
      names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(All, Scenario, ::testing::ValuesIn(scenarioNames()), testName);
INSTANTIATE_TEST_SUITE_P(Wildcards, GroupScenario, ::testing::ValuesIn(groupScenarioNames()),
                         testName);

}  // namespace
