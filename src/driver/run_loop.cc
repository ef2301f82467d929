#include "driver/run_loop.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <span>

#include "driver/command_line.h"
#include "driver/conversion.h"
#include "driver/dir_search.h"
#include "driver/file_conversion.h"
#include "driver/input_kinds.h"
#include "driver/multi_event.h"
#include "driver/output_names.h"
#include "driver/parallel_group.h"
#include "driver/run.h"
#include "support/build_info.h"
#include "support/byte_source.h"
#include "support/file_names.h"
#include "support/platform.h"
#include "support/text.h"
#include "writers/ensemble_summary.h"
#include "writers/peak_summary.h"

namespace quorvet {

namespace {

bool eventFileExists(const Run& run) {
  const std::string name(rtrim(run.options.eventFile));
  return !name.empty() && platform::pathInfo(name).kind != platform::PathKind::Missing;
}

}  // namespace

// Two different inputs would write the same table: the second is refused
// before anything of it is written, so that the first one's table stays.
// The same input named again is simply converted again.
void refuseTableOfAnotherInput(const Run& run, const std::string& path,
                               const std::vector<std::string>& outputs) {
  const FilePlace input = placeOf(path);
  if (!input.folder.known) return;  // the opening dialogue deals with it
  for (const std::string& output : outputs) {
    const FilePlace table = placeOf(output);
    bool tableOfThisRun = false;
    for (const WrittenTable& w : run.tables) {
      if (!samePlace(w.table, table)) continue;
      tableOfThisRun = true;
      if (!samePlace(w.inputFile, input))
        throw ConversionError("ERROR - " + path + " and " + w.input +
                              " would both be converted to " + output + "; " + path +
                              " is not converted, so that the table of " + w.input + " is kept.");
    }
    // Written in this run, but as no table: a summary.
    if (!tableOfThisRun && run.units.writtenThisRun(output))
      throw ConversionError("ERROR - " + path + " would be converted to " + output +
                            ", the summary of that name written earlier in this run; " + path +
                            " is not converted, so that the summary is kept.");
  }
}

namespace {

// A summary never replaces an output written earlier in this run: it takes
// `other` (or, when that is taken too, `other` with _2, _3, ...), and the
// console says so.
std::string unusedSummaryName(Run& run, const char* what, const std::string& name,
                              std::string other) {
  if (!run.units.writtenThisRun(name)) return name;
  const std::string stem = other.substr(0, other.size() - 4);  // less ".csv"
  for (int k = 2; other == name || run.units.writtenThisRun(other); ++k)
    other = stem + "_" + std::to_string(k) + ".csv";
  run.console.line("   " + std::string(what) + " " + name +
                   " was written earlier in this run: writing " + other + " instead.");
  return other;
}

}  // namespace

void noteTableWritten(Run& run, const std::string& path, const std::string& output) {
  FilePlace input = placeOf(path);
  FilePlace table = placeOf(output);
  if (!input.folder.known || !table.folder.known) return;
  run.tables.push_back({std::move(table), std::move(input), path});
}

namespace {

// The first bytes of the file at `path`: enough to tell what wrote it.
std::string firstBytes(const std::string& path) {
  platform::File file = platform::openForReading(path);
  std::string bytes(file.isOpen() ? kFirstBytesLookedAt : 0, '\0');
  bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
  return bytes;
}

// A file that gave no hydrograph was most often read with the wrong input
// switch: say so, and which switch its first lines point to.
void warnNoHydrographs(Run& run, const std::string& path, const std::string& matched) {
  const std::string hint = wrongSwitchHint(run.options.input, firstBytes(path));
  run.console.newline();
  run.console.warn("WARNING - No hydrographs were found in " + matched + ".\n" + hint);
}

// Series were found, but none of them is named in the -select file.
void warnNoneSelected(Run& run, const std::string& matched) {
  run.console.newline();
  run.console.warn("WARNING - No location of " + matched + " is named in " +
                   run.options.selectFile + ": nothing was written.");
}

// The end of a run with -select: each line that named no series of any file.
void warnUnmatchedSelection(Run& run) {
  if (!run.options.selection) return;
  const std::vector<std::string> unmatched = run.options.selection->unmatched();
  if (unmatched.empty()) return;
  run.console.newline();
  for (const std::string& pattern : unmatched)
    run.console.warn("WARNING - " + pattern + " of " + run.options.selectFile +
                     " matches no location in the files converted.");
}

}  // namespace

void refuseIfChanged(const std::string& path, const platform::PathInfo& before) {
  const platform::PathInfo now = platform::pathInfo(path);
  if (now.size != before.size || now.modified != before.modified)
    throw ConversionError("ERROR - " + path +
                          " changed while it was being read: nothing was written for it.");
}

namespace {

// A text input read a window at a time may fail to be read part way.
void refuseIfReadFailed(const std::string& path, const InputFile& input) {
  if (const int error = input.readError())
    throw ConversionError("ERROR - Could not read input file " + path + ": " +
                          std::strerror(error));
}

[[noreturn]] void refuseEmpty(const std::string& path) {
  throw ConversionError("ERROR - Input file " + path + " is empty: there is nothing to convert.");
}

// True when `message` names the input at `path`, or a table named after it
// ("Q100_Meta.out", "Q100_Meta_tot.ts1").
bool namesInput(std::string_view message, const std::string& path) {
  const std::string name = baseName(path);
  const std::string stem = name.substr(0, name.rfind('.')) + "_";
  return message.find(name) != std::string_view::npos ||
         message.find(stem) != std::string_view::npos;
}

// An error while converting a file says which file, and, when the file's
// first bytes look like a kind the switches in force do not read, which
// switch reads it: most often the way out is a different switch.
ConversionError explained(const Run& run, const std::string& path, const ConversionError& error) {
  std::string message = error.what();
  size_t errorLine = 0;  // where the line that begins with "ERROR" starts
  while (errorLine < message.size() &&
         !trim(std::string_view(message).substr(errorLine)).starts_with("ERROR")) {
    const size_t end = message.find('\n', errorLine);
    errorLine = end == std::string::npos ? message.size() : end + 1;
  }
  if (errorLine == message.size()) {
    // A refusal in words of its own: the ERROR line comes first.
    message = "ERROR - " + path + " was not converted:\n" + message;
  } else if (!namesInput(message, path)) {
    const size_t text = message.find("- ", errorLine);
    if (text != std::string::npos) message.insert(text + 2, path + ": ");
  }
  const std::string hint = otherKindHint(run.options, firstBytes(path));
  if (!hint.empty()) message += "\n" + hint;
  return error.withMessage(message);
}

bool convertFileAsAsked(Run& run, const std::string& folder, const std::string& matched);

}  // namespace

void showFileProgress(Run& run) {
  run.console.progress("file " + std::to_string(run.fileNames.size() + 1) + " of " +
                       std::to_string(run.filesMatched));
}

bool convertFile(Run& run, const std::string& folder, const std::string& matched) {
  showFileProgress(run);
  if (run.fileNames.size() >= static_cast<size_t>(kMaxFiles))
    throw ConversionError("ERROR - More than " + std::to_string(kMaxFiles) +
                          " input files in one run; convert them in several runs.");
  try {
    return convertFileAsAsked(run, folder, matched);
  } catch (const ConversionError& error) {
    throw explained(run, folder + matched, error);
  }
}

namespace {

bool convertFileAsAsked(Run& run, const std::string& folder, const std::string& matched) {
  const Options& opt = run.options;
  const std::string path = folder + matched;
  run.fileNames.push_back(std::string(cut(baseName(matched), 40)));
  if (opt.ensemble || opt.report) run.groupPeaks.files.push_back(run.fileNames.back());
  run.inputName = matched;

  run.console.dropHeld();
  run.console.newline();
  run.console.text(opt.output == OutputForm::Csv   ? "Converting to .csv: "
                   : opt.output == OutputForm::Ts2 ? "Converting to .ts2: "
                                                   : "Converting to .ts1: ");
  run.console.line(matched);

  // An empty file is almost always a run that was cut short or the wrong
  // file: refuse it before any output is written rather than report success.
  const platform::PathInfo info = platform::pathInfo(path);
  if (info.kind == platform::PathKind::File && info.size == 0) refuseEmpty(path);

  run.eventNames.clear();
  run.raftsStorms.clear();
  run.wbnmEvents.clear();
  if (opt.multiEvent) setupEvents(run, path, matched);
  const int events = opt.multiEvent ? static_cast<int>(run.eventNames.size()) : 1;

  const OutputNames names = chooseOutputNames(run, matched);
  if (run.ahead) {
    // The tables of the run are checked when the file's turn comes.
    run.mainOutputs = names.main;
    run.localOutputs = names.local;
  } else {
    refuseTableOfAnotherInput(run, path, names.main);
    refuseTableOfAnotherInput(run, path, names.local);
  }

  const InputKindRow& kind = inputKind(opt.input);
  int inUnit = 0;
  EventInput input;
  std::unique_ptr<FileBytes> bytes;
  if (kind.form == InputForm::Bytes) {
    // The binary file is read by position, not through the unit table: make
    // sure that no output replaces it.
    run.units.protectInput(path);
    bytes = std::make_unique<FileBytes>(path);
    input.bytes = bytes.get();
  } else {
    inUnit = run.units.openInput(path, textReading(kind));
    if (run.units.input(inUnit).size() == 0) refuseEmpty(path);
    input.lines = &run.units.input(inUnit).lines();
  }

  const bool local = kind.axis.localFlows;
  int hydrographs = 0;
  int leftOut = 0;  // series that -select left out
  bool wrote = false;
  for (int e = 1; e <= events; ++e) {
    int mainUnit = run.units.openOutput(names.main[static_cast<size_t>(e - 1)]);
    int localUnit = local ? run.units.openOutput(names.local[static_cast<size_t>(e - 1)]) : 0;
    convertEvent(run, input, e, run.units.output(mainUnit),
                 local ? &run.units.output(localUnit) : nullptr);
    // Before any output is put in its place: text inputs were read whole
    // when opened or a window at a time, binary ones by position, while
    // converted.
    if (inUnit != 0) refuseIfReadFailed(path, run.units.input(inUnit));
    refuseIfChanged(path, info);
    hydrographs += run.store.seriesCount();
    leftOut += run.store.seriesLeftOut;
    if (!foundValues(run.store)) {
      run.units.discard(mainUnit);
      if (local) run.units.discard(localUnit);
      continue;
    }
    wrote = true;
    run.units.close(mainUnit);
    if (local) run.units.close(localUnit);
    if (!run.ahead) {
      noteTableWritten(run, path, names.main[static_cast<size_t>(e - 1)]);
      if (local) noteTableWritten(run, path, names.local[static_cast<size_t>(e - 1)]);
    }
  }
  if (inUnit) run.units.close(inUnit);
  // The group's summaries leave out a file that wrote nothing.
  if (!wrote && (opt.ensemble || opt.report)) run.groupPeaks.files.pop_back();
  if (opt.multiEvent && wrote) {
    const std::string name = eventSummaryName(matched);
    int unit = run.units.openOutput(unusedSummaryName(run, "Peak summary", name, name));
    writeEventSummary(run.locations, run.eventNames, opt.hours && opt.output == OutputForm::Csv,
                      run.units.output(unit));
    run.units.close(unit);
  }
  if (hydrographs == 0 && leftOut > 0)
    warnNoneSelected(run, matched);
  else if (hydrographs == 0)
    warnNoHydrographs(run, path, matched);
  if (wrote) ++run.filesConverted;
  // A log then shows every file done, whatever ends the run later.
  run.console.flush();
  return wrote;
}

void writeGroupSummary(Run& run, const std::string& pattern, const std::string& firstFile) {
  const std::string first = groupSummaryName(pattern, firstFile);
  // Taken by an earlier group: this one is named with its input's
  // extension, as event summaries are named.
  const std::string name =
      unusedSummaryName(run, "Peak summary", first, summaryNameWithExtension(first, firstFile));
  int unit = run.units.openOutput(name);
  writeGroupSummary(run.locations, run.group, groupSummaryNamesFiles(pattern), run.fileNames,
                    run.units.output(unit));
  run.units.close(unit);
}

std::vector<std::string> locationNames(const LocationTable& locations) {
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(locations.count()));
  for (int k = 1; k <= locations.count(); ++k) names.push_back(locations.name(k));
  return names;
}

void writeText(Run& run, const std::string& name, const std::string& text) {
  int unit = run.units.openOutput(name);
  OutputFile& out = run.units.output(unit);
  out.buffer() += text;
  run.units.close(unit);
}

// The statistics of the group just converted, for the report and with
// -ensemble for its summary beside the group summary.
void finishEnsemble(Run& run, const std::string& pattern, const std::string& firstFile) {
  const GroupEnsemble& ensemble = run.ensembles.add(run.groupPeaks);
  if (run.report) run.report->finishGroup(run.groupPeaks, ensemble);
  run.groupPeaks = GroupPeaks{};
  if (!run.options.ensemble) return;
  std::string text;
  appendEnsembleSummary(text, locationNames(run.locations), ensemble);
  const std::string name = ensembleSummaryName(pattern, firstFile);
  writeText(run, unusedSummaryName(run, "Ensemble summary", name, name), text);
}

// After the last group: the critical summary and the report.
void finishRun(Run& run) {
  const auto oneFile = [](const GroupEnsemble& group) { return group.files.size() <= 1; };
  const std::span<const GroupEnsemble> groups = run.ensembles.groups();
  if (run.options.ensemble && !groups.empty() &&
      std::all_of(groups.begin(), groups.end(), oneFile)) {
    // Most often a pattern the shell expanded: each file became a group, and
    // the largest run would be named critical.
    run.console.newline();
    run.console.warn(
        "WARNING - Each ensemble holds one file: quote the pattern ('*du12hour*.out') so that "
        "the shell does not expand it.");
  } else if (run.options.ensemble && !groups.empty()) {
    std::string text;
    appendCriticalSummary(text, locationNames(run.locations), run.ensembles);
    const std::string name = withObjectsRead(run.options, kCriticalSummaryName);
    writeText(run, unusedSummaryName(run, "Critical summary", name, name), text);
  }
  if (run.report) {
    std::string page;
    run.report->appendHtml(page, locationNames(run.locations), run.ensembles);
    writeText(run, kReportName, page);
  }
}

std::string reportTitle(const Options& options) {
  std::string title = "quorvet:";
  for (const std::string& file : options.files) {
    title.push_back(' ');
    title += file;
  }
  return title;
}

// "data" and "data/" alike: a folder, not a file or a pattern of files.
bool isFolder(const std::string& argument) {
  return platform::pathInfo(argument).kind == platform::PathKind::Folder;
}

void warnFolder(Run& run, std::string folder) {
  while (folder.size() > 1 && platform::isSeparator(folder.back())) folder.pop_back();
  run.console.dropHeld();
  run.console.newline();
  // "/" separates folders on Windows too, so the example reads the same on both.
  const std::string files = folder + (platform::isSeparator(folder.back()) ? "" : "/") + "*.out";
  run.console.warn("WARNING - " + folder + " is a folder: nothing in it was converted (name its " +
                   "files, eg. " + files + ").");
}

// "Converted 298 of 300 files: 2 warnings, 0 errors." A run that reaches
// its end has had no error.
std::string tally(const Run& run) {
  auto counted = [](size_t n, const char* what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
  };
  return "Converted " + std::to_string(run.filesConverted) + " of " +
         counted(run.filesMatched, "file") + ": " +
         counted(static_cast<size_t>(run.console.warnings()), "warning") + ", 0 errors.";
}

// A pattern never picks up this program's own outputs (those of an earlier
// run in the folder, above all): they are left out, with one line saying so.
// A file named without a wildcard is converted as asked.
void leaveOutOwnOutputs(Run& run, const std::string& pattern, SearchResult& found) {
  if (pattern.find_first_of("*?") == std::string::npos) return;
  const auto own = std::remove_if(found.names.begin(), found.names.end(), isOwnOutputName);
  const size_t count = static_cast<size_t>(found.names.end() - own);
  if (count == 0) return;
  found.names.erase(own, found.names.end());
  if (found.names.empty()) found.status = SearchStatus::NoMatch;
  run.console.newline();
  run.console.line("   " + std::to_string(count) + (count == 1 ? " file" : " files") +
                   " matching " + pattern + (count == 1 ? " is" : " are") +
                   " left out: tables, summaries or the report "
                   "of quorvet, never read as inputs.");
}

void runGroups(Run& run) {
  const Options& opt = run.options;
  if (opt.files.empty()) run.console.warn("WARNING - No input file was named: nothing to convert.");
  if (opt.report) run.report = std::make_unique<HtmlReport>(reportTitle(opt));
  for (size_t g = 0; g < opt.files.size(); ++g) {
    run.group = static_cast<int>(g) + 1;
    const std::string& pattern = opt.files[g];
    run.groupPeaks = GroupPeaks{};
    run.groupPeaks.label = pattern;
    if (isFolder(pattern)) {
      warnFolder(run, pattern);
      continue;
    }
    SearchResult found = searchFiles(pattern);
    leaveOutOwnOutputs(run, pattern, found);
    run.filesMatched += found.names.size();
    std::string firstFile;
    bool converted = false;
    bool wrote = false;  // some file of the group wrote its tables
    size_t next = 0;
    for (;;) {
      if (opt.multiRafts && !eventFileExists(run))
        throw ConversionError("ERROR - File " + std::string(rtrim(opt.eventFile)) +
                              " does not exist.");
      if (found.status == SearchStatus::OutOfMemory)
        throw ConversionError(std::string(" ERROR - Out of memory.  Contact ") + supportEmail(),
                              ConversionError::Start::OnCurrentLine);
      if (found.status == SearchStatus::Failed)
        throw ConversionError(" ERROR - Invalid file or pathname specified",
                              ConversionError::Start::OnCurrentLine);
      if (next >= found.names.size()) break;
      if (canConvertAhead(run, found.names.size() - next)) {
        const std::span<const std::string> rest = std::span(found.names).subspan(next);
        wrote = convertGroupAhead(run, found.folder, rest) || wrote;
        if (!converted) firstFile = rest.front();
        converted = true;
        next = found.names.size();
        continue;
      }
      const std::string& matched = found.names[next++];
      wrote = convertFile(run, found.folder, matched) || wrote;
      if (!converted) firstFile = matched;
      converted = true;
    }
    if (!converted) {
      // Most often a typing slip or a pattern the shell has changed: the
      // run goes on with the other arguments, but the status will tell.
      run.console.dropHeld();
      run.console.newline();
      run.console.warn("WARNING - No file matches " + pattern + ".");
    }
    // A group that matched nothing, or found nothing, has no peaks to report.
    if (wrote && !opt.multiEvent && inputKind(opt.input).peakSummary) {
      const std::string summaryPattern = withObjectsRead(opt, pattern);
      const std::string summaryFirst = withObjectsRead(opt, firstFile);
      writeGroupSummary(run, summaryPattern, summaryFirst);
      if (opt.ensemble || opt.report) finishEnsemble(run, summaryPattern, summaryFirst);
    }
    run.console.flush();
  }
  finishRun(run);
  warnUnmatchedSelection(run);
  run.console.dropHeld();
  // The one line a modeller reads after a night's run, also under -quiet.
  run.console.keepPara(tally(run) + "\nFinished.");
}

}  // namespace

int runProgram(const std::vector<std::string>& args, Console& console) {
  Run run(console);
  try {
    if (const std::optional<int> status = parseCommandLine(run, args)) {
      console.flush();
      return *status;
    }
    run.csvColumnLimit = run.options.columnLimit;
    console.setQuiet(run.options.quiet);
    runGroups(run);
    run.units.closeAll();
    if (!run.options.batch) {
      console.newline();
      console.line("Press Enter to Close");
      console.waitForEnter();
    }
  } catch (const ConversionError& error) {
    // Under -quiet the error names its file: the file's progress lines stay
    // held.
    if (run.options.quiet) console.dropHeld();
    return reportFailure(error, console, run.units);
  } catch (const std::bad_alloc&) {
    // The outputs of the file under way are dropped; those of the files
    // before it are in place.
    const std::string& file = run.inputName;
    return reportFailure(
        ConversionError(file.empty() ? "ERROR - Could not allocate enough memory (RAM)."
                                     : "ERROR - Memory ran out while converting " + file +
                                           ": the files before it are converted."),
        console, run.units);
  }
  console.flush();
  // Finished, but something asked for was not done in full: a script must
  // be able to tell that from a good run.
  return console.warnings() > 0 ? 2 : 0;
}

int reportFailure(const ConversionError& error, Console& console, UnitTable& units) {
  console.showAll();
  if (!error.notice().empty()) {
    console.line(error.notice());
    console.pause();  // nobody to answer: carry on as if Enter was pressed
  }
  if (error.start() == ConversionError::Start::AfterBlankLine) console.newline();
  console.line(error.what());
  units.closeAll();
  switch (error.close()) {
    case ConversionError::Close::PromptAfterBlankLine:
      console.newline();
      [[fallthrough]];
    case ConversionError::Close::PromptDirectly:
      console.line("Press Enter to Close");
      console.waitForEnter();
      break;
    case ConversionError::Close::WithoutPrompt:
      break;
  }
  console.flush();
  return 1;
}

}  // namespace quorvet
