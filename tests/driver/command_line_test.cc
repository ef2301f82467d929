#include "driver/command_line.h"

#include <gtest/gtest.h>

#include "driver/help_text.h"
#include "driver/input_kinds.h"
#include "driver/run.h"
#include "driver/run_loop.h"
#include "driver/switches.h"
#include "harness.h"
#include "support/text.h"

namespace quorvet {
namespace {

const std::string kBanner = "\nquorvet:  \nBuild 2019-02-AA\n\n";

// Parses `args` (after the program name); returns the options, or the exit
// status and console text when the run ended.
struct Parsed {
  Options opt;
  int status = -1;  // -1: the run goes on
  std::string console;
};

Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quorvet");
  testing::Harness h;
  h.run.options = Options{};
  Parsed p;
  std::optional<int> helpStatus;
  p.status = h.ends([&] { helpStatus = parseCommandLine(h.run, args); });
  if (helpStatus) p.status = *helpStatus;
  p.opt = h.run.options;
  p.console = h.console();
  return p;
}

TEST(CommandLine, NoArgumentsShowsHelpAndSucceeds) {
  Parsed p = parse({});
  EXPECT_EQ(0, p.status);
  EXPECT_EQ(kBanner + helpText() + "Press Enter to Close\n", p.console);
}

// Every switch has its line in the help, under the switch that the
// argument scan takes for it; other names of a switch are named there too.
TEST(CommandLine, HelpNamesEverySwitch) {
  const std::string help = helpText();
  auto hasEntry = [&](std::string_view shown) {
    for (const char* lead : {"\n    ", "\nor  "})
      if (help.find(lead + std::string(shown) + " ") != std::string::npos) return true;
    return false;
  };
  for (const InputKindRow& kind : inputKinds()) {
    EXPECT_TRUE(hasEntry(kind.shownSwitch)) << kind.shownSwitch;
    EXPECT_EQ(kind.switchName, matchedSwitchName(kind.shownSwitch.substr(1)));
  }
  for (const SwitchRow& row : switchRows()) {
    if (row.shown.empty()) {
      EXPECT_NE(std::string::npos, help.find("-" + std::string(row.name))) << row.name;
      continue;
    }
    EXPECT_TRUE(hasEntry(row.shown)) << row.shown;
    EXPECT_EQ(row.name, matchedSwitchName(row.shown.substr(1))) << row.shown;
  }
}

TEST(CommandLine, HelpLinesFitEightyColumnsAndEndWithAnEmptyLine) {
  const std::string help = helpText();
  EXPECT_TRUE(help.ends_with("named via event.txt\n\n"));
  size_t start = 0;
  for (size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string_view line = std::string_view(help).substr(start, end - start);
    EXPECT_LT(line.size(), 80u) << line;
    EXPECT_FALSE(line.ends_with(" ")) << line;
  }
  EXPECT_EQ(help.size(), start);
}

// With no name beginning another (but a whole one, which takes only
// itself), an argument selects one row at most: the order of the tables can
// change no argument's switch.
TEST(CommandLine, NoSwitchNameBeginsAnother) {
  struct Name {
    std::string upper;
    bool whole;
  };
  std::vector<Name> names;
  for (const InputKindRow& kind : inputKinds()) names.push_back({toUpper(kind.switchName), false});
  for (const SwitchRow& row : switchRows()) names.push_back({toUpper(row.name), row.whole});
  for (const Name& a : names) {
    for (const Name& b : names) {
      if (&a == &b || a.whole) continue;
      EXPECT_FALSE(b.upper.starts_with(a.upper)) << a.upper << " begins " << b.upper;
    }
  }
}

TEST(CommandLine, SwitchPrefixesAndAbbreviations) {
  for (const char* s0 : {"-s0", "-S0", "/s0", "\x96s0", "\xE2\x80\x93s0", "-s0x"})
    EXPECT_TRUE(parse({s0, "f"}).opt.zeroStart) << s0;
  Parsed p = parse(
      {"-Batch", "-rows", "-e0", "-thour", "-date", "-col8", "-dt2.5", "-quiet", "-workers3", "f"});
  EXPECT_EQ(-1, p.status);
  EXPECT_TRUE(p.opt.batch && p.opt.zeroEnd && p.opt.hours && p.opt.datedRows && p.opt.quiet);
  EXPECT_EQ(InputKind::Rows, p.opt.input);
  EXPECT_EQ(8, p.opt.columnLimit);
  EXPECT_EQ(2.5f, p.opt.rorbStep);
  EXPECT_EQ(3, p.opt.workers);
  EXPECT_EQ(std::vector<std::string>{"f"}, p.opt.files);
}

// Which table name each argument takes under the leading-letters rule. The
// rows for the original switches must never change: a new name placed before
// one of them, or one that an old name begins, would take its arguments.
TEST(CommandLine, SwitchNamesTakeTheArgumentsTheyBegin) {
  const struct {
    const char* rest;  // the argument after its prefix
    const char* name;  // the switch it matches; "" for none
  } cases[] = {
      {"s0", "s0"},
      {"S0x", "s0"},
      {"e0", "e0"},
      {"mr", "mr"},
      {"mw", "mw"},
      {"b", "b"},
      {"Batch", "b"},
      {"dt5", "dt"},
      {"thour", "thour"},
      {"col8", "col"},
      {"csv", "csv"},
      {"ts1", "ts1"},
      {"ts2", "ts2"},
      {"durna", "durna"},
      {"rafts", "rafts"},
      {"rorb", "rorb"},
      {"row", "row"},
      {"rows", "row"},
      {"urbs", "urbs"},
      {"wbnm", "wbnm"},
      {"xp", "xp"},
      {"date", "date"},
      {"bquiet", "b"},
      {"rows-help", "row"},
      {"help", "help"},
      {"HELP", "help"},
      {"-help", "-help"},
      {"?", "?"},
      {"-version", "-version"},
      {"h", "h"},
      {"H", "h"},
      {"v", "v"},
      {"V", "v"},
      {"version", "version"},
      {"Versions", "version"},
      {"quiet", "quiet"},
      {"Quiet", "quiet"},
      {"ensemble", "ensemble"},
      {"report", "report"},
      {"subcatchments", "subcatchments"},
      {"links", "links"},
      {"workers2", "workers"},
      {"Workers", "workers"},
      {"Links", "links"},
      {"xpx", "xp"},
      {"-HELPS", "-help"},
      {"??", "?"},
      {"-versions", "-version"},
      {"Ensembles", "ensemble"},
      {"dtt", "dt"},  // and what still matches nothing:
      {"", ""},
      {"zzz", ""},
      {"ubrs", ""},
      {"-urbs", ""},
      {"cvs", ""},
      {"hx", ""},
      {"q", ""},
      {"vorb", ""},
      {"verbose", ""},
      {"-v", ""},
      {"-h", ""},
      {"w", ""},
      {"work", ""},
      {"ts", ""},
      {"--version", ""},
      {"--help", ""},
      {"ens", ""},
      {"subcatchment", ""},
      {"link", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name, matchedSwitchName(c.rest)) << c.rest;
}

TEST(CommandLine, HelpAliasesShowTheHelpAndEndWithoutWaiting) {
  for (const char* alias : {"--help", "-help", "-?", "/?", "-HELP", "-h", "-H"}) {
    Parsed p = parse({"-b", alias, "Q100_Meta.out"});
    EXPECT_EQ(0, p.status) << alias;
    EXPECT_EQ(kBanner + helpText(), p.console) << alias;
  }
  // An error still shows the help with the wait, and fails.
  Parsed p = parse({"--help", "-mr", "-rafts"});
  EXPECT_EQ(1, p.status);
  EXPECT_TRUE(p.console.ends_with(helpText() + "Press Enter to Close\n"));
}

// The version, kept in CMakeLists.txt, with the build label: what a bug
// report needs to say which build it was.
TEST(CommandLine, VersionIsAnsweredAloneBeforeTheBanner) {
  const std::string version = versionText();
  EXPECT_TRUE(version.starts_with("quorvet " QUORVET_VERSION)) << version;
  EXPECT_TRUE(version.ends_with("\nBuild 2019-02-AA")) << version;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"-version"}, {"-v"}, {"/V"}, {"-b", "f", "--VERSION", "--help"}}) {
    Parsed p = parse(args);
    EXPECT_EQ(0, p.status) << args[0];
    EXPECT_EQ(version + "\n", p.console) << args[0];
  }
  // The file of event names after -mr is never a switch.
  Parsed p = parse({"-rafts", "-mr", "--version", "f"});
  EXPECT_TRUE(p.console.starts_with(kBanner + "\nERROR - Text file containing event names"));
}

// A slip of one letter (swapped, missing, extra or wrong) is named with
// the switch it most likely meant.
TEST(CommandLine, UnknownSwitchesAreNamedAndIgnored) {
  Parsed p = parse({"-ubrs", "--urbs", "-", "-cvs", "/qiuet", "-zzz", "-rafts", "f"});
  EXPECT_EQ(-1, p.status);
  EXPECT_EQ(InputKind::Rafts, p.opt.input);
  EXPECT_EQ(kBanner +
                "WARNING - Switch -ubrs is not known and was ignored: did you mean -urbs?\n"
                "WARNING - Switch --urbs is not known and was ignored: did you mean -urbs?\n"
                "WARNING - Switch - is not known and was ignored.\n"
                "WARNING - Switch -cvs is not known and was ignored: did you mean -csv?\n"
                "WARNING - Switch /qiuet is not known and was ignored: did you mean -quiet?\n"
                "WARNING - Switch -zzz is not known and was ignored.\n",
            p.console);
}

// A switch that the others leave idle is named once, with what idles it;
// the same switches where they act say nothing.
TEST(CommandLine, SwitchesWithoutEffectAreNamedOnce) {
  const struct {
    std::vector<std::string> args;
    std::string warnings;  // after the banner
  } cases[] = {
      {{"-thour", "-col50", "-thour"},
       "WARNING - -thour has no effect with .ts1 output and was ignored.\n"
       "WARNING - -col50 has no effect with .ts1 output and was ignored.\n"},
      {{"-ts2", "-urbs", "-THOUR"},
       "WARNING - -THOUR has no effect with .ts2 output and was ignored.\n"},
      {{"-dt15", "-urbs"}, "WARNING - -dt15 has no effect with -urbs input and was ignored.\n"},
      {{"-date"}, "WARNING - -date has no effect with -wbnm input and was ignored.\n"},
      {{"-links", "-rorb"}, "WARNING - -links has no effect with -rorb input and was ignored.\n"},
      {{"-xp", "-links", "-subcatchments"},
       "WARNING - -links has no effect with -subcatchments and was ignored.\n"},
      {{"-csv", "-thour", "-col5", "-rorb", "-dt5"}, ""},
      {{"-urbs", "-date"}, ""},
      {{"-xp", "-subcatchments", "-links"},
       "WARNING - -subcatchments has no effect with -links and was ignored.\n"},
      {{"-xp", "-links", "-links"}, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("f");
    Parsed p = parse(args);
    EXPECT_EQ(-1, p.status) << c.args[0];
    EXPECT_EQ(kBanner + c.warnings, p.console) << c.args[0];
  }
}

TEST(CommandLine, EnsembleAndReportKeepTheLeadingLettersOfOtherSwitches) {
  Parsed p = parse({"-Ensemble", "/REPORT", "-rows", "-rorb", "-rafts", "-e0", "f"});
  EXPECT_TRUE(p.opt.ensemble && p.opt.report && p.opt.zeroEnd);
  EXPECT_EQ(InputKind::Rafts, p.opt.input);
  // Only the whole names select them; "-e0x" is still -e0.
  p = parse({"-ens", "-rep", "-e0x", "-rows", "f"});
  EXPECT_FALSE(p.opt.ensemble || p.opt.report);
  EXPECT_TRUE(p.opt.zeroEnd);
  EXPECT_EQ(InputKind::Rows, p.opt.input);
  EXPECT_EQ(-1, p.status);
}

TEST(CommandLine, LastInputKindAndOutputFormWin) {
  EXPECT_EQ(InputKind::Wbnm, parse({"-rafts", "-wbnm", "f"}).opt.input);
  EXPECT_EQ(InputKind::Rafts, parse({"-wbnm", "-rafts", "f"}).opt.input);
  EXPECT_EQ(OutputForm::Ts1, parse({"-csv", "-wbnm", "f"}).opt.output);
  Parsed p = parse({"-wbnm", "-csv", "f"});
  EXPECT_EQ(OutputForm::Csv, p.opt.output);
  EXPECT_EQ(InputKind::Wbnm, p.opt.input);
}

TEST(CommandLine, AbsolutePathsAreFilesNotSwitches) {
  Parsed p = parse({"/data/runs/Q100_Meta.out", "/tmp", "/b"});
  EXPECT_EQ((std::vector<std::string>{"/data/runs/Q100_Meta.out", "/tmp"}), p.opt.files);
  EXPECT_TRUE(p.opt.batch);
}

TEST(CommandLine, FatalArgumentErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string tail;
  } cases[] = {
      {{"-rorb", "-dt", "f"}, "ERROR - Reading argument value: -dt\n\nPress Enter to Close\n"},
      {{"-rorb", "-dt5min", "f"},
       "ERROR - Reading argument value: -dt5min\n\nPress Enter to Close\n"},
      {{"-colx", "f"}, "ERROR - Reading argument value: -colx\n\nPress Enter to Close\n"},
      {{"-workers0", "f"}, "ERROR - Reading argument value: -workers0\n\nPress Enter to Close\n"},
      {{"-workers", "f"}, "ERROR - Reading argument value: -workers\n\nPress Enter to Close\n"},
      {{"-rorb", "-dt0", "f"},
       "ERROR - -dt must give the time step of -rorb tables in minutes, more than 0.\n"
       "        For example, use -dt5 to specify an increment of 5 minutes.\n\nPress Enter to "
       "Close\n"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    EXPECT_EQ(1, p.status) << c.args[1];
    ASSERT_GE(p.console.size(), c.tail.size());
    EXPECT_EQ(c.tail, p.console.substr(p.console.size() - c.tail.size())) << c.args[1];
  }
}

// Without -dt a RORB file takes its step from its printed times.
TEST(CommandLine, RorbNeedsNoStep) {
  Parsed p = parse({"-rorb", "f"});
  EXPECT_EQ(-1, p.status);
  EXPECT_FALSE(p.opt.rorbStep > 0);
  EXPECT_EQ(1, parse({"-rorb", "-dt-5", "f"}).status);
}

TEST(CommandLine, TooManyFileArgumentsAreRefused) {
  std::vector<std::string> args(101, "f");
  Parsed p = parse(args);
  EXPECT_EQ(1, p.status);
  EXPECT_NE(std::string::npos, p.console.find("ERROR - Too many input file arguments: 101 given"));
  EXPECT_EQ(-1, parse(std::vector<std::string>(100, "f")).status);
}

TEST(CommandLine, CombinationErrorsShowHelpAndFail) {
  Parsed p = parse({"-mr", "-rafts", "Q100.tot"});
  EXPECT_EQ(1, p.status);
  EXPECT_EQ(kBanner +
                "\nERROR - Text file containing event names required as next argument when using "
                "the Multiple RAFTS events -mr switch\n"
                "ERROR - -mr switch compatible with RAFTS results only. Check input switches and "
                "result files\n \n" +
                helpText() + "Press Enter to Close\n",
            p.console);

  p = parse({"-rafts", "-mw", "-mr", "", "a", "b"});
  EXPECT_EQ(1, p.status);
  EXPECT_NE(std::string::npos, p.console.find("blank encountered."));
  EXPECT_NE(std::string::npos,
            p.console.find("not currently supported with the -mr switch enabled\n \n"));
  EXPECT_NE(std::string::npos, p.console.find("-mw switch compatible with WBNM results only"));

  // Files of several events and row blocks have no group peaks to compare.
  for (const char* kind : {"-mw", "-rows"}) {
    p = parse({kind, "-report", "a"});
    EXPECT_EQ(1, p.status) << kind;
    EXPECT_NE(std::string::npos,
              p.console.find("\nERROR - -ensemble and -report need the peaks of wildcard groups: "
                             "not with -mw, -mr or -rows\n \n"))
        << kind;
  }

  p = parse({"-rafts", "-mr", "no_such_events.txt", "a"});
  EXPECT_NE(std::string::npos,
            p.console.find("\nERROR - File no_such_events.txt does not exist.\n"));
}

// An absolute path after -mr is the file of event names, not a switch
// written with a slash.
TEST(CommandLine, AbsolutePathAfterMrIsTheEventsFile) {
  const Parsed p = parse({"-rafts", "-mr", "/no/such/events.txt", "a"});
  EXPECT_NE(std::string::npos,
            p.console.find("\nERROR - File /no/such/events.txt does not exist.\n"));
}

TEST(CommandLine, SwmmObjectSwitchesTakeNothingFromTheOthers) {
  EXPECT_EQ(Swmm5Kind::Node, parse({"-xp", "f"}).opt.swmm5Objects);
  EXPECT_EQ(Swmm5Kind::Subcatchment, parse({"-xp", "-Subcatchments", "f"}).opt.swmm5Objects);
  EXPECT_EQ(Swmm5Kind::Link, parse({"-subcatchments", "/LINKS", "f"}).opt.swmm5Objects);
  // Shorter forms are not these switches, and no earlier switch lost an argument.
  for (const char* other : {"-sub", "-link", "-s0", "-b", "-rows", "-xp", "-date", "-dt5"}) {
    Parsed p = parse({other, "f"});
    EXPECT_EQ(Swmm5Kind::Node, p.opt.swmm5Objects) << other;
    EXPECT_EQ(std::vector<std::string>{"f"}, p.opt.files) << other;
  }
  EXPECT_TRUE(parse({"-s0subcatchments", "f"}).opt.zeroStart);
  EXPECT_TRUE(parse({"-batch", "f"}).opt.batch);
}

}  // namespace
}  // namespace quorvet
