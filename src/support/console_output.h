// Standard output for the console, through a buffer of its own that the
// clean-up of an interruption can write out too: a run stopped by Ctrl+C
// or a kill leaves its console lines in a log up to that moment, which the
// buffer of std::cout, out of a signal handler's reach, would not give.
//
// Text is appended by one thread (the program's); whichever writes out the
// buffer holds it meanwhile, and an interruption that finds it held leaves
// it to that writer. What is being written at the moment of a kill may
// therefore be cut short; a SIGKILL, which cannot be caught, loses what was
// not yet written out.
#pragma once

#include <atomic>
#include <cstddef>
#include <streambuf>

namespace quorvet {

class ConsoleOutput : public std::streambuf {
 public:
  /// Writes to standard output; there is one for the program, written out
  /// on an interruption.
  ConsoleOutput();
  ~ConsoleOutput() override;
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  static void writeOutOnInterruption();
  /// Writes out what is buffered; false when writing failed (the text is
  /// dropped all the same, so that a closed output cannot fill memory).
  bool writeOut() noexcept;

  static constexpr size_t kCapacity = 64 * 1024;
  char text_[kCapacity];
  std::atomic<size_t> filled_{0};
  std::atomic<bool> writing_{false};
};

}  // namespace quorvet
