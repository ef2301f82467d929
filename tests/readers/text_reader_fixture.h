// An in-process run of one text reader over an inline input.
#pragma once

#include <functional>
#include <string>

#include "driver/run.h"
#include "support/line_reader.h"
#include "support/termination.h"
#include "test_support.h"

namespace quorvet::testing {

struct ReaderRun {
  FakeConsole fake;
  Run run{fake.console};
  std::string text;
  LineReader in;

  explicit ReaderRun(InputKind kind) {
    run.opt.input = kind;
    run.group = 1;
    run.NF = 1;
    run.inputName = "in.dat";
  }

  /// Runs `reader` over `input`; returns the exit status when the run
  /// ended, -1 when the reader returned.
  int read(const std::string& input, const std::function<void(Run&, LineReader&)>& reader) {
    text = input;
    in = LineReader(text);
    run.store.resetEvent();
    run.store.T.clear();
    try {
      reader(run, in);
    } catch (const RunEnd& end) {
      return end.status;
    }
    return -1;
  }

  std::string console() const { return fake.out.str(); }
  const Series& series(int n) const { return run.store.at(n); }
  float peak(const std::string& name) const {
    const int k = run.locations.find(name);
    return k == 0 ? kNoPeak : run.locations.MQ(k, run.group);
  }
};

/// The lines "ERROR - ..." and what follows, as an ended run writes them.
inline std::string ending(const std::string& message) {
  return message + "\n\nPress Enter to Close\n";
}

}  // namespace quorvet::testing
