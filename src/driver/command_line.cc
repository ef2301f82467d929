#include "driver/command_line.h"

#include <sys/stat.h>

#include <cmath>
#include <string_view>

#include "driver/help_text.h"
#include "support/build_info.h"
#include "support/conversion_error.h"
#include "support/list_reader.h"
#include "support/text.h"

namespace quorvet {

namespace {

constexpr size_t kArgumentLength = 1000;
constexpr size_t kMaxFileArguments = 100;

bool exists(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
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
  Durna,
  Rafts,
  Rorb,
  Row,
  Urbs,
  Wbnm,
  Xp,
  Date,
  Ensemble,
  Report
};

struct SwitchName {
  const char* name;
  Switch which;
};

// Taken in this order; the first name that the argument begins with wins.
// clang-format off
constexpr SwitchName kSwitches[] = {
    {"s0", Switch::S0},       {"e0", Switch::E0},     {"mr", Switch::Mr},
    {"mw", Switch::Mw},       {"b", Switch::B},       {"dt", Switch::Dt},
    {"thour", Switch::Thour}, {"col", Switch::Col},   {"csv", Switch::Csv},
    {"ts1", Switch::Ts1},     {"ts2", Switch::Ts2},   {"durna", Switch::Durna},
    {"rafts", Switch::Rafts}, {"rorb", Switch::Rorb}, {"row", Switch::Row},
    {"urbs", Switch::Urbs},   {"wbnm", Switch::Wbnm}, {"xp", Switch::Xp},
    {"date", Switch::Date},
    {"ensemble", Switch::Ensemble}, {"report", Switch::Report},
};
// clang-format on

void writeHelp(Console& console) {
  std::string_view text = kHelpText;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    console.line(text.substr(0, nl));
    text.remove_prefix(nl + 1);
  }
  console.line("Press Enter to Close");
  console.waitForEnter();
}

[[noreturn]] void badValue(const std::string& arg) {
  throw ConversionError("ERROR - Reading argument value: " + std::string(rtrim(arg)),
                        ConversionError::Start::OnCurrentLine);
}

}  // namespace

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

  console.newline();
  console.line(opt.invocation + ":  ");
  console.line(kBuildLabel);
  console.newline();

  bool help = args.size() <= 1;
  bool error = false;
  bool eventFileNext = false;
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

    // An absolute path is a file, not a switch written with a slash.
    const bool absolutePath =
        arg[0] == '/' && (arg.find('/', 1) != std::string::npos || exists(arg));
    if (!switchLike || absolutePath) {
      opt.files.push_back(arg);
      continue;
    }

    const std::string_view rest = std::string_view(arg).substr(prefix);
    for (const SwitchName& s : kSwitches) {
      const size_t len = std::char_traits<char>::length(s.name);
      if (!sameName(rest.substr(0, std::min(len, rest.size())), s.name)) continue;
      switch (s.which) {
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
        case Switch::Durna:
          opt.input = InputKind::Durna;
          break;
        case Switch::Rafts:
          opt.input = InputKind::Rafts;
          break;
        case Switch::Rorb:
          opt.input = InputKind::Rorb;
          break;
        case Switch::Row:
          opt.input = InputKind::Rows;
          break;
        case Switch::Urbs:
          opt.input = InputKind::Urbs;
          break;
        case Switch::Wbnm:
          opt.input = InputKind::Wbnm;
          opt.output = OutputForm::Ts1;
          break;
        case Switch::Xp:
          opt.input = InputKind::Xp;
          break;
        case Switch::Date:
          opt.datedRows = true;
          break;
        case Switch::Ensemble:
          opt.ensemble = true;
          break;
        case Switch::Report:
          opt.report = true;
          break;
      }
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
  if ((opt.ensemble || opt.report) && (opt.multiEvent || opt.input == InputKind::Rows)) {
    console.line(
        "ERROR - -ensemble and -report need the peaks of wildcard groups: not with -mw, -mr or "
        "-rows");
    console.line(" ");
    help = error = true;
  }
  if (help) {
    writeHelp(console);
    return error ? 1 : 0;
  }

  if (opt.input == InputKind::Rorb && !(opt.rorbStep > 0))
    throw ConversionError(
        "ERROR - -dt argument must be specified for -rorb, as time values\n"
        "        in .out files are not sufficiently accurate to use.\n"
        "        For example, use -dt5 to specify an increment of 5 minutes.",
        ConversionError::Start::OnCurrentLine);
  if (opt.files.size() > kMaxFileArguments)
    throw ConversionError(
        "ERROR - Too many input file arguments: " + std::to_string(opt.files.size()) +
        " given, at most " + std::to_string(kMaxFileArguments) + " are allowed.");
  return std::nullopt;
}

}  // namespace quorvet
