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

}  // namespace
}  // namespace quorvet
