// The README's examples, run as a reader would: every line of a code block
// that calls quorvet runs in a fresh copy of examples/, must end with the
// status its comment gives (0 unless it says "status 2") and must write
// every output file its comment names.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "test_support.h"

namespace fs = std::filesystem;
using quorvet::testing::readFile;
using quorvet::testing::TempDir;

namespace {

const std::string kReadme = std::string(QUORVET_SCENARIOS) + "/../../README.md";

struct ReadmeExample {
  int line = 0;         // in README.md, from 1
  std::string command;  // what follows the prompt, up to its comment
  std::string comment;  // the comment, with the comment lines that continue it
};

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Lines in ``` blocks or indented by four spaces; a comment line right
// below an example continues its comment. The synopsis line is no example.
std::vector<ReadmeExample> readmeExamples() {
  std::vector<ReadmeExample> examples;
  bool fenced = false, continues = false;
  int number = 0;
  for (const std::string& line : quorvet::testing::split(readFile(kReadme), '\n')) {
    ++number;
    if (line.starts_with("```")) fenced = !fenced;
    const bool code = fenced || line.starts_with("    ");
    const std::string text = trimmed(line);
    if (code && continues && text.starts_with("#")) {
      examples.back().comment += " " + text.substr(1);
      continue;
    }
    continues = false;
    if (!code || !text.starts_with("quorvet ") || text.find("[switches]") != std::string::npos)
      continue;
    const size_t hash = text.find(" #");
    examples.push_back({number, trimmed(text.substr(0, hash)),
                        hash == std::string::npos ? "" : text.substr(hash + 2)});
    continues = true;
  }
  return examples;
}

// The arguments as a POSIX shell splits them: blanks apart, single quotes
// kept together and taken away.
std::vector<std::string> shellWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char c : command) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

// Output names in a comment: words ending in an output form's extension,
// leaving out those shortened with "..." (..._loc.ts1).
std::vector<std::string> namedOutputs(const std::string& comment) {
  static const std::regex kName(R"((^|[\s(,:])([A-Za-z0-9][A-Za-z0-9_.-]*\.(ts1|ts2|csv|html))\b)");
  std::vector<std::string> names;
  for (auto m = std::sregex_iterator(comment.begin(), comment.end(), kName);
       m != std::sregex_iterator(); ++m)
    names.push_back((*m)[2]);
  return names;
}

// One test for all of them, so that an example added to the README is run
// without the suite being built again.
TEST(ReadmeExamples, EndAsStatedAndWriteTheFilesTheyName) {
  const std::vector<ReadmeExample> examples = readmeExamples();
  EXPECT_GE(examples.size(), 10u) << "examples found in " << kReadme;
  for (const ReadmeExample& example : examples) {
    SCOPED_TRACE("README line " + std::to_string(example.line) + ": " + example.command);
    TempDir work;
    for (const auto& entry : fs::directory_iterator(quorvet::testing::kExamplesDir))
      work.write(entry.path().filename().string(), readFile(entry.path().string()));

    std::vector<std::string> args = shellWords(example.command);
    ASSERT_EQ("quorvet", args.front());
    args.erase(args.begin());
    const auto run = quorvet::testing::runProgram(work.path(), args);

    const int status = example.comment.find("status 2") != std::string::npos ? 2 : 0;
    EXPECT_EQ(status, run.status) << run.console;
    const std::vector<std::string> outputs = namedOutputs(example.comment);
    EXPECT_FALSE(outputs.empty() && example.command.find("-quiet") == std::string::npos)
        << "the comment names no output";
    for (const std::string& name : outputs)
      EXPECT_TRUE(fs::exists(fs::path(work.path()) / name)) << "no " << name;
  }
}

}  // namespace
