// The directory search over a file argument with wildcards.
#pragma once

#include <string>
#include <vector>

namespace quorvet {

enum class SearchStatus { Found, NoMatch, OutOfMemory, Failed };

struct SearchResult {
  SearchStatus status = SearchStatus::NoMatch;
  std::string folder;              // the folder part of the pattern, with its separator or "C:"
  std::vector<std::string> names;  // bare names, in the order of conversion
};

/// Finds the files matching `pattern`: "*" matches any run of characters and
/// "?" any one character, in the name part only, by the rules of the system
/// (on Windows "\" and a drive letter end the folder part, and case is
/// ignored). A name that begins with "." is matched only by a pattern that
/// begins with "." too, as in a shell. A name without wildcards matches
/// itself when it exists.
SearchResult searchFiles(const std::string& pattern);

}  // namespace quorvet
