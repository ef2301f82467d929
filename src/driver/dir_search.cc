#include "driver/dir_search.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "support/platform.h"

namespace quorvet {

namespace {

// As in a shell: a name that begins with "." is hidden (this program's
// temporaries are named so) and only a pattern that begins with "." too
// matches it.
bool hiddenFrom(std::string_view namePattern, std::string_view name) {
  return name.starts_with('.') && !namePattern.starts_with('.');
}

}  // namespace

SearchResult searchFiles(const std::string& pattern) {
  SearchResult result;
  platform::FolderAndName parts = platform::splitFolder(pattern);
  result.folder = std::move(parts.folder);
  const std::string& namePattern = parts.name;
  if (namePattern.empty()) return result;

  if (namePattern.find_first_of("*?") == std::string::npos) {
    const platform::PathInfo info = platform::pathInfo(pattern);
    if (info.kind != platform::PathKind::Missing) {
      result.status = SearchStatus::Found;
      result.names.push_back(namePattern);
    } else if (info.error == ENOMEM) {
      result.status = SearchStatus::OutOfMemory;
    }
    return result;
  }

  platform::FolderListing listing = platform::listFolder(result.folder);
  // A failure part-way through still leaves the names read before it.
  if (listing.error != 0 && listing.names.empty()) {
    if (listing.error == ENOMEM)
      result.status = SearchStatus::OutOfMemory;
    else if (listing.error == ENOENT || listing.error == ENOTDIR)
      result.status = SearchStatus::NoMatch;
    else
      result.status = SearchStatus::Failed;
    return result;
  }
  for (std::string& name : listing.names)
    if (!hiddenFrom(namePattern, name) && platform::wildcardMatch(namePattern, name))
      result.names.push_back(std::move(name));
  std::sort(result.names.begin(), result.names.end(),
            [](const std::string& a, const std::string& b) { return platform::nameLess(a, b); });
  result.status = result.names.empty() ? SearchStatus::NoMatch : SearchStatus::Found;
  return result;
}

}  // namespace quorvet
