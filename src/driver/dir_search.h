// The directory search over a file argument with wildcards.
#pragma once

#include <string>
#include <vector>

namespace quorvet {

enum class SearchStatus { Found, NoMatch, OutOfMemory, Failed };

struct SearchResult {
  SearchStatus status = SearchStatus::NoMatch;
  std::string folder;              // the folder part of the pattern, with its "/"
  std::vector<std::string> names;  // bare names, in sorted order
};

/// Finds the files matching `pattern`: "*" matches any run of characters and
/// "?" any one character, in the name part only; letters are compared as
/// they are. A name without wildcards matches itself when it exists.
SearchResult searchFiles(const std::string& pattern);

/// True when `name` matches the wildcard `pattern` ("*" and "?").
bool wildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace quorvet
