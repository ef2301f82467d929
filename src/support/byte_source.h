// Bytes of a binary input, read by position: a file on disk or a buffer in
// memory behind one interface, so that binary readers, their tests and the
// fuzz targets share one code path.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/platform.h"

namespace quorvet {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Length in bytes; 0 for a source that could not be opened.
  virtual uint64_t size() const = 0;
  /// Copies up to `count` bytes from `offset` to `to` and returns how many
  /// were copied: fewer only at the end of the source or after a read error.
  /// Several threads may read at once.
  virtual size_t readAt(uint64_t offset, void* to, size_t count) = 0;
  /// True once a read has failed for a reason other than the end.
  virtual bool failed() const { return false; }
};

/// Bytes held in memory; the caller keeps them alive.
class MemoryBytes final : public ByteSource {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  size_t readAt(uint64_t offset, void* to, size_t count) override;

 private:
  std::string_view bytes_;
};

/// A regular file, opened once for reading. A path that is not a regular
/// file (a folder, a pipe, a device) is not opened, so nothing can stall.
class FileBytes final : public ByteSource {
 public:
  explicit FileBytes(const std::string& path);
  /// A file opened already.
  explicit FileBytes(platform::File file);
  ~FileBytes() override;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  bool isOpen() const { return file_.isOpen(); }
  uint64_t size() const override { return size_; }
  size_t readAt(uint64_t offset, void* to, size_t count) override;
  bool failed() const override { return failed_; }
  /// The errno of the read that failed.
  int error() const { return file_.error(); }

 private:
  platform::File file_;
  uint64_t size_ = 0;
  std::atomic<bool> failed_ = false;
};

}  // namespace quorvet
