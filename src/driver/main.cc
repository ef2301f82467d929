#include <iostream>
#include <string>
#include <vector>

#include "driver/run_loop.h"
#include "support/console.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv, argv + argc);
  quorvet::Console console(std::cout, std::cin);
  return quorvet::runProgram(args, console);
}
