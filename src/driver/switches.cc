/*
 * Holds the table of command-line switches and the lookup that matches an argument against it.
 * Each row's take writes into the SwitchScan: the Options, the help flag or a flag saying the next
 * argument is a file name. Its noEffectWith is asked once every argument is taken, and it names
 * the setting in force that leaves the switch idle. Switches that carry a value (-dt, -col,
 * -workers) read the text after their name with ListReader and end the run with a ConversionError
 * when it does not read. -mr and -select only raise a flag, so the scan itself must take the
 * argument that follows as a file name.
 */
#include "driver/switches.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "driver/input_kinds.h"
#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/text.h"

namespace quorvet {

namespace {

// Every unreadable value ends the run the same way, quoting the whole argument with its trailing
// blanks trimmed.
[[noreturn]] void badValue(const SwitchScan& scan) {
  throw ConversionError("ERROR - Reading argument value: " + std::string(rtrim(scan.argument)),
                        ConversionError::Start::OnCurrentLine);
}

// For "-dt5" the value is "5", which becomes a step of 5 minutes. The finiteness check comes after
// readReal, so a NaN or infinite step is stored and then refused.
void readStep(SwitchScan& scan) {
  ListReader list(scan.value);
  // An increment that is not a finite number cannot build a time axis.
  if (!list.readReal(scan.options.rorbStep) || !std::isfinite(scan.options.rorbStep))
    badValue(scan);
  // Set only after the value has read and proved finite.
  scan.stepGiven = true;
}

void readColumnLimit(SwitchScan& scan) {
  ListReader list(scan.value);
  if (!list.readInt(scan.options.columnLimit)) badValue(scan);
}

void readWorkers(SwitchScan& scan) {
  ListReader list(scan.value);
  // A count below one is refused along with unreadable text, so "-workers0" ends the run.
  if (!list.readInt(scan.options.workers) || scan.options.workers < 1) badValue(scan);
}

// Shared by the rows -help, help, h and ?, so every spelling of help only sets the flag.
void askForHelp(SwitchScan& scan) { scan.helpAsked = true; }

// ------------------------------------------- what leaves a switch idle

std::string outputFormText(const Options& o) {
  // Ts1 is the fallback for any output form other than Csv or Ts2, so it matches the default the
  // help names.
  return o.output == OutputForm::Csv   ? ".csv output"
         : o.output == OutputForm::Ts2 ? ".ts2 output"
                                       : ".ts1 output";
}

std::string inputKindText(const Options& o) {
  return std::string(inputKind(o.input).shownSwitch) + " input";
}

// An empty result means the switch has effect. With -ts2 in force, a -thour or -col is reported as
// idle under ".ts2 output".
std::string unlessCsv(const Options& o) {
  return o.output == OutputForm::Csv ? "" : outputFormText(o);
}

std::string unlessRorb(const Options& o) {
  return o.input == InputKind::Rorb ? "" : inputKindText(o);
}

std::string unlessUrbs(const Options& o) {
  return o.input == InputKind::Urbs ? "" : inputKindText(o);
}

// -subcatchments and -links choose one of the objects: the last one wins.
std::string unlessSubcatchments(const Options& o) {
  // Outside -xp input, the input kind is what leaves the switch idle. Under -xp the last of
  // -subcatchments and -links sets swmm5Objects. For example, "-subcatchments -links" leaves Link
  // in force, so -subcatchments reports "-links".
  if (o.input != InputKind::Xp) return inputKindText(o);
  return o.swmm5Objects == Swmm5Kind::Subcatchment ? "" : "-links";
}

std::string unlessLinks(const Options& o) {
  if (o.input != InputKind::Xp) return inputKindText(o);
  return o.swmm5Objects == Swmm5Kind::Link ? "" : "-subcatchments";
}

}  // namespace

// Has no effect during the scan. The row exists so that the scan accepts the version arguments,
// which the command line answers on its own.
void askForVersion(SwitchScan&) {}

namespace {

// In the order of the help.
constexpr SwitchRow kSwitchRows[] = {
    {"csv", "-csv", "Output file(s) in .csv format", HelpGroup::OutputForm,
     [](SwitchScan& s) { s.options.output = OutputForm::Csv; }},
    {"ts1", "-ts1", "Output file(s) in .ts1 format (DEFAULT OUTPUT FORMAT)", HelpGroup::OutputForm,
     [](SwitchScan& s) { s.options.output = OutputForm::Ts1; }},
    {"ts2", "-ts2", "Output file(s) in .ts2 format", HelpGroup::OutputForm,
     [](SwitchScan& s) { s.options.output = OutputForm::Ts2; }},

    {"b", "-b", "Batch process, ie. no Press Enter required when finished.", HelpGroup::Other,
     [](SwitchScan& s) { s.options.batch = true; }},
    {.name = "dt",
     .shown = "-dt<dt>",
     .help = "Time increment of RORB hydrographs in minutes, eg. -dt5.",
     .group = HelpGroup::Other,
     .take = readStep,
     .noEffectWith = unlessRorb},
    {"s0", "-s0", "Add zero flow at start of hydrographs.", HelpGroup::Other,
     [](SwitchScan& s) { s.options.zeroStart = true; }},
    {"e0", "-e0", "Add zero flow at end of hydrographs.", HelpGroup::Other,
     [](SwitchScan& s) { s.options.zeroEnd = true; }},
    {"mw", "-mw", "Allows processing of multiple durations in conjunction with -wbnm.",
     HelpGroup::Other, [](SwitchScan& s) { s.options.multiWbnm = s.options.multiEvent = true; }},
    {kEventFileSwitch, "-mr",
     "Allows processing of multiple durations in conjunction with -rafts.\n"
     "The file named next holds the event names, eg. -mr event.txt.",
     HelpGroup::Other,
     [](SwitchScan& s) {
       // Unlike -mw, which sets the same multiEvent flag, -mr also makes the scan take the next
       // argument as the event file.
       s.options.multiRafts = s.options.multiEvent = true;
       s.eventFileNext = true;
     }},
    {kSelectFileSwitch, "-select",
     "Only the locations in the file named next, one a line, eg.\n"
     "-select boundaries.txt. * and ? match any characters; blank\n"
     "lines and lines beginning with # are skipped. A name matches\n"
     "whole, both trimmed, capitals as written in the model's file.",
     HelpGroup::Other, [](SwitchScan& s) { s.selectFileNext = true; }},
    {.name = "thour",
     .shown = "-thour",
     .help = "Output times in hours (.csv format only).",
     .group = HelpGroup::Other,
     .take = [](SwitchScan& s) { s.options.hours = true; },
     .noEffectWith = unlessCsv},
    {.name = "col",
     .shown = "-col<ncol>",
     .help = "Maximum number of columns (.csv format only).",
     .group = HelpGroup::Other,
     .take = readColumnLimit,
     .noEffectWith = unlessCsv},
    {.name = "date",
     .shown = "-date",
     .help = "URBS rows begin with a date and time, eg. Mon Jan 02 2006 15:04.",
     .group = HelpGroup::Other,
     .take = [](SwitchScan& s) { s.options.datedRows = true; },
     .noEffectWith = unlessUrbs},
    {.name = "subcatchments",
     .shown = "-subcatchments",
     .help = "SWMM 5 output (-xp): the runoff of each subcatchment.",
     .group = HelpGroup::Other,
     .take = [](SwitchScan& s) { s.options.swmm5Objects = Swmm5Kind::Subcatchment; },
     .noEffectWith = unlessSubcatchments},
    {.name = "links",
     .shown = "-links",
     .help = "SWMM 5 output (-xp): the flow of each link.",
     .group = HelpGroup::Other,
     .take = [](SwitchScan& s) { s.options.swmm5Objects = Swmm5Kind::Link; },
     .noEffectWith = unlessLinks},
    {"quiet", "-quiet", "Show only warnings, errors and the end of the run.", HelpGroup::Other,
     [](SwitchScan& s) { s.options.quiet = true; }},
    {"ensemble", "-ensemble",
     "Each file argument is an ensemble: statistics of its peaks in an\n"
     "_ensemble_Q summary, and critical_Q.csv over all of them.",
     HelpGroup::Other, [](SwitchScan& s) { s.options.ensemble = true; }},
    {"report", "-report", "Also write quorvet_report.html: charts of the peaks and tables.",
     HelpGroup::Other, [](SwitchScan& s) { s.options.report = true; }},
    {"workers", "-workers<n>",
     "Files of a wildcard group converted at once\n(default: one per core).", HelpGroup::Other,
     readWorkers},
    {"-help", "--help", "Show this text, then end (also -h, -help, -? or /?).", HelpGroup::Other,
     askForHelp},
    {"help", "", "", HelpGroup::Other, askForHelp},
    {"h", "", "", HelpGroup::Other, askForHelp, true},
    {"?", "", "", HelpGroup::Other, askForHelp},
    // Answered before the banner (command_line.cc).
    {"-version", "--version",
     "Show the program's version and build, then end\n(also -v or -version).", HelpGroup::Other,
     askForVersion},
    {"version", "", "", HelpGroup::Other, askForVersion},
    {"v", "", "", HelpGroup::Other, askForVersion, true},
};

}  // namespace

// The span includes the alias rows, whose shown and help texts are empty.
std::span<const SwitchRow> switchRows() { return kSwitchRows; }

const SwitchRow* switchOf(std::string_view rest) {
  for (const SwitchRow& row : kSwitchRows) {
    // A row that is not whole compares only the first name.size() characters of the argument, so
    // "dt10" selects "dt" with the value "10". A whole row compares the full argument, so "hours"
    // does not select "h".
    const size_t length = row.whole ? rest.size() : std::min(row.name.size(), rest.size());
    if (sameName(rest.substr(0, length), row.name)) return &row;
  }
  // Input kinds' switches are not in this table, so the caller must look for them elsewhere.
  return nullptr;
}

}  // namespace quorvet
