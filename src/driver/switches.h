// The switches of the command line, one row each: the name an argument
// begins with, what it sets, and its line in the help text. The input kinds'
// switches are rows of input_kinds.cc.
//
// An argument takes the first name it begins with, case ignored; a row
// marked `whole` takes only an argument that is its name. No name begins
// another unless that one is whole (a test holds every name of both tables
// to that), so an argument can select one row at most and the order of the
// rows only orders the help.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "driver/options.h"

namespace quorvet {

/// The name that the command line looks for before the scan: the file of
/// event names follows -mr.
inline constexpr std::string_view kEventFileSwitch = "mr";
/// And the file of location names follows -select.
inline constexpr std::string_view kSelectFileSwitch = "select";

/// What the argument scan holds while a switch is taken.
struct SwitchScan {
  Options& options;
  std::string_view argument = {};  // the whole argument, for messages
  std::string_view value = {};     // what follows the switch's name: "5" of "-dt5"
  bool helpAsked = false;
  bool eventFileNext = false;   // -mr: the next argument names the file of event names
  bool selectFileNext = false;  // -select: the next argument names the file of locations
  bool stepGiven = false;       // -dt
};

/// Where the help shows a switch: with the output forms, one of which holds,
/// or with the others.
enum class HelpGroup { OutputForm, Other };

struct SwitchRow {
  std::string_view name;
  /// As the help shows it ("-dt<dt>"); empty for another name of a switch
  /// shown on its own row, whose help line names it.
  std::string_view shown;
  std::string_view help;  // "\n" begins a continuation line
  HelpGroup group;
  /// Takes the switch; throws ConversionError for a value it cannot read.
  void (*take)(SwitchScan& scan);
  /// Only the whole name selects it: -h and -v, short names that would
  /// otherwise take every argument beginning with their letter.
  bool whole = false;
  /// What, in force, leaves the switch without effect (".ts1 output"),
  /// once every argument is taken; empty when it has one. Null for a switch
  /// that always has.
  std::string (*noEffectWith)(const Options& options) = nullptr;
};

/// The take of the rows that ask for the version, which the command line
/// answers alone, before the banner.
void askForVersion(SwitchScan& scan);

/// Every switch but the input kinds', in the order of the help.
std::span<const SwitchRow> switchRows();

/// The row whose name the switch argument `rest` (without its prefix)
/// begins with; nullptr when none.
const SwitchRow* switchOf(std::string_view rest);

}  // namespace quorvet
