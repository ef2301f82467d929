#include "driver/run_loop.h"

#include <sys/stat.h>

#include <cstring>
#include <new>

#include "driver/command_line.h"
#include "driver/dir_search.h"
#include "driver/multi_event.h"
#include "driver/run.h"
#include "readers/readers.h"
#include "support/file_names.h"
#include "support/termination.h"
#include "support/text.h"
#include "writers/peak_summary.h"
#include "writers/writers.h"

namespace quorvet {

namespace {

struct OutputNames {
  std::vector<std::string> main;   // FILENAMEOUT(e)
  std::vector<std::string> local;  // FILENAMEOUTLOC(e), WBNM only
};

bool eventFileExists(const Run& run) {
  struct stat st;
  const std::string name(rtrim(run.opt.eventFile));
  return !name.empty() && stat(name.c_str(), &st) == 0;
}

// Chooses the output names of every event and announces them.
OutputNames chooseOutputNames(Run& run, const std::string& base) {
  const Options& opt = run.opt;
  const bool wbnm = opt.input == InputKind::Wbnm;
  const bool multi = opt.multiEvent;
  const std::string stem = filenamepath(base);
  const std::string ext = fileext(base);
  const size_t nev = multi ? run.EVENT_LIST.size() : 1;
  OutputNames names;
  auto event = [&](size_t e) { return std::string(rtrim(run.EVENT_LIST[e])); };
  auto announce = [&](const char* label, const std::string& name) {
    run.console.line(std::string(label) + name);
  };

  switch (opt.output) {
    case OutputForm::Ts1:
      if (wbnm && multi) {
        for (size_t e = 0; e < nev; ++e) {
          names.main.push_back(stem + "_" + event(e) + "min_tot.ts1");
          names.local.push_back(stem + "_" + event(e) + "min_loc.ts1");
          announce("   TS1 Total Hydrographs Output File Based On: ", names.main.back());
          announce("   TS1 Local Hydrographs Output File Based On: ", names.local.back());
        }
      } else if (wbnm) {
        names.main.push_back(stem + "_tot.ts1");
        names.local.push_back(stem + "_loc.ts1");
        announce("   TS1 Total Hydrographs Output File: ", names.main.back());
        announce("   TS1 Local Hydrographs Output File: ", names.local.back());
      } else if (opt.input == InputKind::Rafts && multi) {
        for (size_t e = 0; e < nev; ++e) {
          names.main.push_back(stem + "_" + event(e) + ext + ".ts1");
          announce("   TS1 Total Hydrographs Output File Based On: ", names.main.back());
        }
      } else {
        names.main.push_back(base + ".ts1");
        announce("   TS1 Output File: ", names.main.back());
      }
      break;
    case OutputForm::Ts2:
      if (wbnm || multi) {
        run.console.line(
            "   TS2 Output Format not supported for WBNM format or multiple event switch.");
        run.stop();
      }
      names.main.push_back(base + ".ts2");
      announce("   TS2 Output File: ", names.main.back());
      break;
    case OutputForm::Csv:
      if (wbnm && multi) {
        for (size_t e = 0; e < nev; ++e) {
          names.main.push_back(stem + "_" + event(e) + "min_tot.csv");
          names.local.push_back(stem + "_" + event(e) + "min_loc.csv");
          announce("   CSV Output File: ", names.main.back());
          announce("   CSV Output File: ", names.local.back());
        }
      } else if (opt.input == InputKind::Rafts && multi) {
        for (size_t e = 0; e < nev; ++e) {
          names.main.push_back(stem + "_" + event(e) + ext + ".csv");
          announce("   CSV Output File: ", names.main.back());
        }
      } else if (wbnm) {
        names.main.push_back(base + "_tot.csv");
        names.local.push_back(base + "_loc.csv");
        announce("   CSV Output File: ", names.main.back());
        announce("   CSV Output File: ", names.local.back());
      } else {
        names.main.push_back(base + ".csv");
        announce("   CSV Output File: ", names.main.back());
      }
      break;
  }
  return names;
}

void readEvent(Run& run, LineReader* in, const std::string& path, int event) {
  switch (run.opt.input) {
    case InputKind::Wbnm:
      readWbnm(run, *in, event);
      break;
    case InputKind::Rafts:
      readRafts(run, *in, event);
      break;
    case InputKind::Rorb:
      readRorb(run, *in);
      break;
    case InputKind::Urbs:
      readUrbs(run, *in);
      break;
    case InputKind::Durna:
      readDurna(run, *in);
      break;
    case InputKind::Rows:
      readRows(run, *in);
      break;
    case InputKind::Xp:
      readXp(run, path);
      break;
  }
}

[[noreturn]] void refuseEmpty(Run& run, const std::string& path) {
  run.fatal("ERROR - Input file " + path + " is empty: there is nothing to convert.");
}

void convertFile(Run& run, const std::string& folder, const std::string& matched) {
  const Options& opt = run.opt;
  const std::string path = folder + matched;
  if (run.NF >= kMaxFiles)
    run.fatal("ERROR - More than " + std::to_string(kMaxFiles) +
              " input files in one run; convert them in several runs.");
  ++run.NF;
  run.FNAME.push_back(std::string(cut(filename(matched), 40)));
  run.inputName = matched;

  run.console.newline();
  run.console.text(opt.output == OutputForm::Csv   ? "Converting to .csv: "
                   : opt.output == OutputForm::Ts2 ? "Converting to .ts2: "
                                                   : "Converting to .ts1: ");
  run.console.line(rtrim(matched));

  // An empty file is almost always a run that was cut short or the wrong
  // file: refuse it before any output is written rather than report success.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
    refuseEmpty(run, path);

  run.EVENT_LIST.clear();
  run.storms.clear();
  if (opt.multiEvent) setupEvents(run, path, matched);
  const int nev = opt.multiEvent ? static_cast<int>(run.EVENT_LIST.size()) : 1;

  const OutputNames names = chooseOutputNames(run, std::string(rtrim(matched)));

  int inUnit = 0;
  LineReader* in = nullptr;
  if (opt.input != InputKind::Xp) {
    inUnit = run.units.openInput(path);
    if (run.units.input(inUnit).bytes().empty()) refuseEmpty(run, path);
    in = &run.units.input(inUnit).lines();
    run.LINENO = 0;
  }

  // The XP reader opens its file itself, after the outputs: make sure that
  // none of them replaces it.
  if (opt.input == InputKind::Xp) run.units.protectInput(path);

  const bool wbnm = opt.input == InputKind::Wbnm;
  for (int e = 1; e <= nev; ++e) {
    run.event = e;
    int mainUnit = run.units.openOutput(names.main[static_cast<size_t>(e - 1)]);
    int localUnit = wbnm ? run.units.openOutput(names.local[static_cast<size_t>(e - 1)]) : 0;
    run.console.para("Converting...");
    run.store.resetEvent();
    run.axis.rowTimes.clear();
    run.store.T.clear();
    readEvent(run, in, path, e);
    timebase(run);
    writeOutput(run, run.units.output(mainUnit), wbnm ? &run.units.output(localUnit) : nullptr);
    run.units.closer(mainUnit);
    if (wbnm) run.units.closer(localUnit);
  }
  if (inUnit) run.units.closer(inUnit);
  if (opt.multiEvent) writeEventSummary(run, std::string(rtrim(matched)));
}

void runGroups(Run& run) {
  const Options& opt = run.opt;
  for (size_t g = 0; g < opt.files.size(); ++g) {
    run.group = static_cast<int>(g) + 1;
    const std::string pattern(rtrim(opt.files[g]));
    const SearchResult found = searchFiles(pattern);
    std::string firstFile;
    bool converted = false;
    size_t next = 0;
    for (;;) {
      if (opt.multiRafts && !eventFileExists(run))
        run.fatal("ERROR - File " + std::string(rtrim(opt.eventFile)) + " does not exist.");
      if (found.status == SearchStatus::OutOfMemory) {
        run.console.line(std::string(" ERROR - Out of memory.  Contact ") + supportEmail());
        run.stop();
      }
      if (found.status == SearchStatus::Failed) {
        run.console.line(" ERROR - Invalid file or pathname specified");
        run.stop();
      }
      if (next >= found.names.size()) break;
      const std::string& matched = found.names[next++];
      convertFile(run, found.folder, matched);
      if (!converted) firstFile = matched;
      converted = true;
    }
    // A group that matched nothing has no peaks to report.
    if (converted && !opt.multiEvent && opt.input != InputKind::Rows)
      writeGroupSummary(run, run.group, pattern, firstFile);
  }
  run.console.para("Finished.");
}

}  // namespace

int runProgram(const std::vector<std::string>& args, Console& console) {
  Run run(console);
  try {
    try {
      parseCommandLine(run, args);
      runGroups(run);
      if (!run.opt.batch) exits(console, run.units, 0);
      run.units.closeAll();
    } catch (const WriteFailure& failure) {
      run.fatal(
          "ERROR - Could not write output file " + failure.name + ": " +
          (failure.reason.empty() ? std::string(std::strerror(failure.error)) : failure.reason));
    } catch (const std::bad_alloc&) {
      run.fatal("ERROR - Could not allocate enough memory (RAM).");
    }
  } catch (const RunEnd& end) {
    console.flush();
    return end.status;
  }
  console.flush();
  return 0;
}

}  // namespace quorvet
