/*
 * Prepares a file of several events (WBNM or XP-RAFTS) before its first event is read. nameEvents
 * clears the run's event lists and fills run.eventNames. For WBNM the names come from the file's
 * own events; for XP-RAFTS every storm block is measured and one name is read per line of the
 * event file, whose count must equal the storms found. checkEventNames then refuses names unfit
 * for output file names, and only after that are the event columns of run.locations started. The
 * two setupEvents differ in where the lines come from: one opens the path as a unit and closes it
 * again, the other takes lines already at hand.
 */
#include "driver/multi_event.h"

#include <string>

#include "driver/input_kinds.h"
#include "readers/rafts_reader.h"
#include "readers/wbnm_reader.h"
#include "support/conversion_error.h"
#include "support/file_place.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

// Longer event names are cut to this many characters before they are kept.
constexpr size_t kEventNameLength = 1000;

// The storms of an XP-RAFTS file, named one per line by the -mr file.
void setupRafts(Run& run, LineReader& lines, const std::string& name, LineReader* eventLines) {
  Console& console = run.console;
  std::vector<RaftsStorm> storms = measureRaftsStorms(lines, name);
  const int count = static_cast<int>(storms.size());
  console.para("A total of " + intText(count) +
               " storms were identified in the rafts loc or tot file.");

  const std::string eventFile(rtrim(run.options.eventFile));
  console.para("Getting event names from: " + eventFile);
  int unit = 0;
  // The event file is opened here only when no lines were given; unit then stays 0, which makes
  // the close below skip.
  if (!eventLines) unit = run.units.openInput(eventFile);
  LineReader& names = eventLines ? *eventLines : run.units.input(unit).lines();
  std::string_view line;
  int c = 0;
  while (names.next(line)) {
    // Checked before the name is read, so one name too many stops at the extra line: with 3
    // storms, the fourth line makes c 4 and throws.
    if (++c > count)
      throw ConversionError("ERROR - The " + intText(count) + " events identified in " + name +
                            " is less than the number of events specified within " + eventFile);
    std::string event;
    if (!ListReader(line).readItem(event))
      throw ConversionError(
          "ERROR - Reading argument value: " + std::string(rtrim(run.options.lastArgument)),
          ConversionError::Start::OnCurrentLine);
    run.eventNames.push_back(std::string(cut(event, kEventNameLength)));
  }
  console.para("Number of events found: " + intText(c));
  if (unit) run.units.close(unit);
  // Too few names shows only once the event file has ended: 3 storms and 2 names leave c at 2 and
  // throw.
  if (c < count)
    throw ConversionError("ERROR - The " + intText(count) + " events identified in " + name +
                          " is greater than the number of events specified within " + eventFile);

  // The storms reach the run only once the names match their count, so a refused file leaves
  // raftsStorms empty, as nameEvents cleared it.
  run.raftsStorms = std::move(storms);
  console.para("Allocated RAFTS Storm Information Arrays - Successful.");
  for (int e = 1; e <= count; ++e) {
    const RaftsStorm& s = run.raftsStorms[static_cast<size_t>(e - 1)];
    console.para("Storm: " + intText(e) + " - Number of Subcatchments = " + intText(s.catchments) +
                 " Number of Time Increments = " + intText(s.increments) +
                 " Time Increment = " + realText(s.increment) + ".");
  }
}

// The event name as shown in a message: control characters as "?".
std::string shown(std::string_view event) {
  std::string out(event);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return "\"" + out + "\"";
}

// Event names become part of the output file names: a name that could lead
// out of the current folder, or two events writing one file, are refused
// before any output is written.
void checkEventNames(const std::vector<std::string>& events, const std::string& name) {
  for (size_t i = 0; i < events.size(); ++i) {
    // Trailing blanks are ignored in every check and comparison, so "A " and "A" count as one
    // name.
    const std::string_view event = rtrim(events[i]);
    const std::string number = intText(static_cast<long long>(i) + 1);
    std::string fault;
    if (event == "." || event == "..") fault = "is \".\" or \"..\"";
    // The loop breaks as soon as a fault is set, so the first faulty character decides the
    // message: "a/" followed by a control character is reported for its separator.
    for (char c : event) {
      if (c == '/' || c == '\\') fault = "contains a path separator";
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fault = "contains a control character";
      if (!fault.empty()) break;
    }
    if (!fault.empty())
      throw ConversionError("ERROR - The name " + shown(event) + " of event " + number + " of " +
                            name + " " + fault +
                            "; event names become part of the output file names.");
    // Names that differ only in the case of letters name one file where
    // the system compares names without case (Windows).
    for (size_t j = 0; j < i; ++j) {
      const std::string_view earlier = rtrim(events[j]);
      if (!sameFileName(earlier, event)) continue;
      // Equal names are called the same; names that only sameFileName matches, such as "Q100" and
      // "q100" where case is ignored, are both shown.
      const std::string names = earlier == event
                                    ? "the same name " + shown(event)
                                    : "the names " + shown(earlier) + " and " + shown(event) +
                                          ", one file name on this system,";
      throw ConversionError("ERROR - Events " + intText(static_cast<long long>(j) + 1) + " and " +
                            number + " of " + name + " have " + names +
                            " and would write the same output files.");
    }
  }
}

void nameEvents(Run& run, LineReader& file, const std::string& name, LineReader* eventFile) {
  // All three lists are cleared first, so a second matched file never adds to the names of the one
  // before.
  run.eventNames.clear();
  run.raftsStorms.clear();
  run.wbnmEvents.clear();
  if (run.options.input == InputKind::Wbnm) {
    run.wbnmEvents = readWbnmEvents(file, run.console, name);
    for (const WbnmEvent& e : run.wbnmEvents) run.eventNames.push_back(e.name);
  } else
    setupRafts(run, file, name, eventFile);
}

}  // namespace

void setupEvents(Run& run, const std::string& path, const std::string& matchedName) {
  run.console.newline();
  run.console.text("Multiple Duration Switch Enabled ");
  const InputKind kind = run.options.input;
  // Any other kind throws before the file is opened.
  if (kind != InputKind::Wbnm && kind != InputKind::Rafts)
    throw ConversionError(
        "Multiple event reads are currently supported for RAFTS and WBNM ouputs only.");
  const std::string& name = matchedName;
  // The file is read the way its kind reads text, whole or in windows, and closed again: this pass
  // only names the events.
  int unit = run.units.openInput(path, textReading(inputKind(kind)));
  nameEvents(run, run.units.input(unit).lines(), name, nullptr);
  run.units.close(unit);
  checkEventNames(run.eventNames, name);
  // Started only after every name has passed, with one column per event.
  run.locations.startEvents(static_cast<int>(run.eventNames.size()));
}

void setupEvents(Run& run, LineReader& file, const std::string& name, LineReader* eventFile) {
  nameEvents(run, file, name, eventFile);
  checkEventNames(run.eventNames, name);
  run.locations.startEvents(static_cast<int>(run.eventNames.size()));
}

}  // namespace quorvet
