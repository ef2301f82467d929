/*
 * Runs the conversion pipeline on fuzz inputs without touching real files. chooseOutput turns the
 * input's size into output options, convertTwoFiles wraps the text in line readers and converts it
 * as two files of one run, and convertEvent sends each event to the null device. Both null outputs
 * are statics shared by every call, so their buffers are cleared before each event.
 */
#include "fuzz_support.h"

#include "support/platform.h"

namespace quorvet::fuzzing {

namespace {

// The device that discards what is written to it.
constexpr const char* kNullDevice =
    platform::kHostOs == platform::Os::Windows ? "NUL" : "/dev/null";

OutputFile& nullOutput() {
  // Created once on first use and kept for the whole fuzzing session, separate from the main
  // output so main and local flows go to different files.
  static OutputFile out(kNullDevice, platform::createForWriting(kNullDevice));
  return out;
}

OutputFile& nullLocalOutput() {
  static OutputFile out(kNullDevice, platform::createForWriting(kNullDevice));
  return out;
}

}  // namespace

void chooseOutput(Run& run, size_t size) {
  Options& options = run.options;
  // Successive digits of size pick each option; for example size 29 gives form 2, zeroStart on
  // (29/3 = 9 is odd), zeroEnd off (29/6 = 4 is even) and, for Csv, columnLimit 1 (29/24 = 1).
  options.output = static_cast<OutputForm>(size % 3);
  options.zeroStart = (size / 3) % 2;
  options.zeroEnd = (size / 6) % 2;
  options.hours = options.output == OutputForm::Csv && (size / 12) % 2;
  options.columnLimit = options.output == OutputForm::Csv ? static_cast<int>(size / 24 % 4) : 0;
  run.csvColumnLimit = options.columnLimit;
}

void convertEvent(Run& run, const EventInput& input, int event) {
  OutputFile& main = nullOutput();
  OutputFile* local = inputKind(run.options.input).axis.localFlows ? &nullLocalOutput() : nullptr;
  // A previous event that ended with a ConversionError leaves its bytes in the shared buffer, so
  // it is emptied first.
  main.buffer().clear();
  if (local) local->buffer().clear();
  quorvet::convertEvent(run, input, event, main, local);
  main.flush();
  if (local) local->flush();
}

void convertTwoFiles(Run& run, std::string_view text) {
  endsOrReturns([&] {
    // For a one-byte text the half starts at 0, so the second file is the whole text again.
    for (const std::string_view file : {text, text.substr(text.size() / 2)}) {
      // Read as a file of the kind is: whole, or a small window at a time.
      MemoryBytes source(file);
      // Window sizes run from 1 to 29 bytes, taken from the file's size.
      LineReader in = inputKind(run.options.input).form == InputForm::LinesInWindows
                          ? LineReader(source, 1 + file.size() % 29)
                          : LineReader(file);
      convertEvent(run, EventInput{&in, nullptr}, 1);
      // Named after each file so the second conversion counts as the run's next file.
      run.fileNames.push_back("fuzz" + std::to_string(run.fileNames.size() + 1));
    }
  });
}

}  // namespace quorvet::fuzzing
