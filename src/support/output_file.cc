#include "support/output_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include "support/conversion_error.h"
#include "support/interruption.h"
#include "support/work_aside.h"

namespace quorvet {

namespace {

[[noreturn]] void writeFailed(const std::string& name, const std::string& reason) {
  throw ConversionError("ERROR - Could not write output file " + name + ": " + reason);
}

// `text` as it goes to the file, appended to `to`: each "\n" becomes the
// system's line end, unless it already follows a CR (a title copied from a
// CR LF input). `afterCr` carries that from one piece of text to the next.
void appendWithLineEnds(std::string_view text, std::string& to, bool& afterCr) {
  for (const char c : text) {
    if (c == '\n' && !afterCr)
      to += platform::kLineEnd;
    else
      to.push_back(c);
    afterCr = c == '\r';
  }
}

// Buffers of closed outputs, kept for the next: a run over many files then
// touches no new memory for them. Outputs may be written by several threads.
std::mutex spareBuffersMutex;
std::vector<std::string> spareBuffers;

// The hidden files of the outputs being written, removed when a signal
// ends the run: an interrupted run leaves nothing behind.
constexpr int kTemporaries = 1024;
std::atomic<const char*> temporaries[kTemporaries];

void removeTemporaries() {
  for (std::atomic<const char*>& t : temporaries)
    if (const char* name = t.exchange(nullptr)) platform::removeFileInCleanUp(name);
}

void removeTemporariesOnSignals() { addInterruptionCleanUp(removeTemporaries); }

int registerTemporary(const char* name) {
  for (int i = 0; i < kTemporaries; ++i) {
    const char* empty = nullptr;
    if (temporaries[i].compare_exchange_strong(empty, name)) return i;
  }
  return -1;
}

// A name recorded for removal on a signal while this lives: set before the
// file is made, so that an interruption never finds it made but unrecorded.
class RecordedTemporary {
 public:
  explicit RecordedTemporary(const std::string& name) : index_(registerTemporary(name.c_str())) {}
  ~RecordedTemporary() {
    if (index_ >= 0) temporaries[index_].store(nullptr);
  }
  RecordedTemporary(const RecordedTemporary&) = delete;
  RecordedTemporary& operator=(const RecordedTemporary&) = delete;

 private:
  int index_;
};

// A hidden name beside `target` for mkstemp, short enough for any folder.
std::string temporaryPattern(const std::string& target) {
  const platform::FolderAndName parts = platform::splitFolder(target);
  return parts.folder + "." + parts.name.substr(0, 200) + ".XXXXXX";
}

}  // namespace

std::string takeSpareBuffer() {
  std::string buffer;
  {
    std::lock_guard<std::mutex> lock(spareBuffersMutex);
    if (!spareBuffers.empty()) {
      buffer = std::move(spareBuffers.back());
      spareBuffers.pop_back();
    }
  }
  buffer.reserve(2 * OutputFile::kBlock);
  return buffer;
}

void keepSpareBuffer(std::string&& buffer) noexcept {
  // A buffer without room for two blocks (an output's given back twice: an
  // empty string still has a few bytes) would only take the place of one
  // that has it, and the next output would take new memory.
  if (buffer.capacity() < 2 * OutputFile::kBlock) return;
  buffer.clear();
  try {
    std::lock_guard<std::mutex> lock(spareBuffersMutex);
    if (spareBuffers.size() < 16) spareBuffers.push_back(std::move(buffer));
  } catch (...) {
  }
}

OutputFile::OutputFile(std::string name, platform::File file)
    : name_(std::move(name)), file_(std::move(file)) {
  target_ = name_;
  buf_ = takeSpareBuffer();
  fileBytes_ = takeSpareBuffer();
}

OutputFile::OutputFile(std::string name, platform::File file, std::string temporary,
                       std::string target)
    : name_(std::move(name)),
      file_(std::move(file)),
      temporary_(std::move(temporary)),
      target_(std::move(target)) {
  removeTemporariesOnSignals();
  registered_ = registerTemporary(temporary_.c_str());
  buf_ = takeSpareBuffer();
  fileBytes_ = takeSpareBuffer();
}

OutputFile::~OutputFile() {
  closeQuietly();
  releaseBuffers();
}

void OutputFile::releaseBuffers() noexcept {
  keepSpareBuffer(std::move(buf_));
  keepSpareBuffer(std::move(fileBytes_));
  buf_ = std::string();
  fileBytes_ = std::string();
}

void OutputFile::discardTemporary() noexcept {
  if (temporary_.empty()) return;
  if (registered_ >= 0) temporaries[registered_].store(nullptr);
  registered_ = -1;
  platform::removeFile(temporary_);
  temporary_.clear();
}

void OutputFile::toFileBytes(std::string& to) {
  if constexpr (platform::kLineEnd == "\n") {
    std::swap(to, buf_);
  } else {
    to.clear();
    appendWithLineEnds(buf_, to, afterCr_);
  }
  buf_.clear();
}

void OutputFile::writeRows(size_t count, size_t rowLength, const MakeRows& make) {
  const size_t perBlock = std::max<size_t>(1, kBlock / 2 / rowLength);
  if (writeRowsInHalves(count, rowLength, perBlock, make)) return;
  for (size_t row = 0; row < count; row += perBlock) {
    make(row, std::min(count, row + perBlock), buf_);
    flushIfFull();
  }
}

bool OutputFile::writeRowsInHalves(size_t count, size_t rowLength, size_t perBlock,
                                   const MakeRows& make) {
  // Each row's "\n" goes to the file as the system's line end.
  const uint64_t fileRowLength = rowLength - 1 + platform::kLineEnd.size();
  const uint64_t bytes = fileRowLength * count;
  if (count < 2 || !WorkAside::worthIt(bytes)) return false;
  flush();  // the text before the table: the table's place is then known
  uint64_t start = 0;
  if (!file_.position(start)) return false;
  const size_t half = count / 2;
  std::string asideText = takeSpareBuffer();
  WorkAside aside;
  if (!aside.start(bytes, [&] {
        writeRowsAt(half, count, start + half * fileRowLength, perBlock, make, asideText);
      }))
    return false;
  writeRowsAt(0, half, start, perBlock, make, buf_);
  if (const std::exception_ptr failure = aside.join()) std::rethrow_exception(failure);
  keepSpareBuffer(std::move(asideText));
  afterCr_ = false;  // the table ends with a line end
  if (!file_.seekTo(start + bytes)) writeFailed(name_, std::strerror(file_.error()));
  return true;
}

void OutputFile::writeRowsAt(size_t from, size_t to, uint64_t at, size_t perBlock,
                             const MakeRows& make, std::string& text) {
  std::string withLineEnds;
  for (size_t row = from; row < to; row += perBlock) {
    text.clear();
    make(row, std::min(to, row + perBlock), text);
    std::string_view bytes = text;
    if constexpr (platform::kLineEnd != "\n") {
      withLineEnds.clear();
      bool afterCr = false;
      appendWithLineEnds(text, withLineEnds, afterCr);
      bytes = withLineEnds;
    }
    if (!file_.writeAllAt(at, bytes)) writeFailed(name_, std::strerror(file_.error()));
    at += bytes.size();
  }
  text.clear();
}

void OutputFile::flush() {
  if (buf_.empty()) return;
  if (!file_.isOpen()) {
    buf_.clear();
    writeFailed(name_,
                reused_ ? "it was closed to be opened again under another name" : "it is closed");
  }
  toFileBytes(fileBytes_);
  const bool written = file_.writeAll(fileBytes_);
  fileBytes_.clear();
  if (!written) writeFailed(name_, std::strerror(file_.error()));
}

void OutputFile::close() {
  if (!file_.isOpen()) return flush();  // text written after the close is an error
  flush();
  if (!file_.close()) {
    const int error = file_.error();
    discardTemporary();
    writeFailed(name_, std::strerror(error));
  }
  if (temporary_.empty()) return;
  if (const int error = platform::replaceFile(temporary_, target_); error != 0) {
    discardTemporary();
    writeFailed(name_, std::strerror(error));
  }
  if (registered_ >= 0) temporaries[registered_].store(nullptr);
  registered_ = -1;
  temporary_.clear();
}

void OutputFile::closeQuietly() noexcept {
  if (!file_.isOpen()) return;
  if (temporary_.empty()) {
    try {
      flush();
    } catch (const ConversionError&) {
    }
  }
  file_.close();
  discardTemporary();
}

void OutputFile::closeForReuse() {
  close();
  reused_ = true;
}

std::unique_ptr<OutputFile> createOutputBeside(const std::string& name, const std::string& target,
                                               int& error) {
  std::string temporary = temporaryPattern(target);
  removeTemporariesOnSignals();
  // The name is filled in where it stands, so the record sees it.
  const RecordedTemporary recorded(temporary);
  platform::File made = platform::createNewBeside(temporary, name);
  if (!made.isOpen()) {
    error = made.error();
    return nullptr;
  }
  // A copy: the record above keeps pointing at `temporary` until the
  // output has recorded its own.
  return std::make_unique<OutputFile>(name, std::move(made), temporary, target);
}

}  // namespace quorvet
