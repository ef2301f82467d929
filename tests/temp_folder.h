// A temporary folder for tests that use the real disk, on POSIX and Windows
// alike (no mkdtemp there). Names inside are UTF-8 on both.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvet::testing {

/// The path of a UTF-8 name. std::filesystem would read a plain narrow
/// string in the ANSI code page on Windows.
std::filesystem::path utf8Path(std::string_view name);

/// A new, empty folder under the system's temporary folder, removed with
/// everything in it when the object dies.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  /// The folder, without a trailing separator, in the system's form.
  const std::string& path() const { return path_; }
  /// Writes `bytes` to `name` inside the folder, exactly (no line end is
  /// translated); sub-folders in `name` are made. Throws std::runtime_error
  /// when the file cannot be written, which fails the test.
  void write(const std::string& name, const std::string& bytes) const;
  /// The bytes of `name` inside the folder, or "" when it is missing.
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace quorvet::testing
