// Whole runs of the built program where the scenario folders cannot express
// the set-up: links, a full disk, a thousand files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "driver/file_conversion.h"
#include "process_runner.h"
#include "support/conversion_error.h"
#include "support/platform.h"
#include "test_support.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#endif

namespace quorvet {
namespace {

using testing::runProgram;
using testing::TempDir;

const std::string kTinyWbnm =
    "#####START_STORM#1\n#####START_HYDROGRAPHS_A\ntitles\n0 0 0 0 0 0 0 0 1 0\n5 0 0 0 0 0 0 0 2 "
    "0\n#####END_HYDROGRAPHS_A\n#####START_PEAK_SUMMARY\n1\n2\n3\n4\n5\n6\nA            0 0 0 0 0 "
    "0 0 "
    "2.0\n#####END_PEAK_SUMMARY\n";

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr bool kWindows = platform::kHostOs == platform::Os::Windows;

TEST(RunLoop, AFailedWriteEndsTheRunNamingTheFile) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a limit on file sizes (ulimit -f)";
#else
  // No file may grow: every write fails, as on a full disk.
  TempDir dir;
  dir.write("Q_Meta.out", kTinyWbnm);
  const auto run = testing::runProcess("/bin/sh",
                                       {"sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"",
                                        QUORVET_BINARY, "-b", "Q_Meta.out"},
                                       dir.path(), "", std::chrono::seconds(20));
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(endsWith(run.output,
                       "\nERROR - Could not write output file Q_Meta_tot.ts1: File too large\n\n"
                       "Press Enter to Close\n"))
      << run.output;
#endif
}

// A .ts1 of more than 10,000 rows and one of more than 10,000 columns,
// written and read back: the counts of its second line, the rows, the
// cells of the last row.
TEST(RunLoop, Ts1TablesBeyondTenThousandRowsAndColumnsReadBack) {
  struct Shape {
    int columns, rows;
  } const shapes[] = {{2, 20000}, {10001, 2}};
  TempDir dir;
  std::vector<std::string> args{"-b", "-rows"};
  for (const Shape& shape : shapes) {
    std::string text;
    for (int n = 1; n <= shape.columns; ++n) {
      text += "S" + std::to_string(n) + "\n";
      for (int j = 1; j <= shape.rows; ++j) text += std::to_string(j % 1000) + "\n";
    }
    const std::string name = "T" + std::to_string(shape.columns) + ".txt";
    dir.write(name, text);
    args.push_back(name);
  }
  const auto run = runProgram(dir.path(), args, "", 120);
  ASSERT_EQ(0, run.status) << run.console.substr(run.console.size() - 500);
  for (const Shape& shape : shapes) {
    std::ifstream table(dir.path() + "/T" + std::to_string(shape.columns) + ".txt.ts1");
    std::string line, last;
    std::getline(table, line);
    std::getline(table, line);
    int columns = 0, rows = 0;
    char comma = 0;
    std::istringstream(line) >> columns >> comma >> rows;
    EXPECT_EQ(shape.columns, columns);
    EXPECT_EQ(shape.rows, rows);
    for (int k = 0; k < 3; ++k) std::getline(table, line);  // indexes and names
    int dataRows = 0;
    while (std::getline(table, line)) {
      ++dataRows;
      last = line;
    }
    EXPECT_EQ(shape.rows, dataRows);
    const std::string cell = std::to_string(shape.rows % 1000) + ".000";
    EXPECT_EQ(static_cast<size_t>(shape.columns), [&] {
      size_t count = 0;
      for (size_t at = last.find(cell); at != std::string::npos; at = last.find(cell, at + 1))
        ++count;
      return count;
    }()) << last.substr(0, 80);
  }
}

TEST(RunLoop, VanishedInputAsksForANameAndNeverHangs) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a dangling symbolic link, which Windows users cannot make";
#else
  TempDir dir;
  dir.write("real_Meta.out", kTinyWbnm);
  ASSERT_EQ(0, symlink("nowhere", (dir.path() + "/a_Meta.out").c_str()));

  const auto closed = runProgram(dir.path(), {"-b", "a*.out"}, "", 20);
  EXPECT_EQ(1, closed.status);
  EXPECT_NE(std::string::npos,
            closed.console.find("CHECK 0008 - \"a_Meta.out\" cannot be found\n"));
  EXPECT_TRUE(endsWith(closed.console,
                       "ERROR - Cannot open a_Meta.out: no console input to give another file "
                       "name.\n\nPress Enter to Close\n"));

  const auto answered = runProgram(dir.path(), {"-b", "a*.out"}, "real_Meta.out\n", 20);
  EXPECT_EQ(0, answered.status) << answered.console;
  EXPECT_NE(std::string::npos, answered.console.find("Trying to open file real_Meta.out...OK."));
  EXPECT_FALSE(dir.read("a_Meta_tot.ts1").empty());
#endif
}

// A blank at the end of a file argument or a pattern is part of the name, as
// one at its start is: "a.q " is another file than "a.q".
TEST(RunLoop, BlanksAfterAFileNameArePartOfIt) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows drops the blanks at the end of a file name";
#else
  const auto urbs = [](const char* peak) {
    return std::string(
               " URBS  Version 6.60   Mill Creek\n"
               "DATA PARAMETERS : Locations = 1   Values = 2   Time increment = 0.25 hours\n"
               " ----------------------------\n"
               "                   Mill_US\n"
               "   Time (hrs)      Calc\n"
               "     0.00     0.000\n"
               "     0.25    ") +
           peak + "\n";
  };
  for (const char* argument : {"a.q ", "a*.q "}) {
    TempDir dir;
    dir.write("a.q ", urbs("3.000"));
    dir.write("a.q", urbs("9.000"));
    const auto run = runProgram(dir.path(), {"-b", "-urbs", argument}, "", 20);
    EXPECT_EQ(0, run.status) << argument << "\n" << run.console;
    EXPECT_NE(std::string::npos, dir.read("a.q .ts1").find("3.000")) << argument;
    EXPECT_EQ("", dir.read("a.q.ts1")) << argument;
  }
#endif
}

// An input whose size or time of last writing is not what it was when its
// conversion began changed while it was read: nothing of it is written.
TEST(RunLoop, AnInputChangedWhileReadIsRefusedByName) {
  TempDir dir;
  dir.write("a.q", "12345");
  const std::string path = dir.path() + "/a.q";
  const platform::PathInfo before = platform::pathInfo(path);
  EXPECT_NO_THROW(refuseIfChanged(path, before));
  dir.write("a.q", "123456");
  try {
    refuseIfChanged(path, before);
    ADD_FAILURE() << "a longer file was taken as unchanged";
  } catch (const ConversionError& error) {
    EXPECT_EQ("ERROR - " + path + " changed while it was being read: nothing was written for it.",
              std::string(error.what()));
  }
  dir.write("a.q", "54321");  // the same size, written again
  platform::PathInfo earlier = platform::pathInfo(path);
  earlier.modified -= 1;
  EXPECT_THROW(refuseIfChanged(path, earlier), ConversionError);
}

// The same, as a run meets it: the input grows while the run waits in the
// dialogue over an output it cannot open (a folder of that name, removed
// before Enter is pressed). None of its outputs is written.
TEST(RunLoop, AnInputChangedWhileConvertedWritesNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "drives the dialogue through a pipe, on POSIX";
#else
  TempDir dir;
  dir.write("Q_Meta.out", kTinyWbnm);
  const std::string blocked = dir.path() + "/Q_Meta_loc.ts1";
  ASSERT_EQ(0, mkdir(blocked.c_str(), 0755));
  int toProgram[2];
  ASSERT_EQ(0, pipe(toProgram));
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int log = open((dir.path() + "/log.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(toProgram[0], 0);
    close(toProgram[1]);
    dup2(log, 1);
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    execl(QUORVET_BINARY, "quorvet", "-b", "Q_Meta.out", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toProgram[0]);
  // The console is written out before each question: the run waits in the
  // dialogue once its prompt is in the log.
  for (int i = 0;
       i < 2000 && dir.read("log.txt").find("Press Enter to Continue") == std::string::npos; ++i)
    usleep(5000);
  std::ofstream(dir.path() + "/Q_Meta.out", std::ios::app) << "written later\n";
  ASSERT_EQ(0, rmdir(blocked.c_str()));
  EXPECT_EQ(1, write(toProgram[1], "\n", 1));
  close(toProgram[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  const std::string log = dir.read("log.txt");
  EXPECT_NE(std::string::npos,
            log.find("\nERROR - Q_Meta.out changed while it was being read: nothing was written "
                     "for it.\n"))
      << log;
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"Q_Meta.out", "log.txt"}), left);
#endif
}

TEST(RunLoop, ASecondRunInTheSameFolderReplacesItsOutputs) {
  // Windows' C runtime gives every file inode 0: each existing output then
  // looked like the input, or like a file already open.
  TempDir dir;
  dir.write("Q_Meta.out", kTinyWbnm);
  const auto first = runProgram(dir.path(), {"-b", "Q_Meta.out"}, "", 20);
  ASSERT_EQ(0, first.status) << first.console;
  const std::string table = dir.read("Q_Meta_tot.ts1");
  const auto second = runProgram(dir.path(), {"-b", "Q_Meta.out"}, "", 20);
  EXPECT_EQ(0, second.status) << second.console;
  EXPECT_EQ(first.console, second.console);
  EXPECT_EQ(table, dir.read("Q_Meta_tot.ts1"));
}

TEST(RunLoop, WindowsPathsAndCaseInsensitiveWildcards) {
  // Backslashes, a whole path with its drive, a drive without a folder
  // ("C:name" is in that drive's current folder), letters in another case:
  // the input is found and the outputs land in the current folder.
  if (!kWindows) GTEST_SKIP() << "backslashes and drive letters are Windows paths";
  for (const std::string form : {"plain", "parent", "whole", "drive"}) {
    TempDir dir;
    dir.write("work/data/Q_Meta.out", kTinyWbnm);
    ASSERT_EQ(':', dir.path().at(1)) << dir.path();
    const std::string arg = form == "plain"    ? "data\\Q_Meta.out"
                            : form == "parent" ? "..\\work\\data\\q_*.OUT"
                            : form == "whole"  ? dir.path() + "\\work\\data\\Q?META.out"
                                               : dir.path().substr(0, 2) + "data\\Q*";
    const auto run = runProgram(dir.path() + "\\work", {"-b", arg}, "", 20);
    EXPECT_EQ(0, run.status) << arg << "\n" << run.console;
    EXPECT_FALSE(dir.read("work/Q_Meta_tot.ts1").empty()) << arg;
    EXPECT_TRUE(dir.read("work/data/Q_Meta_tot.ts1").empty()) << arg;
  }
}

TEST(RunLoop, MoreThanAThousandFilesAreRefused) {
  TempDir dir;
  for (int i = 0; i < 1001; ++i) dir.write("f" + std::to_string(1000 + i) + "_Meta.out", kTinyWbnm);
  // A thousand conversions take a minute under Wine on a busy machine.
  const auto run = runProgram(dir.path(), {"-b", "f*_Meta.out"}, "", 600);
  EXPECT_EQ(1, run.status);
  EXPECT_TRUE(endsWith(run.console,
                       "\nERROR - More than 1000 input files in one run; convert them in several "
                       "runs.\n\nPress Enter to Close\n"));
  EXPECT_FALSE(dir.read("f1999_Meta_tot.ts1").empty());
  EXPECT_TRUE(dir.read("f2000_Meta_tot.ts1").empty());
}

}  // namespace
}  // namespace quorvet
