// The unit table: every file that the driver and the writers open gets a
// unit number (1001..2000) from here, with the console dialogue that runs
// when a file cannot be opened. A failure to open ends the run
// (ConversionError, reported by the driver).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/console.h"
#include "support/file_place.h"
#include "support/input_file.h"
#include "support/output_file.h"
#include "support/platform.h"

namespace quorvet {

class UnitTable {
 public:
  explicit UnitTable(Console& console, int base = 1000);
  ~UnitTable();

  /// Opens an existing file for reading (kind "I "); returns its unit.
  int openInput(std::string_view name, TextReading reading = TextReading::Whole);
  /// Creates or replaces a file for writing (kind "O "); returns its unit.
  int openOutput(std::string_view name);
  /// Closes the file on `unit` and sets `unit` to 0; unknown units are ignored.
  void close(int& unit);
  /// Closes the output on `unit` and sets `unit` to 0 without putting it in
  /// its place: an earlier file of that name stays as it was.
  void discard(int& unit);
  /// Closes every open unit without messages (when the run ends).
  void closeAll() noexcept;
  /// Records `name` as an input of this run (for files read outside the
  /// table): no output may replace it.
  void protectInput(const std::string& name);
  /// True when `name` is a file that an output of this run was closed as.
  bool writtenThisRun(const std::string& name) const;
  /// True when `name` is a file that this run reads or has read.
  bool readThisRun(const std::string& name) const;

  /// From now on an output closed here is flushed but neither closed nor
  /// put in its place: takeHeldOutputs() hands it over, and publish() on
  /// the table that commits it finishes it.
  void holdOutputs() { holding_ = true; }
  std::vector<std::unique_ptr<OutputFile>> takeHeldOutputs() { return std::move(held_); }
  /// Closes a held output, puts it in its place and counts it as written by
  /// this table's run; throws ConversionError.
  void publish(OutputFile& out);

  InputFile& input(int unit);
  OutputFile& output(int unit);

 private:
  struct Slot {
    int unit = 0;
    bool open = false;
    std::unique_ptr<InputFile> in;
    std::unique_ptr<OutputFile> out;
    platform::FileIdentity identity;
    // An output written beside its target: the target's place, as the
    // target itself may not exist yet.
    FilePlace target;
  };
  enum class Kind { Input, Output };

  int openUnit(std::string_view name, Kind kind, TextReading reading);
  /// Attempt loop with the console dialogue; fills `slot`.
  void openFile(std::string name, Kind kind, TextReading reading, Slot& slot);
  /// Asks for another name; returns the new name or the old one.
  std::string namePrompt(const std::string& name);
  Slot* holder(const std::string& name);
  /// Keeps the block of the input on `slot`, if any, for the next input.
  void closeInput(Slot& slot) noexcept;
  void noteWritten(const std::string& target);
  Slot& slotOf(int unit);

  /// True when `file` is a file that this run reads or has read.
  bool isInput(const platform::FileIdentity& file) const;

  Console& console_;
  SpareInputBlocks spareInputBlocks_;  // first: outlives the inputs read into them
  int firstUnit_;
  std::vector<Slot> slots_;                     // unit firstUnit_ + i in slots_[i]
  std::vector<platform::FileIdentity> inputs_;  // every input of the run
  std::vector<FilePlace> written_;              // every output closed so far
  bool holding_ = false;
  std::vector<std::unique_ptr<OutputFile>> held_;
};

}  // namespace quorvet
