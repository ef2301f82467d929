// The names of the tables an input is converted to. Each input kind names
// its tables by one of the rules below (its row in input_kinds.cc says
// which); the run loop asks for them before anything is opened.
#pragma once

#include <string>
#include <vector>

#include "driver/run.h"

namespace quorvet {

/// The report of -report.
inline constexpr const char* kReportName = "quorvet_report.html";

/// True when `name` is a name this program gives its outputs: a table or a
/// summary (.ts1, .ts2, .csv, which no input kind reads) or the report. A
/// pattern leaves such files out, so that a second run in a folder never
/// reads the first one's outputs.
bool isOwnOutputName(const std::string& name);

/// `name` (an input, a pattern or a summary) with the objects read put
/// before its extension where the run's input kind names them: "run.out"
/// -> "run_links.out" under -links, "run_subcatchments.out" under
/// -subcatchments; else `name` itself.
std::string withObjectsRead(const Options& options, const std::string& name);

/// The tables of every event of one input.
struct OutputNames {
  std::vector<std::string> main;
  std::vector<std::string> local;  // kinds with local flows: their own tables
};

/// Chooses the table names of every event of the input `base` (the name as
/// matched, without trailing blanks) by the rule of the run's input kind,
/// and announces them. Throws ConversionError for .ts2 where it has no room
/// (local flows, several events).
OutputNames chooseOutputNames(const Run& run, const std::string& base);

/// The input's name and the output form's extension: Q100.tot.ts1
/// (run_links.out.ts1 for the links of a SWMM 5 file).
OutputNames plainOutputNames(const Run& run, const std::string& base);

/// Total and local flows in two tables: Q100_Meta_tot.ts1 and _loc.ts1
/// (Q100_Meta.out_tot.csv with -csv); with several events, one pair per
/// event, a duration in minutes named so (Q100_Meta_120min_tot.ts1).
OutputNames totalAndLocalOutputNames(const Run& run, const std::string& base);

/// With several events, one table per event before the input's extension
/// (Storms_2hr.tot.ts1); else the plain names.
OutputNames eventOutputNames(const Run& run, const std::string& base);

}  // namespace quorvet
