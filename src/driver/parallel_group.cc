#include "driver/parallel_group.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "driver/file_conversion.h"
#include "support/conversion_error.h"
#include "support/file_names.h"
#include "support/text.h"

namespace quorvet {

namespace {

// What a file converted ahead of its turn leaves for its turn.
struct FileAhead {
  bool succeeded = false;
  std::string shown;  // console text as shown, and as held back (-quiet)
  std::string held;
  int warnings = 0;
  int questions = 0;
  int csvLimitBefore = 0;
  int csvLimitAfter = 0;
  std::vector<std::string> mainOutputs;
  std::vector<std::string> localOutputs;
  std::vector<std::string> locations;  // the file's locations, in order
  std::vector<PeakEntry> peaks;
  std::vector<std::pair<std::string, double>> filePeaks;
  std::vector<std::unique_ptr<OutputFile>> outputs;  // closed in this order, not yet in place
};

// What every worker reads and nobody changes while the group is converted.
struct GroupSetting {
  const Options& options;
  int group;
  int csvColumnLimit;
  const std::string& folder;
};

void convertAhead(const GroupSetting& setting, const std::string& matched, FileAhead& result) {
  std::ostringstream shown;
  std::istringstream nothingTyped;
  Console console(shown, nothingTyped);
  console.setQuiet(setting.options.quiet);
  try {
    Run own(console);
    own.options = setting.options;
    own.ahead = true;
    own.group = setting.group;
    own.csvColumnLimit = setting.csvColumnLimit;
    own.units.holdOutputs();
    own.locations.keepEntries(&result.peaks);
    result.csvLimitBefore = setting.csvColumnLimit;
    convertFile(own, setting.folder, matched);
    result.csvLimitAfter = own.csvColumnLimit;
    result.mainOutputs = std::move(own.mainOutputs);
    result.localOutputs = std::move(own.localOutputs);
    for (int k = 1; k <= own.locations.count(); ++k)
      result.locations.push_back(own.locations.name(k));
    result.filePeaks = std::move(own.filePeaks);
    result.outputs = own.units.takeHeldOutputs();
    result.shown = shown.str();
    result.held = console.heldText();
    result.warnings = console.warnings();
    result.questions = console.questions();
    result.succeeded = true;
  } catch (...) {
    // Whatever went wrong (a failure, memory) happens again at the file's
    // turn, where it is reported as a run of one file after another would.
    result.succeeded = false;
    result.outputs.clear();
  }
}

// The worker threads of one group. A worker takes the next file only while
// it is fewer than `window` files ahead of the file whose turn it is, so that
// finished but uncommitted files never pile up.
class GroupWorkers {
 public:
  GroupWorkers(const GroupSetting& setting, std::span<const std::string> names, int threads)
      : setting_(setting), names_(names), results_(names.size()) {
    window_ = static_cast<size_t>(threads) + 1;
    try {
      for (int t = 0; t < threads; ++t) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked for still do the work; none at all leaves
      // it to the turns.
    }
  }
  ~GroupWorkers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  GroupWorkers(const GroupWorkers&) = delete;
  GroupWorkers& operator=(const GroupWorkers&) = delete;

  /// Waits for file `i` (the file whose turn it is) and hands it over; null
  /// when no worker runs.
  std::unique_ptr<FileAhead> take(size_t i) {
    if (threads_.empty()) return nullptr;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return results_[i] != nullptr; });
    return std::move(results_[i]);
  }
  /// File `i` is committed: the workers may run one file further.
  void committed(size_t i) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      turn_ = i + 1;
    }
    changed_.notify_all();
  }

 private:
  void work() {
    for (;;) {
      size_t i = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(
            lock, [&] { return stopping_ || next_ >= names_.size() || next_ < turn_ + window_; });
        if (stopping_ || next_ >= names_.size()) return;
        i = next_++;
      }
      auto result = std::make_unique<FileAhead>();
      convertAhead(setting_, names_[i], *result);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        results_[i] = std::move(result);
      }
      changed_.notify_all();
    }
  }

  const GroupSetting setting_;
  const std::span<const std::string> names_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<FileAhead>> results_;
  size_t next_ = 0;  // the next file a worker takes
  size_t turn_ = 0;  // the file whose turn it is
  size_t window_ = 1;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// True when committing the file gives what converting it now would give.
bool sameAsAtItsTurn(Run& run, const std::string& path, const FileAhead& file) {
  if (!file.succeeded || file.questions > 0) return false;
  if (run.fileNames.size() >= static_cast<size_t>(kMaxFiles)) return false;
  if (file.csvLimitBefore != run.csvColumnLimit) return false;
  // An earlier file of the run wrote this input: read what is there now.
  if (run.units.writtenThisRun(path)) return false;
  for (const auto* outputs : {&file.mainOutputs, &file.localOutputs})
    for (const std::string& name : *outputs)
      if (run.units.readThisRun(name)) return false;  // the dialogue refuses it
  try {
    refuseTableOfAnotherInput(run, path, file.mainOutputs);
    refuseTableOfAnotherInput(run, path, file.localOutputs);
  } catch (const ConversionError&) {
    return false;
  }
  size_t added = 0;
  for (const std::string& name : file.locations)
    if (run.locations.find(name) == 0) ++added;
  return static_cast<size_t>(run.locations.count()) + added <= static_cast<size_t>(kMaxLocations);
}

// Enters a file converted ahead in the run as convertFile would have.
void commit(Run& run, const std::string& path, const std::string& matched, FileAhead& file) {
  const Options& opt = run.options;
  run.fileNames.push_back(std::string(cut(baseName(matched), 40)));
  if (opt.ensemble || opt.report) run.groupPeaks.files.push_back(run.fileNames.back());
  run.inputName = matched;
  run.console.dropHeld();
  run.console.replay(file.shown, file.held, file.warnings);
  run.units.protectInput(path);
  const PeakColumn column{false, run.group, static_cast<int>(run.fileNames.size())};
  for (const PeakEntry& entry : file.peaks) recordPeakEntry(run.locations, entry, column);
  if (opt.ensemble) {
    const int index = static_cast<int>(run.groupPeaks.files.size()) - 1;
    for (const auto& [name, peak] : file.filePeaks)
      if (const int k = run.locations.find(name); k != 0)
        run.groupPeaks.record(static_cast<size_t>(k - 1), index, peak);
  }
  for (const std::unique_ptr<OutputFile>& out : file.outputs) run.units.publish(*out);
  for (size_t e = 0; e < file.mainOutputs.size(); ++e) {
    noteTableWritten(run, path, file.mainOutputs[e]);
    if (e < file.localOutputs.size()) noteTableWritten(run, path, file.localOutputs[e]);
  }
  run.csvColumnLimit = file.csvLimitAfter;
}

}  // namespace

int workerCount(const Options& options) {
  if (options.workers > 0) return options.workers;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool canConvertAhead(const Run& run, size_t remaining) {
  const Options& opt = run.options;
  if (remaining < 2 || workerCount(opt) < 2) return false;
  // The dialogue of files of several events, and the report's charts, are
  // kept to one file after another.
  if (opt.multiEvent || opt.report) return false;
  // The first .csv table of the run sets the width of the others.
  return !(opt.output == OutputForm::Csv && run.csvColumnLimit < 1);
}

void convertGroupAhead(Run& run, const std::string& folder, std::span<const std::string> names) {
  const GroupSetting setting{run.options, run.group, run.csvColumnLimit, folder};
  const int threads = std::min<int>(workerCount(run.options), static_cast<int>(names.size()));
  GroupWorkers workers(setting, names, threads);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = folder + names[i];
    std::unique_ptr<FileAhead> file = workers.take(i);
    if (file && sameAsAtItsTurn(run, path, *file)) {
      commit(run, path, names[i], *file);
    } else {
      file.reset();  // its hidden outputs go
      convertFile(run, folder, names[i]);
    }
    workers.committed(i);
  }
}

}  // namespace quorvet
