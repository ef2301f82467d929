#include <iostream>
#include <string>
#include <vector>

#include "driver/run_loop.h"
#include "support/console.h"
#include "support/console_output.h"
#include "support/platform.h"

int main(int argc, char** argv) {
  // First, before anything is read or written: on Windows this sets the
  // console to UTF-8 and binary mode, so the program's own line ends pass.
  quorvet::platform::prepareConsole();
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args = quorvet::platform::programArguments(argc, argv);
  // Not std::cout: an interruption writes out what this holds, so that a log
  // shows what was done.
  static quorvet::ConsoleOutput standardOutput;
  std::ostream out(&standardOutput);
  quorvet::Console console(out, std::cin);
  console.allowProgressLine(quorvet::platform::standardOutputIsTerminal());
  return quorvet::runProgram(args, console);
}
