/*
 * Builds the output table names of one input and announces each one on the console as it is
 * chosen. chooseOutputNames refuses .ts2 where a second table or a second event would need room,
 * then hands off to the rule in the kind's row: plainOutputNames, totalAndLocalOutputNames or
 * eventOutputNames. With several events, each name takes the event's name from run.eventNames with
 * its wildcards removed, and totalAndLocalOutputNames adds the suffix that minutes chooses.
 */
#include "driver/output_names.h"

#include "driver/input_kinds.h"
#include "support/conversion_error.h"
#include "support/file_names.h"
#include "support/file_place.h"
#include "support/text.h"

namespace quorvet {

namespace {

void announce(const Run& run, const char* label, const std::string& name) {
  run.console.line(std::string(label) + name);
}

// Without the multiple event switch there is one event, whatever eventNames holds.
size_t eventCount(const Run& run) { return run.options.multiEvent ? run.eventNames.size() : 1; }

// An event's name as its tables carry it: a title may hold wildcards.
std::string eventName(const Run& run, size_t e) {
  return withoutWildcards(rtrim(run.eventNames[e]));
}

// WBNM events named by a duration show it in minutes: _120min_tot.ts1.
const char* minutes(const Run& run, size_t e) {
  // Any index past wbnmEvents gets "min", so only a WBNM event whose name is not a duration goes
  // without it.
  return e < run.wbnmEvents.size() && !run.wbnmEvents[e].nameIsDuration ? "" : "min";
}

}  // namespace

bool isOwnOutputName(const std::string& name) {
  // Tables are recognised by their extension alone, while the report must match the whole name as
  // the system compares file names.
  const std::string extension = fileExtension(name);
  return extension == ".ts1" || extension == ".ts2" || extension == ".csv" ||
         sameFileName(name, kReportName);
}

std::string withObjectsRead(const Options& options, const std::string& name) {
  if (!inputKind(options.input).namesObjects) return name;
  const char* objects = options.swmm5Objects == Swmm5Kind::Link           ? "_links"
                        : options.swmm5Objects == Swmm5Kind::Subcatchment ? "_subcatchments"
                                                                          : "";
  // The objects go between stem and extension: "run.out" has stem "run", and "_links" then ".out"
  // follow it.
  const std::string stem = withoutExtension(name);
  return stem + objects + name.substr(stem.size());
}

OutputNames chooseOutputNames(const Run& run, const std::string& base) {
  const Options& opt = run.options;
  // A .ts2 table has no room for a second table or a second event.
  if (opt.output == OutputForm::Ts2 && (inputKind(opt.input).axis.localFlows || opt.multiEvent))
    throw ConversionError(
        "   TS2 Output Format not supported for WBNM format or multiple event switch.",
        ConversionError::Start::OnCurrentLine);
  // The kind's row picks the rule, so a kind that names its tables another way needs only another
  // function in its row.
  return inputKind(opt.input).outputNames(run, base);
}

OutputNames plainOutputNames(const Run& run, const std::string& input) {
  // The form's extension is added to the whole name, extension and all: "Q100.tot" gives
  // "Q100.tot.ts1".
  const std::string base = withObjectsRead(run.options, input);
  OutputNames names;
  switch (run.options.output) {
    case OutputForm::Ts1:
      names.main.push_back(base + ".ts1");
      announce(run, "   TS1 Output File: ", names.main.back());
      break;
    case OutputForm::Csv:
      names.main.push_back(base + ".csv");
      announce(run, "   CSV Output File: ", names.main.back());
      break;
    case OutputForm::Ts2:
      names.main.push_back(base + ".ts2");
      announce(run, "   TS2 Output File: ", names.main.back());
      break;
  }
  return names;
}

OutputNames totalAndLocalOutputNames(const Run& run, const std::string& base) {
  const bool ts1 = run.options.output == OutputForm::Ts1;
  OutputNames names;
  if (!run.options.multiEvent) {
    if (ts1) {
      // Only the .ts1 pair drops the input's extension; the .csv pair keeps it, so "Q100_Meta.out"
      // gives "Q100_Meta_tot.ts1" but "Q100_Meta.out_tot.csv".
      const std::string stem = withoutExtension(base);
      names.main.push_back(stem + "_tot.ts1");
      names.local.push_back(stem + "_loc.ts1");
      announce(run, "   TS1 Total Hydrographs Output File: ", names.main.back());
      announce(run, "   TS1 Local Hydrographs Output File: ", names.local.back());
    } else {
      names.main.push_back(base + "_tot.csv");
      names.local.push_back(base + "_loc.csv");
      announce(run, "   CSV Output File: ", names.main.back());
      announce(run, "   CSV Output File: ", names.local.back());
    }
    return names;
  }
  // With several events both forms drop the input's extension, and main[e] and local[e] are always
  // event e's pair.
  const std::string stem = withoutExtension(base);
  const char* extension = ts1 ? ".ts1" : ".csv";
  for (size_t e = 0; e < eventCount(run); ++e) {
    // "Q100_Meta.out" with the duration event "120" gives "Q100_Meta_120min_tot.ts1".
    const std::string event = stem + "_" + eventName(run, e) + minutes(run, e);
    names.main.push_back(event + "_tot" + extension);
    names.local.push_back(event + "_loc" + extension);
    announce(run, ts1 ? "   TS1 Total Hydrographs Output File Based On: " : "   CSV Output File: ",
             names.main.back());
    announce(run, ts1 ? "   TS1 Local Hydrographs Output File Based On: " : "   CSV Output File: ",
             names.local.back());
  }
  return names;
}

OutputNames eventOutputNames(const Run& run, const std::string& base) {
  if (!run.options.multiEvent) return plainOutputNames(run, base);
  const bool ts1 = run.options.output == OutputForm::Ts1;
  const std::string stem = withoutExtension(base);
  // Here the input's extension is kept after the event name: "Storms.tot" with event "2hr" gives
  // "Storms_2hr.tot.ts1". Only .ts1 or .csv are made, since chooseOutputNames refuses .ts2 with
  // several events.
  const std::string ext = fileExtension(base);
  OutputNames names;
  for (size_t e = 0; e < eventCount(run); ++e) {
    names.main.push_back(stem + "_" + eventName(run, e) + ext + (ts1 ? ".ts1" : ".csv"));
    announce(run, ts1 ? "   TS1 Total Hydrographs Output File Based On: " : "   CSV Output File: ",
             names.main.back());
  }
  return names;
}

}  // namespace quorvet
