#include "temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "support/platform.h"

namespace fs = std::filesystem;

namespace quorvet::testing {

fs::path utf8Path(std::string_view name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

namespace {
std::string utf8Of(const fs::path& path) {
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}
}  // namespace

TempFolder::TempFolder() {
  // create_directory makes the folder only when nothing is there, so a name
  // taken by another process is simply tried again with the next number.
  std::random_device entropy;
  std::mt19937_64 next(
      entropy() ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const fs::path base = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("quorvet-test-" + std::to_string(next() % 1000000000));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = utf8Of(candidate);
      return;
    }
  }
  std::abort();  // no temporary folder can be made: nothing else can work either
}

TempFolder::~TempFolder() {
  std::error_code ec;
  const fs::path folder = utf8Path(path_);
  // Tests take rights away to make writes fail; give them back to remove.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(folder, ec);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
  const std::string full = path_ + "/" + name;
  std::error_code ec;
  fs::create_directories(utf8Path(platform::splitFolder(full).folder), ec);
  platform::File file = platform::createForWriting(full);
  if (!file.writeAll(bytes) || !file.close())
    throw std::runtime_error("cannot write " + full + ": error " + std::to_string(file.error()));
}

std::string TempFolder::read(const std::string& name) const {
  platform::File file = platform::openForReading(path_ + "/" + name);
  std::string bytes(static_cast<size_t>(file.size()), '\0');
  bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
  return bytes;
}

}  // namespace quorvet::testing
