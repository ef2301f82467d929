#include "support/console.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvet {
namespace {

TEST(QuietConsole, ShowsWarningsAndErrorsAndNeverAsksUnseen) {
  std::ostringstream out;
  std::istringstream in("answer\n");
  Console console(out, in);
  console.setQuiet(true);
  console.line("Converting to .ts1: a.out");
  console.text("Trying to open file a.out...");
  console.line("OK.");
  console.line(
      "WARNING - The time steps of a.out are uneven; each row is written with its own time.");
  console.line(" ERROR - Invalid file or pathname specified");
  console.warn("WARNING - No hydrographs were found in a.out.\n   hint");
  EXPECT_EQ(
      "WARNING - The time steps of a.out are uneven; each row is written with its own time.\n"
      " ERROR - Invalid file or pathname specified\n"
      "WARNING - No hydrographs were found in a.out.\n   hint\n",
      out.str());
  EXPECT_EQ(1, console.warnings());

  // A new file forgets the held lines; a question shows those of its file.
  console.dropHeld();
  out.str("");
  console.para("Converting to .ts1: b.out");
  console.line("CHECK 0008 - \"b.out\" cannot be found");
  std::string answer;
  EXPECT_TRUE(console.readLine(answer));
  EXPECT_EQ("\nConverting to .ts1: b.out\nCHECK 0008 - \"b.out\" cannot be found\n", out.str());

  // An error shows what was held and everything after it.
  out.str("");
  console.line("Converting...");
  console.showAll();
  console.line("Press Enter to Close");
  console.keepPara("Finished.");
  EXPECT_EQ("Converting...\nPress Enter to Close\n\nFinished.\n", out.str());
}

// On a terminal under -quiet one line shows the file under way: each new
// text overwrites it, and any other output wipes it first, so that no
// WARNING or ERROR line is left with its rest. Off a terminal, or without
// -quiet, nothing of it is written.
TEST(QuietConsole, ProgressLineOverwritesItselfOnlyOnATerminal) {
  std::ostringstream out;
  std::istringstream in;
  Console console(out, in);
  console.setQuiet(true);
  console.allowProgressLine(true);
  console.progress("file 9 of 10");
  console.progress("file 10 of 10");
  console.line("Converting...");  // held
  console.warn("WARNING - No file matches x.");
  console.keepPara("Finished.");
  EXPECT_EQ(
      "\rfile 9 of 10\rfile 10 of 10\r             \rWARNING - No file matches x.\n\nFinished.\n",
      out.str());

  for (const bool quiet : {false, true}) {
    std::ostringstream log;
    Console redirected(log, in);
    redirected.setQuiet(quiet);
    redirected.allowProgressLine(!quiet);
    redirected.progress("file 1 of 2");
    redirected.keepPara("Finished.");
    EXPECT_EQ("\nFinished.\n", log.str()) << quiet;
  }
}

}  // namespace
}  // namespace quorvet
