#include "driver/command_line.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "driver/help_text.h"
#include "driver/input_kinds.h"
#include "support/build_info.h"
#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/platform.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kArgumentLength = 1000;
constexpr size_t kMaxFileArguments = 100;

bool exists(const std::string& name) {
  return platform::pathInfo(name).kind != platform::PathKind::Missing;
}

enum class Switch {
  S0,
  E0,
  Mr,
  Mw,
  B,
  Dt,
  Thour,
  Col,
  Csv,
  Ts1,
  Ts2,
  Date,
  Subcatchments,
  Links,
  Help,
  Version,
  Quiet,
  Ensemble,
  Report,
  Workers
};

struct SwitchName {
  const char* name;
  Switch which;
};

// Taken in this order; the first name that the argument begins with wins.
// New names go at the end, so that they only take arguments that matched
// nothing before: "--help" is "-" then "-help". The SWMM 5 object switches
// begin with no earlier name either.
constexpr SwitchName kSwitches[] = {
    {"s0", Switch::S0},
    {"e0", Switch::E0},
    {"mr", Switch::Mr},
    {"mw", Switch::Mw},
    {"b", Switch::B},
    {"dt", Switch::Dt},
    {"thour", Switch::Thour},
    {"col", Switch::Col},
    {"csv", Switch::Csv},
    {"ts1", Switch::Ts1},
    {"ts2", Switch::Ts2},
    {"date", Switch::Date},
    {"subcatchments", Switch::Subcatchments},
    {"links", Switch::Links},
    {"help", Switch::Help},
    {"-help", Switch::Help},
    {"?", Switch::Help},
    {"-version", Switch::Version},
    {"quiet", Switch::Quiet},
    {"ensemble", Switch::Ensemble},
    {"report", Switch::Report},
    {"workers", Switch::Workers},
};

const SwitchName* findSwitch(std::string_view rest) {
  for (const SwitchName& s : kSwitches) {
    const size_t len = std::char_traits<char>::length(s.name);
    if (sameName(rest.substr(0, std::min(len, rest.size())), s.name)) return &s;
  }
  return nullptr;
}

// An absolute path is a file, not a switch written with a slash.
bool isAbsolutePath(const std::string& arg) {
  return arg[0] == '/' && (arg.find('/', 1) != std::string::npos || exists(arg));
}

// --version answers alone, before the banner, wherever it stands (except as
// the file named after -mr).
bool versionAsked(const std::vector<std::string>& args) {
  bool eventFileNext = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string arg(cut(args[i], kArgumentLength));
    size_t prefix = 0;
    if (std::exchange(eventFileNext, false) || !hasSwitchPrefix(arg, prefix) || isAbsolutePath(arg))
      continue;
    const SwitchName* s = findSwitch(std::string_view(arg).substr(prefix));
    if (s && s->which == Switch::Mr) eventFileNext = true;
    if (s && s->which == Switch::Version) return true;
  }
  return false;
}

void writeHelp(Console& console, bool wait) {
  std::string_view text = kHelpText;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    console.line(text.substr(0, nl));
    text.remove_prefix(nl + 1);
  }
  if (!wait) return;
  console.line("Press Enter to Close");
  console.waitForEnter();
}

[[noreturn]] void badValue(const std::string& arg) {
  throw ConversionError("ERROR - Reading argument value: " + std::string(rtrim(arg)),
                        ConversionError::Start::OnCurrentLine);
}

}  // namespace

std::string_view matchedSwitchName(std::string_view rest) {
  if (const InputKindRow* kind = inputKindOfSwitch(rest)) return kind->switchName;
  const SwitchName* s = findSwitch(rest);
  return s ? s->name : std::string_view();
}

bool hasSwitchPrefix(const std::string& arg, size_t& prefixLength) {
  if (arg.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(arg[0]);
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
  if (versionAsked(args)) {
    console.line(std::string("quorvet ") + kBuildLabel);
    return 0;
  }

  console.newline();
  console.line(opt.invocation + ":  ");
  console.line(kBuildLabel);
  console.newline();

  bool help = args.size() <= 1;
  bool helpAsked = false;
  bool error = false;
  bool eventFileNext = false;
  bool stepGiven = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string arg(cut(args[i], kArgumentLength));
    opt.lastArgument = arg;
    size_t prefix = 0;
    const bool switchLike = hasSwitchPrefix(arg, prefix);

    if (eventFileNext) {
      eventFileNext = false;
      opt.eventFile = arg;
      if (switchLike) {
        console.para(
            "ERROR - Text file containing event names required as next argument when using the "
            "Multiple RAFTS events -mr switch");
        help = error = true;
      } else if (rtrim(arg).empty()) {
        console.para(
            "ERROR -Text file containing event names required as next argument when using the "
            "Multiple RAFTS events -mr switch, blank encountered.");
        help = error = true;
      } else if (!exists(std::string(rtrim(arg)))) {
        console.para("ERROR - File " + std::string(rtrim(arg)) + " does not exist.");
        help = error = true;
      }
      continue;
    }

    if (!switchLike || isAbsolutePath(arg)) {
      opt.files.push_back(arg);
      continue;
    }

    const std::string_view rest = std::string_view(arg).substr(prefix);
    if (const InputKindRow* kind = inputKindOfSwitch(rest)) {
      opt.input = kind->kind;
      if (kind->switchChoosesTs1) opt.output = OutputForm::Ts1;
      continue;
    }
    const SwitchName* found = findSwitch(rest);
    if (!found) {
      // Ignored as ever, but a misspelt input switch would otherwise leave
      // the run silently reading with the wrong reader.
      console.warn("WARNING - Switch " + std::string(rtrim(arg)) +
                   " is not known and was ignored.");
      continue;
    }
    switch (found->which) {
      case Switch::S0:
        opt.zeroStart = true;
        break;
      case Switch::E0:
        opt.zeroEnd = true;
        break;
      case Switch::Mr:
        opt.multiRafts = opt.multiEvent = true;
        eventFileNext = true;
        break;
      case Switch::Mw:
        opt.multiWbnm = opt.multiEvent = true;
        break;
      case Switch::B:
        opt.batch = true;
        break;
      case Switch::Dt: {
        ListReader list(rest.substr(2));
        // An increment that is not a finite number cannot build a time axis.
        if (!list.readReal(opt.rorbStep) || !std::isfinite(opt.rorbStep)) badValue(arg);
        stepGiven = true;
        break;
      }
      case Switch::Thour:
        opt.hours = true;
        break;
      case Switch::Col: {
        ListReader list(rest.substr(3));
        if (!list.readInt(opt.columnLimit)) badValue(arg);
        break;
      }
      case Switch::Csv:
        opt.output = OutputForm::Csv;
        break;
      case Switch::Ts1:
        opt.output = OutputForm::Ts1;
        break;
      case Switch::Ts2:
        opt.output = OutputForm::Ts2;
        break;
      case Switch::Date:
        opt.datedRows = true;
        break;
      case Switch::Subcatchments:
        opt.swmm5Objects = Swmm5Kind::Subcatchment;
        break;
      case Switch::Links:
        opt.swmm5Objects = Swmm5Kind::Link;
        break;
      case Switch::Ensemble:
        opt.ensemble = true;
        break;
      case Switch::Report:
        opt.report = true;
        break;
      case Switch::Workers: {
        ListReader list(rest.substr(7));
        if (!list.readInt(opt.workers) || opt.workers < 1) badValue(arg);
        break;
      }
      case Switch::Help:
        helpAsked = true;
        break;
      case Switch::Version:  // answered before the banner
        break;
      case Switch::Quiet:
        opt.quiet = true;
        break;
    }
  }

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
  if (help) {
    writeHelp(console, true);
    return error ? 1 : 0;
  }
  if (helpAsked) {
    // Asked for at a console: no wait for Enter.
    writeHelp(console, false);
    return 0;
  }

  // Without -dt a RORB file's step comes from its printed times.
  if (opt.input == InputKind::Rorb && stepGiven && !(opt.rorbStep > 0))
    throw ConversionError(
        "ERROR - -dt must give the time step of -rorb tables in minutes, more than 0.\n"
        "        For example, use -dt5 to specify an increment of 5 minutes.",
        ConversionError::Start::OnCurrentLine);
  if (opt.files.size() > kMaxFileArguments)
    throw ConversionError(
        "ERROR - Too many input file arguments: " + std::to_string(opt.files.size()) +
        " given, at most " + std::to_string(kMaxFileArguments) + " are allowed.");
  return std::nullopt;
}

}  // namespace quorvet
