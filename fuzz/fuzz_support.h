// Runs one piece of the program on fuzzer input the way a run would, with
// the console on string streams and nobody to answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "support/termination.h"
#include "support/units.h"

namespace quorvet::fuzzing {

struct FuzzRun {
  std::ostringstream out;
  std::istringstream in;
  Console console{out, in};
  Run run{console};
  FuzzRun() {
    run.group = 1;
    run.NF = 1;
    run.FNAME.push_back("fuzz");
    run.inputName = "fuzz.in";
    run.opt.batch = true;
  }
};

/// Calls `body`; a run that ends (RunEnd) is a normal outcome for bad input.
template <typename F>
void endsOrReturns(F body) {
  try {
    body();
  } catch (const RunEnd&) {
  }
}

/// An output file that discards what is written.
OutputFile& nullOutput();
/// A second one, for the WBNM local hydrographs.
OutputFile& nullLocalOutput();

/// Output options taken from the input's size, so that the bytes themselves
/// stay the file's content: the form, -s0, -e0, -thour and -col.
void chooseOutput(Run& run, size_t size);

/// One event the way the run loop converts it: `read` fills the store, then
/// the time base and the chosen writer, into discarding outputs.
void convertEvent(Run& run, int event, const std::function<void()>& read);

/// Converts `text` as the first file of a group, then its second half as
/// the next file of the same run, so that the store's columns are reused.
/// Stops quietly where the run ends.
void convertTwoFiles(Run& run, std::string_view text, const std::function<void(LineReader&)>& read);

/// A file that lives in memory but has a path, for code that opens files by
/// name (the XP layer, the multi-storm set-up). One per process and name.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  /// Replaces the content.
  void assign(std::string_view bytes);
  const std::string& path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

}  // namespace quorvet::fuzzing
