// The one in-process harness of the tests: the driver's run context with a
// console on strings, reading inline input the way the run loop does. An
// error ends the harnessed run the way it ends the program, console text
// and exit status included.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "axis/time_axis_builder.h"
#include "driver/conversion.h"
#include "driver/input_kinds.h"
#include "driver/run.h"
#include "driver/run_loop.h"
#include "support/byte_source.h"
#include "support/line_reader.h"
#include "support/work_aside.h"

namespace quorvet::testing {

/// A console on string streams.
struct FakeConsole {
  std::ostringstream out;
  std::istringstream in;
  Console console{out, in};
  explicit FakeConsole(const std::string& answers = "") : in(answers) {}
};

struct Harness {
  FakeConsole fake;
  Run run{fake.console};
  std::string text;  // the input under way
  std::unique_ptr<MemoryBytes> source;
  LineReader lines;
  TimeAxis axis;  // the last one built

  explicit Harness(InputKind kind = InputKind::Wbnm, OutputForm form = OutputForm::Ts1,
                   const std::string& answers = "")
      : fake(answers) {
    run.options.input = kind;
    run.options.output = form;
    run.options.batch = true;
    run.group = 1;
    run.fileNames.push_back("in");
    run.inputName = "in.dat";
  }

  /// Runs `body` as the driver would; returns -1 when it returned, else
  /// the exit status of the run it ended.
  template <typename F>
  int ends(F body) {
    try {
      body();
    } catch (const ConversionError& error) {
      return reportFailure(error, fake.console, run.units);
    }
    return -1;
  }

  /// Reads `input` as event `event` with the reader of the run's kind
  /// (bytes for XP interface files).
  int read(const std::string& input, int event = 1) {
    text = input;
    lines = LineReader(text);
    return readNext(event);
  }
  /// As read(), the text read `window` bytes at a time as a file is.
  int readInWindows(const std::string& input, size_t window) {
    text = input;
    source = std::make_unique<MemoryBytes>(text);
    lines = LineReader(*source, window);
    return readNext(1);
  }
  /// Reads event `event` from where the last read stopped.
  int readNext(int event) {
    return ends([&] {
      run.store.startEvent();
      MemoryBytes bytes(text);
      readEvent(run, EventInput{&lines, &bytes}, event);
    });
  }
  /// Builds the time axis of what was read and places the series on it.
  int buildAxis() {
    return ends([&] {
      const AxisOptions options = axisOptions(run.options);
      axis = buildTimeAxis(run.store, options, run.console, run.inputName);
      placeSeries(run.store, axis, options);
    });
  }

  std::string console() const { return fake.out.str(); }
  bool said(const std::string& part) const { return console().find(part) != std::string::npos; }
  const Series& series(int n) const { return run.store.at(n); }
  /// The group peak of location `name`, kNoPeak when it has none.
  float peak(const std::string& name) const {
    const int k = run.locations.find(name);
    return k == 0 ? kNoPeak : run.locations.groupPeak(k, run.group);
  }
};

/// `text` read by two harnesses of one kind: one that may read a large
/// table in halves on a spare thread, one that reads it alone. Whatever was
/// read, and every failure, must be the same.
struct HalvesAndWhole {
  Harness halves, whole;
  int halvesStatus = 0, wholeStatus = 0;
  // Read in halves a small window at a time, where the kind's files are.
  Harness windows;
  int windowsStatus = 0;
  /// `selection`: only the series it names are read (-select).
  HalvesAndWhole(InputKind kind, const std::string& text,
                 std::shared_ptr<const NameSelection> selection = nullptr)
      : halves(kind), whole(kind), windows(kind) {
    for (Harness* h : {&halves, &whole, &windows}) h->run.options.selection = selection;
    {
      const WorkAsideSetting aside(true);
      halvesStatus = halves.read(text);
      if (inputKind(kind).form == InputForm::LinesInWindows)
        windowsStatus = windows.readInWindows(text, 4096);
    }
    const WorkAsideSetting noAside(false);
    wholeStatus = whole.read(text);
  }
};

/// The lines "ERROR - ..." and what follows, as an ended run writes them.
inline std::string ending(const std::string& message) {
  return message + "\n\nPress Enter to Close\n";
}

}  // namespace quorvet::testing
