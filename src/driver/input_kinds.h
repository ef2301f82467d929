// The input kinds, one row each: everything the program knows of a kind
// outside its reader. Adding a kind means its reader, its row in
// input_kinds.cc and its tests; the command line, the help, the hints, the
// reading of an event and the naming of its tables all take it from there.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "axis/time_axis_builder.h"
#include "driver/output_names.h"
#include "driver/run.h"
#include "readers/reader_context.h"
#include "support/byte_source.h"
#include "support/input_file.h"
#include "support/line_reader.h"

namespace quorvet {

/// Where an event is read from: the lines of a text input, or the bytes of
/// a binary one.
struct EventInput {
  LineReader* lines = nullptr;
  ByteSource* bytes = nullptr;
};

/// How an input is opened: read whole and cut into lines (for readers that
/// look back and forth), read a window at a time as its lines are read (for
/// readers that read on: a large file then needs no memory of its size), or
/// read by position (binary files, which may be far larger than what is
/// kept).
enum class InputForm { Lines, LinesInWindows, Bytes };

/// A file that its first bytes show to come from a model, for the hint that
/// names the switch a file without hydrographs needs.
struct FileLook {
  bool (*test)(std::string_view firstBytes);
  /// Named in "the file begins like none of WBNM, RORB, ... output"; empty
  /// when another look of the kind names the model already.
  std::string_view model;
  std::string_view phrase;  // "a WBNM metafile"
  /// Said after the kind's switch: what else to give with it.
  std::string_view switchNote = {};
  /// False for a file of the model that holds no hydrographs to read: the
  /// hint names no switch for it.
  bool readable = true;
  /// Read with -date as well (URBS rows that begin with a date).
  bool datedRows = false;
};

struct InputKindRow {
  InputKind kind;
  /// Selects the kind when an argument begins with it (case ignored).
  std::string_view switchName;
  /// The switch as the help and the hints show it: "-rows" for "row".
  std::string_view shownSwitch;
  std::string_view help;  // its help line; "\n" begins a continuation line
  InputForm form;
  /// Tried in turn on the first bytes of a file of this form: the first
  /// that fits is what the file looks like.
  std::span<const FileLook> looks;
  /// Reads event `event` (from 1) of the input into context.store.
  void (*read)(const Run& run, const ReaderContext& context, const EventInput& input, int event);
  /// The time axis of its series, without -s0 and -e0. With localFlows the
  /// kind's series carry local flows, written to tables of their own.
  AxisOptions axis;
  OutputNames (*outputNames)(const Run& run, const std::string& base);
  /// Its switch also chooses .ts1 output (-wbnm always has): a later -csv
  /// still gives .csv.
  bool switchChoosesTs1 = false;
  /// False when its series are no locations: no peak summary is written.
  bool peakSummary = true;
  /// Its tables and summaries name the objects read when they are not the
  /// nodes (-links, -subcatchments), so that each kind keeps its own.
  bool namesObjects = false;
};

/// Every input kind, in the order in which hints name them.
std::span<const InputKindRow> inputKinds();

const InputKindRow& inputKind(InputKind kind);

/// How the unit table reads a text input of `kind`.
inline TextReading textReading(const InputKindRow& kind) {
  return kind.form == InputForm::LinesInWindows ? TextReading::InWindows : TextReading::Whole;
}

/// The kind whose switch name the switch argument `rest` (without its
/// prefix) begins with; nullptr when none.
const InputKindRow* inputKindOfSwitch(std::string_view rest);

/// How many bytes of a file wrongSwitchHint looks at.
inline constexpr size_t kFirstBytesLookedAt = 64 * 1024;

/// The hint after "No hydrographs were found": the input switch in force,
/// and which kinds `firstBytes` look like, each with the switch that reads
/// it ("URBS output (-urbs)"), or that they look like none.
std::string wrongSwitchHint(InputKind inForce, std::string_view firstBytes);

/// The same hint after an error, naming only the kinds `firstBytes` look
/// like that the switches in force do not read; empty when there is none.
std::string otherKindHint(const Options& inForce, std::string_view firstBytes);

}  // namespace quorvet
