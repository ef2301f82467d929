#include "driver/parallel_group.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "driver/file_conversion.h"
#include "support/conversion_error.h"
#include "support/file_names.h"
#include "support/platform.h"
#include "support/text.h"
#include "support/work_aside.h"

namespace quorvet {

void (*beforeWorkerConvertsForTests)(const std::string& matched) = nullptr;

namespace {

// What a file converted ahead of its turn leaves for its turn.
struct FileAhead {
  bool succeeded = false;
  bool outOfMemory = false;  // memory ran out while it was converted
  bool wrote = false;        // found something and wrote its tables
  std::string shown;         // console text shown
  std::string held;          // and held back (-quiet)
  int warnings = 0;
  int questions = 0;
  int csvLimitBefore = 0;
  int csvLimitAfter = 0;
  std::vector<std::string> mainOutputs;
  std::vector<std::string> localOutputs;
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

// The Run on which one worker converts its files, one after another. Kept
// from file to file, as the run's own is, so that the store's columns and
// the tables of open files are made once per worker.
class WorkerRun {
 public:
  explicit WorkerRun(const GroupSetting& setting)
      : setting_(setting), console_(shown_, nothingTyped_), run_(console_) {
    console_.setQuiet(setting.options.quiet);
    run_.options = setting.options;
    run_.ahead = true;
    run_.group = setting.group;
    run_.units.holdOutputs();
  }

  void convert(const std::string& matched, FileAhead& result) {
    shown_.str("");
    const int warnings = console_.warnings();
    const int questions = console_.questions();
    run_.locations = LocationTable{};
    run_.locations.keepEntries(&result.peaks);
    run_.fileNames.clear();
    run_.groupPeaks = GroupPeaks{};
    run_.filePeaks.clear();
    run_.mainOutputs.clear();
    run_.localOutputs.clear();
    run_.csvColumnLimit = setting_.csvColumnLimit;
    result.csvLimitBefore = setting_.csvColumnLimit;
    try {
      if (beforeWorkerConvertsForTests) beforeWorkerConvertsForTests(matched);
      result.wrote = convertFile(run_, setting_.folder, matched);
      result.csvLimitAfter = run_.csvColumnLimit;
      result.mainOutputs = run_.mainOutputs;
      result.localOutputs = run_.localOutputs;
      result.filePeaks = run_.filePeaks;
      result.outputs = run_.units.takeHeldOutputs();
      result.shown = shown_.str();
      result.held = console_.heldText();
      result.warnings = console_.warnings() - warnings;
      result.questions = console_.questions() - questions;
      result.succeeded = true;
    } catch (const std::bad_alloc&) {
      // Most often because the other workers hold memory too: the file is
      // converted again at its turn, with no worker beside it.
      result.outOfMemory = true;
      dropOutputs(result);
    } catch (...) {
      // Whatever else went wrong happens again at the file's turn, where it
      // is reported as a run of one file after another would.
      dropOutputs(result);
    }
    run_.locations.keepEntries(nullptr);
  }

 private:
  void dropOutputs(FileAhead& result) {
    result.succeeded = false;
    result.outputs.clear();
    run_.units.closeAll();
    run_.units.takeHeldOutputs();  // their hidden files go
  }

  const GroupSetting& setting_;
  std::ostringstream shown_;
  std::istringstream nothingTyped_;
  Console console_;
  Run run_;
};

// The worker threads of one group. A worker takes the next file only while
// it is fewer than `window` files ahead of the file whose turn it is, so that
// finished but uncommitted files never pile up.
class GroupWorkers {
 public:
  GroupWorkers(const GroupSetting& setting, std::span<const std::string> names, int threads)
      : setting_(setting), names_(names), ready_(names.size(), false) {
    for (size_t i = 0; i < names.size(); ++i) results_.push_back(std::make_unique<FileAhead>());
    window_ = static_cast<size_t>(threads) + 1;
    try {
      for (int t = 0; t < threads; ++t) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked for still do the work; none at all leaves
      // it to the turns.
    }
    stopped_ = threads_.empty();
  }
  ~GroupWorkers() { stop(); }
  GroupWorkers(const GroupWorkers&) = delete;
  GroupWorkers& operator=(const GroupWorkers&) = delete;

  /// Waits for file `i` (the file whose turn it is) and hands it over; null
  /// when no worker converts it.
  std::unique_ptr<FileAhead> take(size_t i) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return ready_[i] || (i >= next_ && (memoryRanOut_ || stopped_)); });
    return ready_[i] ? std::move(results_[i]) : nullptr;
  }
  /// True once, when memory has run out on a worker: the workers are then
  /// stopped, their memory given back, and the files they have not begun are
  /// left to the turns.
  bool stopWhenMemoryRanOut() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!memoryRanOut_ || stopped_) return false;
    }
    stop();
    return true;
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
    std::unique_ptr<WorkerRun> worker;
    try {
      worker = std::make_unique<WorkerRun>(setting_);
    } catch (const std::bad_alloc&) {
      ranOutOfMemory();
      return;
    }
    for (;;) {
      size_t i = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return endOfWork() || next_ < turn_ + window_; });
        if (endOfWork()) return;
        i = next_++;
      }
      FileAhead& result = *results_[i];
      worker->convert(names_[i], result);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_[i] = true;
        memoryRanOut_ = memoryRanOut_ || result.outOfMemory;
      }
      changed_.notify_all();
    }
  }
  // With the lock held.
  bool endOfWork() const { return stopping_ || memoryRanOut_ || next_ >= names_.size(); }
  void ranOutOfMemory() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      memoryRanOut_ = true;
    }
    changed_.notify_all();
  }
  // The workers end once their files under way are done, and are joined.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopped_) return;
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }

  const GroupSetting setting_;
  const std::span<const std::string> names_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::unique_ptr<FileAhead>> results_;  // file i's, once ready_[i]
  std::vector<bool> ready_;
  size_t next_ = 0;  // the next file a worker takes
  size_t turn_ = 0;  // the file whose turn it is
  size_t window_ = 1;
  bool stopping_ = false;
  bool stopped_ = false;       // every worker has ended
  bool memoryRanOut_ = false;  // on some worker: no file is begun after it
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
  return true;
}

// Enters a file converted ahead in the run as convertFile would have.
void commit(Run& run, const std::string& path, const std::string& matched, FileAhead& file) {
  const Options& opt = run.options;
  showFileProgress(run);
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
  if (!file.wrote) {
    if (opt.ensemble || opt.report) run.groupPeaks.files.pop_back();
    run.console.flush();
    return;
  }
  ++run.filesConverted;
  for (size_t e = 0; e < file.mainOutputs.size(); ++e) {
    noteTableWritten(run, path, file.mainOutputs[e]);
    if (e < file.localOutputs.size()) noteTableWritten(run, path, file.localOutputs[e]);
  }
  run.csvColumnLimit = file.csvLimitAfter;
  run.console.flush();  // as at the end of convertFile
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

bool convertGroupAhead(Run& run, const std::string& folder, std::span<const std::string> names) {
  const GroupSetting setting{run.options, run.group, run.csvColumnLimit, folder};
  const int threads = std::min<int>(workerCount(run.options), static_cast<int>(names.size()));
  // The workers keep the cores busy: no file starts threads of its own.
  const WorkAsideSetting noAside(threads <= 1 && workAsideAllowed());
  // Workers that each held a heap of their own could run out of address
  // space where one worker does not.
  if (threads > 1) platform::shareOneHeap();
  GroupWorkers workers(setting, names, threads);
  bool wrote = false;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string path = folder + names[i];
    std::unique_ptr<FileAhead> file = workers.take(i);
    if (file && sameAsAtItsTurn(run, path, *file)) {
      commit(run, path, names[i], *file);
      wrote = file->wrote || wrote;
    } else {
      file.reset();  // its hidden outputs go
      // What one worker converts, several do: the files that ran out of
      // memory, or were not begun, are converted one after another.
      if (workers.stopWhenMemoryRanOut()) {
        run.console.newline();
        run.console.warn("WARNING - Memory ran out with " + std::to_string(threads) +
                         " workers: the rest of the group is converted with one.");
      }
      wrote = convertFile(run, folder, names[i]) || wrote;
    }
    workers.committed(i);
  }
  return wrote;
}

}  // namespace quorvet
