// The set-up of a multi-storm file: it reads the file once on its own
// opening to count the storms and name the events (and, for XP-RAFTS, to
// measure every storm block), before the run loop opens the file again and
// reads the events in order.
//
// WBNM: a "#####START_STORM_BLOCK" line, the storm count on the next line,
// then per storm a "#####START_STORM#<i>" line followed by its title, whose
// text between "ARI" and "Mins" names the event.
//
// XP-RAFTS: storm blocks of one header (storm number, subcatchments C, time
// increments N, increment) and C hydrographs of 1 + ceil(N / 5) lines each;
// the event names come from the -mr file, one per line.
#include "driver/multi_event.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "driver/run.h"
#include "support/list_reader.h"
#include "support/number_text.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kEventNameLength = 1000;
constexpr std::string_view kStormBlock = "#####START_STORM_BLOCK";

bool isMarker(std::string_view line, std::string_view upperMarker) {
  return !line.empty() && line[0] == '#' && containsUpper(line, upperMarker);
}

// Lines read on the set-up's own opening of the file, counted from 1.
class SetupLines {
 public:
  explicit SetupLines(LineReader& in) : in_(in) {}
  bool next(std::string_view& line) {
    if (!in_.next(line)) return false;
    ++count_;
    return true;
  }
  int64_t count() const { return count_; }

 private:
  LineReader& in_;
  int64_t count_ = 0;
};

// The storm count after the storm-list marker, or -1.
int wnbncount(Run& run, SetupLines& lines) {
  std::string_view line;
  for (;;) {
    if (!lines.next(line)) {
      run.console.line(
          "ERROR - #####START_STORM_BLOCK not found, possible format error within wbnm out file ");
      return -1;
    }
    if (isMarker(line, kStormBlock)) break;
  }
  int count = -1;
  const bool read = lines.next(line);
  if (!read || !checkint4(line, count) || count < 0) {
    // Say what is wrong before the general message that follows.
    run.console.line("ERROR - The storm count after #####START_STORM_BLOCK (line " +
                     std::to_string(lines.count() + (read ? 0 : 1)) +
                     ") is missing or not a whole number.");
    return -1;
  }
  return count;
}

// The text between the first "ARI" (and one character after it) and the
// first "Mins"; empty when either is missing or they leave nothing between.
std::string eventNameFromTitle(std::string_view title) {
  const size_t ari = title.find("ARI");
  const size_t mins = title.find("Mins");
  if (ari == std::string_view::npos || mins == std::string_view::npos) return "";
  const size_t from = ari + 4;
  if (mins <= from) return "";
  return std::string(cut(title.substr(from, mins - from), kEventNameLength));
}

bool wbnmstormnames(Run& run, SetupLines& lines, int nev) {
  std::string_view line;
  for (int i = 1; i <= nev; ++i) {
    const std::string marker = "#####START_STORM#" + ainteger(i);
    do {
      if (!lines.next(line)) {
        run.console.newline();
        run.console.line("ERROR - The storm list gives " + ainteger(nev) + " storms, but no " +
                         marker + " line follows.");
        return false;
      }
    } while (!isMarker(line, marker));
    if (!lines.next(line)) {
      run.console.newline();
      run.console.line("ERROR - The file ends after the " + marker + " line.");
      return false;
    }
    run.EVENT_LIST.push_back(eventNameFromTitle(line));
  }
  return true;
}

void setupWbnm(Run& run, SetupLines& lines, const std::string& name) {
  const int nev = wnbncount(run, lines);
  if (nev < 0) run.fatal("Issue with Storm Block in file: " + name + " .");
  run.console.para("A total of " + ainteger(nev) + " storms were identified in the storm block.");
  // Names are added as their storms are found, so a count that the file
  // does not back up allocates nothing.
  if (!wbnmstormnames(run, lines, nev))
    run.fatal("Issue with populating event names within: " + name + " .");
  run.console.line(" Multiple WBMN Event Names Sucessfully Read:");
  for (const std::string& event : run.EVENT_LIST)
    run.console.para("Duration " + std::string(rtrim(event)) + " mins was identified.");
}

// Walks the storm blocks of a multi-storm XP-RAFTS file: every header must
// read, storms must be numbered 1, 2, 3, ... and every block must be whole.
std::vector<RaftsStorm> raftsstorms(Run& run, SetupLines& lines, const std::string& name) {
  std::vector<RaftsStorm> storms;
  std::string_view line;
  while (lines.next(line)) {
    const int64_t header = lines.count();
    int number = 0;
    RaftsStorm storm;
    ListReader list(line);
    if (!list.readInt(number) || !list.readInt(storm.catchments) ||
        !list.readInt(storm.increments) || !list.readReal(storm.increment)) {
      run.LINENO = static_cast<int>(header);
      run.readFailure();
    }
    const std::string where = " at line " + ainteger(header) + " of " + name;
    const int expected = static_cast<int>(storms.size()) + 1;
    if (number != expected)
      run.fatal("ERROR - Storm number " + ainteger(number) + where + " is out of order: storm " +
                ainteger(expected) +
                " expected, as storms are numbered 1, 2, 3, ... in file order.");
    if (storm.catchments < 0)
      run.fatal("ERROR - The header of storm " + ainteger(number) + where + " gives " +
                ainteger(storm.catchments) + " subcatchments.");
    if (storm.increments < 1 || storm.increments > kMaxValues)
      run.fatal("ERROR - The header of storm " + ainteger(number) + where + " gives " +
                ainteger(storm.increments) + " time increments; 1 to " + ainteger(kMaxValues) +
                " are allowed.");
    // A name line and ceil(N / 5) value lines.
    const int64_t linesPerHydrograph = 1 + (storm.increments + 4) / 5;
    const int64_t last = header + storm.catchments * linesPerHydrograph;
    while (lines.count() < last && lines.next(line)) {
    }
    if (lines.count() < last)
      run.fatal("ERROR - Storm " + ainteger(number) + " of " + name + " ends early: its header" +
                " at line " + ainteger(header) + " announces " + ainteger(storm.catchments) +
                " hydrographs of " + ainteger(storm.increments) + " values, up to line " +
                ainteger(last) + ", but the file ends at line " + ainteger(lines.count()) + ".");
    storm.lastLine = static_cast<int>(last);
    storms.push_back(storm);
  }
  return storms;
}

void setupRafts(Run& run, SetupLines& lines, const std::string& name) {
  std::vector<RaftsStorm> storms = raftsstorms(run, lines, name);
  const int nev = static_cast<int>(storms.size());
  run.console.para("A total of " + ainteger(nev) +
                   " storms were identified in the rafts loc or tot file.");

  const std::string eventFile(rtrim(run.opt.eventFile));
  run.console.para("Getting event names from: " + eventFile);
  int unit = run.units.openInput(eventFile);
  LineReader& names = run.units.input(unit).lines();
  std::string_view line;
  int c = 0;
  while (names.next(line)) {
    if (++c > nev)
      run.fatal("ERROR - The " + ainteger(nev) + " events identified in " + name +
                " is less than the number of events specified within " + eventFile);
    std::string event;
    if (!ListReader(line).readItem(event)) {
      run.console.line("ERROR - Reading argument value: " +
                       std::string(rtrim(run.opt.lastArgument)));
      run.stop();
    }
    run.EVENT_LIST.push_back(std::string(cut(event, kEventNameLength)));
  }
  run.console.para("Number of events found: " + ainteger(c));
  run.units.closer(unit);
  if (c < nev)
    run.fatal("ERROR - The " + ainteger(nev) + " events identified in " + name +
              " is greater than the number of events specified within " + eventFile);

  run.storms = std::move(storms);
  run.console.para("Allocated RAFTS Storm Information Arrays - Successful.");
  for (int e = 1; e <= nev; ++e) {
    const RaftsStorm& s = run.storms[static_cast<size_t>(e - 1)];
    run.console.para("Storm: " + ainteger(e) +
                     " - Number of Subcatchments = " + ainteger(s.catchments) +
                     " Number of Time Increments = " + ainteger(s.increments) +
                     " Time Increment = " + areal(s.increment) + ".");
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
void checkEventNames(Run& run, const std::string& name) {
  std::unordered_map<std::string_view, int> seen;
  for (size_t i = 0; i < run.EVENT_LIST.size(); ++i) {
    const std::string_view event = rtrim(run.EVENT_LIST[i]);
    const std::string number = ainteger(static_cast<long long>(i) + 1);
    std::string fault;
    if (event == "." || event == "..") fault = "is \".\" or \"..\"";
    for (char c : event) {
      if (c == '/' || c == '\\') fault = "contains a path separator";
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) fault = "contains a control character";
      if (!fault.empty()) break;
    }
    if (!fault.empty())
      run.fatal("ERROR - The name " + shown(event) + " of event " + number + " of " + name + " " +
                fault + "; event names become part of the output file names.");
    const auto [it, added] = seen.emplace(event, static_cast<int>(i) + 1);
    if (!added)
      run.fatal("ERROR - Events " + ainteger(it->second) + " and " + number + " of " + name +
                " have the same name " + shown(event) + " and would write the same output files.");
  }
}

}  // namespace

void setupEvents(Run& run, const std::string& path, const std::string& matchedName) {
  const std::string name(rtrim(matchedName));
  run.console.newline();
  run.console.text("Multiple Duration Switch Enabled ");
  const InputKind kind = run.opt.input;
  if (kind != InputKind::Wbnm && kind != InputKind::Rafts)
    run.fatal("Multiple event reads are currently supported for RAFTS and WBNM ouputs only.");

  run.EVENT_LIST.clear();
  run.storms.clear();
  int unit = run.units.openInput(path);
  SetupLines lines(run.units.input(unit).lines());
  if (kind == InputKind::Wbnm)
    setupWbnm(run, lines, name);
  else
    setupRafts(run, lines, name);
  run.units.closer(unit);

  checkEventNames(run, name);
  run.locations.startEvents(static_cast<int>(run.EVENT_LIST.size()));
}

}  // namespace quorvet
