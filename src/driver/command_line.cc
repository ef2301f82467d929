/*
 * Turns the program's arguments into the run's options. A separate first pass looks only for the
 * version switch and answers it before the banner. The main pass then reads each argument in order
 * as one of four things: the file named after -mr or -select, an input file, an input-kind switch,
 * or a row of the switch table whose take handler updates the shared SwitchScan and options.
 * Combinations are checked afterwards, and errors pile up so that all are shown before the help.
 * The return is 1 on error, 0 when only help or the version was wanted, and nullopt when the
 * conversion should go on.
 */
#include "driver/command_line.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "driver/help_text.h"
#include "driver/input_kinds.h"
#include "driver/switches.h"
#include "support/build_info.h"
#include "support/conversion_error.h"
#include "support/input_file.h"
#include "support/platform.h"
#include "support/text.h"

namespace quorvet {

namespace {

// Every argument is cut to this many characters before either pass looks at it.
constexpr size_t kArgumentLength = 1000;

bool exists(const std::string& name) {
  return platform::pathInfo(name).kind != platform::PathKind::Missing;
}

// An absolute path is a file, not a switch written with a slash.
bool isAbsolutePath(const std::string& arg) {
  // Only reached for arguments that hasSwitchPrefix accepted, so arg is never empty. "/a/b" counts
  // as a path because of its second slash, but "/x" counts as one only when something by that name
  // exists, so "/csv" stays a switch.
  return arg[0] == '/' && (arg.find('/', 1) != std::string::npos || exists(arg));
}

// The version is answered alone, before the banner, wherever it stands (except as
// the file named after -mr or -select).
bool versionAsked(const std::vector<std::string>& args) {
  // Marks the argument after -mr or -select; it is a file name and is skipped whatever it looks
  // like, and std::exchange clears the mark as it is tested.
  bool fileNext = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string arg(cut(args[i], kArgumentLength));
    size_t prefix = 0;
    if (std::exchange(fileNext, false) || !hasSwitchPrefix(arg, prefix) || isAbsolutePath(arg))
      continue;
    const std::string_view rest = std::string_view(arg).substr(prefix);
    const std::string_view name = matchedSwitchName(rest);
    fileNext = name == kEventFileSwitch || name == kSelectFileSwitch;
    // An input-kind switch is never read as a version request, even when a table row would also
    // match its text.
    const SwitchRow* row = inputKindOfSwitch(rest) ? nullptr : switchOf(rest);
    if (row && row->take == askForVersion) return true;
  }
  return false;
}

void writeHelp(Console& console, bool wait) {
  const std::string help = helpText();
  std::string_view text = help;
  // Writes the help one console line at a time, split at its newlines.
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    console.line(text.substr(0, nl));
    text.remove_prefix(nl + 1);
  }
  if (!wait) return;
  console.line("Press Enter to Close");
  console.waitForEnter();
}

// The switch an unknown one is most likely a slip of ("-ubrs", "--urbs",
// "-cvs"), as the help shows it; empty when none is one edit away.
std::string nearSwitch(std::string_view rest) {
  // A single character is not matched, since one edit would reach nearly any switch.
  if (rest.size() < 2) return {};
  // Each input kind is tried by its switch name and by its shown form without the leading dash;
  // table rows shorter than two characters are passed over.
  for (const InputKindRow& kind : inputKinds())
    for (const std::string_view name : {kind.switchName, kind.shownSwitch.substr(1)})
      if (editsApart(rest, name) <= 1) return std::string(kind.shownSwitch);
  for (const SwitchRow& row : switchRows())
    if (row.name.size() >= 2 && editsApart(rest, row.name) <= 1) return "-" + std::string(row.name);
  return {};
}

// A switch that this run's other switches leave without effect is named,
// once: the user meant something by it.
void warnSwitchesWithoutEffect(Console& console, const Options& options,
                               const std::vector<std::pair<const SwitchRow*, std::string>>& taken) {
  // Rows already warned about, so a switch given twice is named once.
  std::vector<const SwitchRow*> warned;
  for (const auto& [row, argument] : taken) {
    if (!row->noEffectWith || std::ranges::find(warned, row) != warned.end()) continue;
    // Empty means the switch has effect; otherwise it names the switch that overrides it.
    const std::string inForce = row->noEffectWith(options);
    if (inForce.empty()) continue;
    console.warn("WARNING - " + argument + " has no effect with " + inForce + " and was ignored.");
    warned.push_back(row);
  }
}

// The names of the -select file; an error when it cannot be read, before
// any input is.
std::shared_ptr<const NameSelection> readSelection(const std::string& name) {
  platform::File file = platform::openForReading(name);
  if (!file.isOpen())
    throw ConversionError("ERROR - File " + name +
                          " of locations to select (-select) could not be opened.");
  SpareInputBlocks spare;
  platform::LargeBuffer bytes;
  int failure = 0;
  // Opening and reading fail with different messages, and both throw before any input is touched.
  if (!readWhole(file, spare, bytes, failure))
    throw ConversionError("ERROR - File " + name +
                          " of locations to select (-select) could not be read.");
  return std::make_shared<const NameSelection>(std::string_view(bytes.data(), bytes.size()));
}

}  // namespace

std::string versionText() {
  std::string text = std::string("quorvet ") + programVersion();
  // The commit is added only when the build recorded one.
  if (*buildCommit() != '\0') text += std::string(" (commit ") + buildCommit() + ")";
  return text + "\n" + kBuildLabel;
}

std::string_view matchedSwitchName(std::string_view rest) {
  // Input kinds are tried before the table, as in the main scan, so a name found in both reads as
  // an input kind.
  if (const InputKindRow* kind = inputKindOfSwitch(rest)) return kind->switchName;
  const SwitchRow* row = switchOf(rest);
  return row ? row->name : std::string_view();
}

bool hasSwitchPrefix(const std::string& arg, size_t& prefixLength) {
  if (arg.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(arg[0]);
  // Accepts '-', '/', and the single-byte dash 0x96; the UTF-8 en dash below takes three bytes.
  // prefixLength tells callers how many bytes to skip before the switch name.
  if (c == '-' || c == '/' || c == 0x96) {
    prefixLength = 1;
    return true;
  }
  if (arg.compare(0, 3, "\xE2\x80\x93") == 0) {
    prefixLength = 3;
    return true;
  }
  return false;
}

std::optional<int> parseCommandLine(Run& run, const std::vector<std::string>& args) {
  Options& opt = run.options;
  Console& console = run.console;
  opt.invocation =
      std::string(rtrim(args.empty() ? std::string_view() : std::string_view(args[0])));
  // The version ends the parse at once, with no banner or help, and returns 0.
  if (versionAsked(args)) {
    console.line(versionText());
    return 0;
  }

  console.newline();
  console.line(opt.invocation + ":  ");
  console.line(kBuildLabel);
  console.newline();

  // With no arguments at all the help is shown, and the run ends with 0 after waiting for Enter.
  bool help = args.size() <= 1;
  bool error = false;
  SwitchScan scan{.options = opt};
  std::vector<std::pair<const SwitchRow*, std::string>> taken;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string arg(cut(args[i], kArgumentLength));
    opt.lastArgument = arg;
    size_t prefix = 0;
    const bool switchLike = hasSwitchPrefix(arg, prefix);

    // The argument after -mr is the event-name file even if it looks like a switch. An absolute
    // path is accepted, while a switch-like, blank or missing name is an error and scanning goes
    // on.
    if (scan.eventFileNext) {
      scan.eventFileNext = false;
      opt.eventFile = arg;
      if (switchLike && !isAbsolutePath(arg)) {
        console.para(
            "ERROR - Text file containing event names required as next argument when using the "
            "Multiple RAFTS events -mr switch");
        help = error = true;
      } else if (trim(arg).empty()) {
        console.para(
            "ERROR -Text file containing event names required as next argument when using the "
            "Multiple RAFTS events -mr switch, blank encountered.");
        help = error = true;
      } else if (!exists(arg)) {
        console.para("ERROR - File " + arg + " does not exist.");
        help = error = true;
      }
      continue;
    }

    if (scan.selectFileNext) {
      scan.selectFileNext = false;
      opt.selectFile = arg;  // as given: blanks are part of a name
      if (trim(arg).empty()) {
        console.para("ERROR - The -select switch needs the name of a file of locations next.");
        help = error = true;
      }
      continue;
    }

    // Anything without a switch prefix, and any absolute path, is an input file.
    if (!switchLike || isAbsolutePath(arg)) {
      opt.files.push_back(arg);
      continue;
    }

    const std::string_view rest = std::string_view(arg).substr(prefix);
    if (const InputKindRow* kind = inputKindOfSwitch(rest)) {
      opt.input = kind->kind;
      // Some input kinds also set the output form to .ts1.
      if (kind->switchChoosesTs1) opt.output = OutputForm::Ts1;
      continue;
    }
    const SwitchRow* row = switchOf(rest);
    if (!row) {
      // Ignored as ever, but a misspelt input switch would otherwise leave
      // the run silently reading with the wrong reader.
      const std::string near = nearSwitch(rtrim(rest));
      console.warn("WARNING - Switch " + std::string(rtrim(arg)) + " is not known and was ignored" +
                   (near.empty() ? "." : ": did you mean " + near + "?"));
      continue;
    }
    // Kept, with the argument as typed, for the no-effect warnings after the scan.
    taken.emplace_back(row, std::string(rtrim(arg)));
    scan.argument = arg;
    // The text after the row's name, for example "5" from "-dt5" for a row named "dt".
    scan.value = rest.substr(row->name.size());
    row->take(scan);
  }

  // -select was the last argument, so no file name followed it.
  if (scan.selectFileNext) {
    console.para("ERROR - The -select switch needs the name of a file of locations next.");
    help = error = true;
  }
  // These checks only add errors; the help below shows once for all of them.
  if (opt.multiRafts && opt.files.size() >= 2) {
    console.line(
        "ERROR - Multiple input filename via wildcard not currently supported with the -mr switch "
        "enabled");
    console.line(" ");
    help = error = true;
  }
  if (opt.multiRafts && opt.input == InputKind::Wbnm) {
    console.line(
        "ERROR - -mr switch compatible with RAFTS results only. Check input switches and result "
        "files");
    console.line(" ");
    help = error = true;
  }
  if (opt.multiWbnm && opt.input == InputKind::Rafts) {
    console.line(
        "ERROR - -mw switch compatible with WBNM results only. Check input switches and result "
        "files");
    console.line(" ");
    help = error = true;
  }
  // Ensembles are the groups' peaks: files of several events and row blocks
  // have none.
  if ((opt.ensemble || opt.report) && (opt.multiEvent || !inputKind(opt.input).peakSummary)) {
    console.line(
        "ERROR - -ensemble and -report need the peaks of wildcard groups: not with -mw, -mr or "
        "-rows");
    console.line(" ");
    help = error = true;
  }
  // An error returns 1 and help from no arguments returns 0, both after waiting for Enter.
  if (help) {
    writeHelp(console, true);
    return error ? 1 : 0;
  }
  if (scan.helpAsked) {
    // Asked for at a console: no wait for Enter.
    writeHelp(console, false);
    return 0;
  }

  // Warnings come only once the combination of switches has been accepted.
  warnSwitchesWithoutEffect(console, opt, taken);

  // Without -dt a RORB file's step comes from its printed times.
  if (opt.input == InputKind::Rorb && scan.stepGiven && !(opt.rorbStep > 0))
    throw ConversionError(
        "ERROR - -dt must give the time step of -rorb tables in minutes, more than 0.\n"
        "        For example, use -dt5 to specify an increment of 5 minutes.",
        ConversionError::Start::OnCurrentLine);
  // The selection is read here, so a bad -select file stops the run before any input is read.
  if (!opt.selectFile.empty()) opt.selection = readSelection(opt.selectFile);
  if (opt.files.size() > kMaxFileArguments)
    throw ConversionError(
        "ERROR - Too many input file arguments: " + std::to_string(opt.files.size()) +
        " given, at most " + std::to_string(kMaxFileArguments) + " are allowed.");
  // nullopt: parsing succeeded and the conversion proceeds.
  return std::nullopt;
}

}  // namespace quorvet
