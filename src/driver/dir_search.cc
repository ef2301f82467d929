#include "driver/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace quorvet {

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

SearchResult searchFiles(const std::string& pattern) {
  SearchResult result;
  const size_t slash = pattern.rfind('/');
  result.folder = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) return result;

  if (namePattern.find_first_of("*?") == std::string::npos) {
    struct stat st;
    if (stat(pattern.c_str(), &st) == 0) {
      result.status = SearchStatus::Found;
      result.names.push_back(namePattern);
    } else if (errno == ENOMEM) {
      result.status = SearchStatus::OutOfMemory;
    }
    return result;
  }

  DIR* dir = opendir(result.folder.empty() ? "." : result.folder.c_str());
  if (!dir) {
    if (errno == ENOMEM)
      result.status = SearchStatus::OutOfMemory;
    else if (errno == ENOENT || errno == ENOTDIR)
      result.status = SearchStatus::NoMatch;
    else
      result.status = SearchStatus::Failed;
    return result;
  }
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (wildcardMatch(namePattern, name)) result.names.emplace_back(name);
  }
  closedir(dir);
  std::sort(result.names.begin(), result.names.end());
  result.status = result.names.empty() ? SearchStatus::NoMatch : SearchStatus::Found;
  return result;
}

}  // namespace quorvet
