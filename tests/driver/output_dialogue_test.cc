// Outputs that cannot be written, and the console questions asked when an
// output cannot be opened: answered on standard input, or with none left.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/platform.h"
#include "test_support.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvet {
namespace {

using testing::readFile;
using testing::runProgram;
using testing::TempDir;

const std::string& kExamples = testing::kExamplesDir;
const std::string kWbnm = readFile(kExamples + "Q100_Meta.out");
const std::string kRows = "G\n1 2 3\n4 5\n";

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr bool kWindows = platform::kHostOs == platform::Os::Windows;

// A second name for `target`: a symbolic link on POSIX; on Windows, where
// making one needs rights a user rarely has, a hard link, which needs a
// target that exists.
void link(const TempDir& dir, const std::string& target, const std::string& name) {
#ifdef _WIN32
  std::error_code ec;
  std::filesystem::create_hard_link(testing::utf8Path(dir.path() + "/" + target),
                                    testing::utf8Path(dir.path() + "/" + name), ec);
  ASSERT_FALSE(ec) << name << ": " << ec.message();
#else
  ASSERT_EQ(0, symlink(target.c_str(), (dir.path() + "/" + name).c_str())) << name;
#endif
}

struct LinkCase {
  std::vector<std::string> args;
  std::string input;   // file name; WBNM example content
  std::string output;  // the output whose name is a link
  std::string target;  // where the link points, out of the folder
};

// A link at an output's name is replaced by the output itself: what it
// names, out of the folder or not yet there, is never written.
TEST(OutputLink, EveryWriterAndSummaryReplacesTheLinkNotWhatItNames) {
  if (kWindows) GTEST_SKIP() << "needs symbolic links, which Windows users rarely may make";
  const std::vector<LinkCase> cases = {
      {{"-b", "Q_Meta.out"}, "Q_Meta.out", "Q_Meta_loc.ts1", "../kept/keep.txt"},
      {{"-b", "-csv", "Q_Meta.out"}, "Q_Meta.out", "Q_Meta.out_tot.csv", "../kept/keep.txt"},
      {{"-b", "-rows", "-ts2", "G.txt"}, "G.txt", "G.txt.ts2", "../kept/keep.txt"},
      {{"-b", "-rows", "G.txt"}, "G.txt", "G.txt.ts1", "../kept/new.txt"},
      {{"-b", "Q_Meta.out"}, "Q_Meta.out", "Q_Meta_peak_Q.csv", "../kept/keep.txt"},
      {{"-b", "Q*.out"}, "Q_Meta.out", "Q_peak_Q_.out.csv", "../kept/new.txt"},
      {{"-b", "-mw", "Q_Meta.out"}, "Q_Meta.out", "Q_Meta_peak_Q.out.csv", "/dev/full"},
  };
  for (const LinkCase& c : cases) {
    TempDir dir;
    dir.write("kept/keep.txt", "not an output\n");
    dir.write("work/" + c.input, c.input == "G.txt" ? kRows : kWbnm);
    link(dir, c.target, "work/" + c.output);
    const auto run = runProgram(dir.path() + "/work", c.args, "", 20);
    EXPECT_EQ(0, run.status) << c.output << "\n" << run.console;
    EXPECT_TRUE(has(run.console, "   " + c.output + " is a link to " + c.target +
                                     ": the output replaces the link, and " + c.target +
                                     " is left as it is.\n"))
        << run.console;
    EXPECT_TRUE(platform::symbolicLinkTarget(dir.path() + "/work/" + c.output).empty());
    EXPECT_FALSE(dir.read("work/" + c.output).empty()) << c.output;
    EXPECT_EQ("not an output\n", dir.read("kept/keep.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/kept/new.txt"));
  }
}

TEST(OutputLink, APipeAtAnOutputNameIsRefusedAtOnce) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no named pipes in folders";
#else
  TempDir dir;
  dir.write("Q_Meta.out", kWbnm);
  ASSERT_EQ(0, mkfifo((dir.path() + "/Q_Meta_loc.ts1").c_str(), 0644));
  const auto run = runProgram(dir.path(), {"-b", "Q_Meta.out"}, "", 20);
  EXPECT_EQ(1, run.status) << run.console;  // not -1: a run that hangs is killed
  EXPECT_TRUE(has(run.console,
                  "ERROR - Q_Meta_loc.ts1 is a pipe, socket or device, not a file: it is not "
                  "replaced.\n"))
      << run.console;
  EXPECT_TRUE(dir.read("Q_Meta_tot.ts1").empty());
#endif
}

// A replaced output keeps only its permission bits, within the umask: a
// setuid or setgid file left in the folder does not make a new one.
TEST(OutputLink, AReplacedOutputKeepsNoSpecialPermissionBits) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no permission bits";
#else
  TempDir dir;
  dir.write("Q_Meta.out", kWbnm);
  dir.write("Q_Meta_tot.ts1", "an earlier table\n");
  ASSERT_EQ(0, chmod((dir.path() + "/Q_Meta_tot.ts1").c_str(), 06777));
  const mode_t before = umask(027);
  const auto run = runProgram(dir.path(), {"-b", "Q_Meta.out"}, "", 20);
  umask(before);
  ASSERT_EQ(0, run.status) << run.console;
  struct stat replaced, made;
  ASSERT_EQ(0, stat((dir.path() + "/Q_Meta_tot.ts1").c_str(), &replaced));
  ASSERT_EQ(0, stat((dir.path() + "/Q_Meta_loc.ts1").c_str(), &made));
  EXPECT_EQ(0750u, replaced.st_mode & 07777);
  EXPECT_EQ(0640u, made.st_mode & 07777);
#endif
}

TEST(OutputFailure, AnInputThatNeverEndsIsRefused) {
  // A pattern may match a link to a device such as an earlier run's link to
  // /dev/full: reading it would never end.
  if (kWindows) GTEST_SKIP() << "Windows has no /dev/zero, nor links to devices";
  TempDir dir;
  dir.write("Q_Meta.out", kWbnm);
  link(dir, "/dev/zero", "Q_zero.out");
  const auto run = runProgram(dir.path(), {"-b", "Q*"}, "", 20);
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(has(run.console, "ERROR - Could not read input file Q_zero.out: not a file\n"))
      << run.console;
}

TEST(OutputFailure, UnwritableOutputRetriesOnEnterAndEndsWhenNoAnswerIsLeft) {
  // A folder in the output's place cannot be replaced, also for root.
  TempDir dir;
  dir.write("G.txt", kRows);
  ASSERT_TRUE(std::filesystem::create_directory(testing::utf8Path(dir.path() + "/G.txt.ts1")));
  const auto run = runProgram(dir.path(), {"-b", "-rows", "G.txt"}, "\n\n", 20);
  EXPECT_EQ(1, run.status);
  size_t tries = 0;
  for (size_t at = 0; (at = run.console.find("Press Enter to Continue", at)) != std::string::npos;
       ++at)
    ++tries;
  EXPECT_EQ(3u, tries) << run.console;  // two answered, the third finds no input
  EXPECT_TRUE(endsWith(run.console,
                       "ERROR - Could not create output file G.txt.ts1: Is a directory\n\nPress "
                       "Enter to Close\n"));
}

#ifdef _WIN32
// Opens `path` as a spreadsheet holds a CSV: others may read it, not
// replace it.
HANDLE holdOpen(const std::string& path) {
  return CreateFileW(testing::utf8Path(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// A table that another program holds open, as a spreadsheet holds a CSV,
// cannot be replaced on Windows: that is found when its output is opened,
// before its table is made, and the dialogue says why.
TEST(OutputFailure, AnOutputHeldOpenElsewhereGoesThroughTheDialogue) {
#ifndef _WIN32
  GTEST_SKIP() << "only Windows keeps a program from replacing a file another holds open";
#else
  TempDir dir;
  dir.write("G.txt", kRows);
  dir.write("G.txt.ts1", "an earlier table\n");
  const HANDLE held = holdOpen(dir.path() + "/G.txt.ts1");
  ASSERT_NE(INVALID_HANDLE_VALUE, held);
  const auto run = runProgram(dir.path(), {"-b", "-rows", "G.txt"}, "\n", 20);
  CloseHandle(held);
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(
      has(run.console, "Can't Open\n\n Can't open: G.txt.ts1\n Another program has it open.\n\n"))
      << run.console;
  EXPECT_TRUE(has(run.console, "Press Enter to Continue"));  // the retry
  EXPECT_TRUE(has(run.console,
                  "ERROR - Could not create output file G.txt.ts1: another program has it open\n"))
      << run.console;
  EXPECT_EQ("an earlier table\n", dir.read("G.txt.ts1"));
#endif
}

// The same console whether a group is converted by one worker or several.
TEST(OutputFailure, AnOutputHeldOpenElsewhereStopsAGroupAlikeWithWorkers) {
#ifndef _WIN32
  GTEST_SKIP() << "only Windows keeps a program from replacing a file another holds open";
#else
  std::string consoles[2];
  for (int workers = 1; workers <= 2; ++workers) {
    TempDir dir;
    for (const char* name : {"A_Meta.out", "B_Meta.out", "C_Meta.out"}) dir.write(name, kWbnm);
    dir.write("B_Meta_tot.ts1", "an earlier table\n");
    const HANDLE held = holdOpen(dir.path() + "/B_Meta_tot.ts1");
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    const auto run =
        runProgram(dir.path(), {"-b", "-workers" + std::to_string(workers), "*_Meta.out"}, "", 20);
    CloseHandle(held);
    EXPECT_EQ(1, run.status) << run.console;
    consoles[workers - 1] = run.console;
  }
  EXPECT_EQ(consoles[0], consoles[1]);
#endif
}

TEST(OutputFailure, FolderWithoutWritePermissionGoesThroughTheDialogue) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no permission bits; a read-only folder still takes new files";
#else
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  TempDir dir;
  dir.write("in/G.txt", kRows);
  ASSERT_EQ(0, chmod(dir.path().c_str(), 0555));
  const auto run = runProgram(dir.path(), {"-b", "-rows", "in/G.txt"}, "", 20);
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(has(run.console, " Can't open: G.txt.ts1\n"));
  EXPECT_TRUE(
      has(run.console, "ERROR - Could not create output file G.txt.ts1: Permission denied"));
#endif
}

// A run ended by a signal while an output is being written (here the total
// hydrographs, while the dialogue waits over the local ones) leaves no
// hidden file behind, and the earlier output of that name as it was.
TEST(OutputFailure, InterruptedRunLeavesEarlierOutputsAsTheyWere) {
#ifdef _WIN32
  GTEST_SKIP() << "ends the run with SIGTERM, which Windows does not send";
#else
  TempDir dir;
  dir.write("Q_Meta.out", kWbnm);
  dir.write("Q_Meta_tot.ts1", "an earlier table\n");
  ASSERT_EQ(0, mkdir((dir.path() + "/Q_Meta_loc.ts1").c_str(), 0755));
  int toProgram[2];
  ASSERT_EQ(0, pipe(toProgram));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(toProgram[0], 0);
    close(toProgram[1]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    execl(QUORVET_BINARY, "quorvet", "-b", "Q_Meta.out", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toProgram[0]);
  // Wait for the hidden file of the total hydrographs to appear.
  auto hidden = [&] {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().front() == '.') found.push_back(e.path().string());
    return found;
  };
  for (int i = 0; i < 500 && hidden().empty(); ++i) usleep(10000);
  EXPECT_EQ(1u, hidden().size());
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(toProgram[1]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_TRUE(hidden().empty());
  EXPECT_EQ("an earlier table\n", dir.read("Q_Meta_tot.ts1"));
#endif
}

// The console of a run stopped by a signal reaches its log: every file done,
// and the one under way up to that moment (written out by the signal's
// clean-up), not an empty log.
TEST(OutputFailure, InterruptedRunLeavesItsConsoleInTheLog) {
#ifdef _WIN32
  GTEST_SKIP() << "ends the run with SIGTERM, which Windows does not send";
#else
  TempDir dir;
  dir.write("a.txt", kRows);
  // Long enough to be still under way when the signal comes: 20 MB of rows.
  std::string big;
  for (int block = 1; block <= 600; ++block) {
    big += "Block " + std::to_string(block) + "\n";
    for (int row = 0; row < 1000; ++row) big += " 12.345 6.789 101.5 0.25 33.75\n";
  }
  dir.write("b.txt", big);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int log = open((dir.path() + "/log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int none = open("/dev/null", O_RDWR);
    dup2(none, 0);
    dup2(log, 1);
    dup2(none, 2);
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    execl(QUORVET_BINARY, "quorvet", "-b", "-rows", "a.txt", "b.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The hidden file of b.txt's table: a.txt is done, b.txt under way.
  auto underWay = [&] {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with(".b.txt.ts1.")) return true;
    return false;
  };
  for (int i = 0; i < 5000 && !underWay(); ++i) usleep(1000);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
      << "the run ended before the signal came";
  const std::string log = dir.read("log.txt");
  EXPECT_TRUE(has(log, "Converting to .ts1: a.txt\n")) << log;
  EXPECT_TRUE(has(log, "\nConverting to .ts1: b.txt\n")) << log;
  EXPECT_TRUE(has(log, "Trying to open file b.txt.ts1...")) << log;
#endif
}

// Every output answer path when the output is this run's own input (reached
// through a link): the input is never replaced.
TEST(OutputDialogue, OutputThatIsTheInputIsNeverWritten) {
  struct Case {
    std::string answers;
    int status;
    std::string written;  // where the table went, if anywhere
    std::string says;
  };
  const std::vector<Case> cases = {
      {"Y\nnew.ts1\n", 0, "new.ts1",
       "G.txt.ts1 is already open, close it? \n  G.txt.ts1 is an input file of this run; it is "
       "not overwritten.\n\nCheck file exists and press enter or enter another file name: "},
      {"n\nnew.ts1\n", 0, "new.ts1",
       "is already open, close it? \nCheck file exists and press enter or enter another file "
       "name: \nTrying to open file new.ts1...OK."},
      {"y\n", 1, "", "ERROR - Cannot open G.txt.ts1: no console input to give another file name."},
      {"", 1, "",
       "ERROR - Cannot open G.txt.ts1: it is open already and no console input can answer."},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("G.txt", kRows);
    link(dir, "G.txt", "G.txt.ts1");
    const auto run = runProgram(dir.path(), {"-b", "-rows", "G.txt"}, c.answers, 20);
    EXPECT_EQ(c.status, run.status) << c.answers << run.console;
    EXPECT_TRUE(has(run.console, c.says)) << run.console;
    EXPECT_EQ(kRows, dir.read("G.txt")) << c.answers;
    if (!c.written.empty()) {
      EXPECT_TRUE(has(dir.read(c.written), "G" + std::string(platform::kLineEnd))) << c.answers;
    }
  }
}

TEST(OutputDialogue, BinaryInputReadAfterTheOutputsOpenIsProtectedToo) {
  TempDir dir;
  const std::string xp = readFile(kExamples + "storm.int");
  dir.write("S.int", xp);
  link(dir, "S.int", "S.int.ts1");
  const auto run = runProgram(dir.path(), {"-b", "-xp", "S.int"}, "out.ts1\n", 20);
  EXPECT_EQ(0, run.status) << run.console;
  EXPECT_TRUE(has(run.console, "S.int.ts1 is an input file of this run; it is not overwritten."));
  EXPECT_EQ(xp, dir.read("S.int"));
  EXPECT_FALSE(dir.read("out.ts1").empty());
}

TEST(OutputDialogue, ALinkFromOneOutputToAnotherGivesTwoFiles) {
  // Q_Meta_loc.ts1 leads to Q_Meta_tot.ts1: the link is replaced, so the
  // two tables never share a file (nor ask which one to close).
  if (kWindows) GTEST_SKIP() << "a link to a file not yet made needs a symbolic link";
  TempDir dir;
  dir.write("Q_Meta.out", kWbnm);
  link(dir, "Q_Meta_tot.ts1", "Q_Meta_loc.ts1");
  const auto run = runProgram(dir.path(), {"-b", "Q_Meta.out"}, "", 20);
  EXPECT_EQ(0, run.status) << run.console;
  EXPECT_TRUE(has(dir.read("Q_Meta_tot.ts1"), "! File created from: Q_Meta.out using"));
  EXPECT_TRUE(has(dir.read("Q_Meta_loc.ts1"), "! File created from: Q_Meta.out\n"));
}

}  // namespace
}  // namespace quorvet
