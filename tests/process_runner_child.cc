// A child for the process runner's own tests, the same on every system:
//   args A B ...   prints each argument in brackets, one a line
//   echo [N]       copies standard input to standard output, then exits with N
//   cat NAME       prints the file NAME, found from the current folder
//   hang           never ends
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/platform.h"

using quorvet::platform::openForReading;

int main(int argc, char** argv) {
  quorvet::platform::prepareConsole();
  const std::vector<std::string> args = quorvet::platform::programArguments(argc, argv);
  const std::string mode = args.size() > 1 ? args[1] : "";
  if (mode == "args") {
    for (size_t i = 2; i < args.size(); ++i) std::printf("[%s]\n", args[i].c_str());
    return 0;
  }
  if (mode == "echo") {
    char chunk[1 << 16];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0)
      std::fwrite(chunk, 1, got, stdout);
    return args.size() > 2 ? std::atoi(args[2].c_str()) : 0;
  }
  if (mode == "cat" && args.size() > 2) {
    quorvet::platform::File file = openForReading(args[2]);
    std::string bytes(static_cast<size_t>(file.size()), '\0');
    bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return file.isOpen() ? 0 : 1;
  }
  if (mode == "hang") {
    for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
  }
  return 2;
}
