/*
 * Builds the help text from fixed paragraphs wrapped around switch lines, which are generated from
 * the input-kind table and the switch table. helpText appends its parts in a fixed order: the
 * opening paragraph, the input kinds sorted by shown switch, the output-form switches, the other
 * switches, the file-count line and the closing examples. appendEntry lays out each entry with the
 * switch in an eight-column field and aligns continuation lines under the first line's text. Both
 * leads, four blanks and "or  ", are four columns wide, so every entry starts in the same column.
 */
#include "driver/help_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "driver/input_kinds.h"
#include "driver/options.h"
#include "driver/switches.h"

namespace quorvet {

namespace {

constexpr std::string_view kBeforeSwitches =
    "Converts output files from hydrologic models to .ts1, .csv or .ts2 format.\n"
    "\n"
    ".ts1 format is a special .csv format recognised by VORLAX to enhance\n"
    "  processing time of time-series data.  You can also view the file in\n"
    "  Excel by adding a .csv extension to the filename and\n"
    "  double clicking on the file in Explorer.\n"
    "\n"
    "Options:\n"
    "\n";

// After "Up to 100 input files may be specified in the argument list.".
constexpr std::string_view kAfterFileCount =
    "  The * wildcard can be used.  Example *.out\n"
    "\n"
    "-wbnm option outputs in .ts1 format, or in .csv format when -csv\n"
    "  follows it, with two files created:\n"
    "  _loc.ts1 contains the WBNM local hydrographs, and\n"
    "  _tot.ts1 contains the WBNM total hydrographs.\n"
    "\n"
    "For most options, an additional file, _peak_Q.csv\n"
    "  provides a summary of the peak flows for each hydrograph.\n"
    "  For file groups (eg. 100yr*.out), it is for all files within the group,\n"
    "  and its File column names the file that caused the peak.\n"
    "  Useful for determining the critical duration in terms of peak flow.\n"
    "\n"
    "Examples:\n"
    "\n"
    "quorvet.exe -wbnm Q100_Meta.out\n"
    "  will create two files Q100_Meta_loc.ts1 and Q100_Meta_tot.ts1\n"
    "\n"
    "quorvet.exe -rafts -ts1 Q100.tot Q050.tot Q100.loc Q050.loc\n"
    "  will create four .ts1 files as follows:\n"
    "  Q100.tot.ts1 Q050.tot.ts1 Q100.loc.ts1 Q050.loc.ts1\n"
    "\n"
    "quorvet.exe -rorb -dt5 -ts1 *.out\n"
    "  will create a .ts1 file for every RORB .out file in the folder\n"
    "  using a 5 minute time increment.\n"
    "\n"
    "quorvet.exe -rafts -csv Q100.tot Q050.tot Q100.loc Q050.loc\n"
    "  same as above but will output as .csv files\n"
    "\n"
    "quorvet.exe -rafts -ts1 -mr event.txt Q100.tot\n"
    "  will create a .ts1 for every event within the tot file named via event.txt\n"
    "\n";

// Width of the switch field, counted after the four-column lead.
constexpr size_t kSwitchColumns = 8;

// "    -b      Batch process, ...", or after `lead` "or  " one of several
// alternatives. The switch takes eight columns, or itself and two blanks
// when longer; the lines after a "\n" of `help` stand under the first one's
// text.
void appendEntry(std::string& text, std::string_view lead, std::string_view shown,
                 std::string_view help) {
  std::string start = std::string(lead) + std::string(shown);
  // A switch shorter than eight columns is padded to eight: "-dt" gets 5 blanks. One of eight or
  // more gets exactly 2, so "-ensemble" is followed by 2 blanks.
  start.append(shown.size() < kSwitchColumns ? kSwitchColumns - shown.size() : 2, ' ');
  // Continuation lines are indented by the lead plus the padded switch, so they line up under the
  // text of the first line.
  const std::string under(start.size(), ' ');
  for (bool first = true;; first = false) {
    // Each pass writes one line of help. When no '\n' remains, substr with npos takes the rest and
    // the loop ends, so an empty help string still writes one line.
    const size_t end = help.find('\n');
    text += (first ? start : under) + std::string(help.substr(0, end)) + "\n";
    if (end == std::string_view::npos) break;
    help.remove_prefix(end + 1);
  }
}

// The input kinds by their switches' names, one of which holds.
void appendInputKinds(std::string& text) {
  std::vector<const InputKindRow*> kinds;
  // Pointers are sorted so that the table keeps its own order, which the file-look hints rely on.
  for (const InputKindRow& row : inputKinds()) kinds.push_back(&row);
  // Sorts by shownSwitch through a projection, giving alphabetical order of the shown switch
  // names.
  std::ranges::sort(kinds, {}, &InputKindRow::shownSwitch);
  for (const InputKindRow* kind : kinds)
    appendEntry(text, kind == kinds.front() ? "    " : "or  ", kind->shownSwitch, kind->help);
}

void appendSwitches(std::string& text, HelpGroup group) {
  bool first = true;
  for (const SwitchRow& row : switchRows()) {
    // Rows with an empty shown name are left out of the help entirely.
    if (row.group != group || row.shown.empty()) continue;
    // Only in the OutputForm group are the entries after the first marked "or  "; every switch in
    // the Other group gets four blanks.
    const bool alternative = group == HelpGroup::OutputForm && !first;
    appendEntry(text, alternative ? "or  " : "    ", row.shown, row.help);
    first = false;
  }
}

}  // namespace

std::string helpText() {
  std::string text(kBeforeSwitches);
  appendInputKinds(text);
  text += "\n";
  appendSwitches(text, HelpGroup::OutputForm);
  text += "\n";
  appendSwitches(text, HelpGroup::Other);
  // The count comes from kMaxFileArguments, so this line always agrees with the limit that is
  // actually enforced.
  text += "\nUp to " + std::to_string(kMaxFileArguments) +
          " input files may be specified in the argument list.\n";
  return text + std::string(kAfterFileCount);
}

}  // namespace quorvet
