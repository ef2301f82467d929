/*
 * Compares file places by folder identity plus name: names match exactly on POSIX, and otherwise
 * with ASCII letters folded to lower case.
 */
#include "support/file_place.h"

namespace quorvet {

std::string folderOf(const std::string& path) {
  std::string folder = platform::splitFolder(path).folder;
  // A bare name has an empty folder part, which means the current folder.
  if (folder.empty()) return ".";
  // "/" and "C:\" stay whole; "C:" is the current folder of drive C.
  if (folder.size() > 1 && platform::isSeparator(folder.back()) &&
      !(folder.size() == 3 && folder[1] == ':'))
    folder.pop_back();
  return folder;
}

FilePlace placeOf(const std::string& path) {
  return {platform::identityOf(folderOf(path)), platform::splitFolder(path).name};
}

bool samePlace(const FilePlace& a, const FilePlace& b) {
  return a.folder == b.folder && sameFileName(a.name, b.name);
}

bool sameFileName(std::string_view a, std::string_view b, platform::Os os) {
  // Names of unequal length can never match once folded, so they fall through to a direct
  // comparison that fails.
  if (os == platform::Os::Posix || a.size() != b.size()) return a == b;
  const auto folded = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (folded(a[i]) != folded(b[i])) return false;
  return true;
}

}  // namespace quorvet
