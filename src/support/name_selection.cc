/*
 * Reads the selection text into an ordered list of distinct patterns, then files exact ones under
 * a hash and wildcard ones in a list tried in turn. matches consults both, so one name can mark
 * several patterns, and sets an atomic flag per pattern that unmatched reads back.
 */
#include "support/name_selection.h"

#include <algorithm>

#include "support/line_reader.h"
#include "support/platform.h"

namespace quorvet {

namespace {

// Blanks and tabs around a line or a name, as a list typed or pasted from a
// spreadsheet has them.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // A non-blank text always has a last non-blank, so no npos here: "  ab\t" gives first 2, last 3,
  // "ab".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

NameSelection::NameSelection(std::string_view text) {
  LineReader lines(text);
  for (std::string_view line; lines.next(line);) {
    const std::string_view pattern = trimmed(line);
    if (pattern.empty() || pattern.front() == '#') continue;
    // A repeated line is kept once, so unmatched names it once.
    if (std::find(patterns_.begin(), patterns_.end(), pattern) != patterns_.end()) continue;
    patterns_.emplace_back(pattern);
  }
  // The map's keys view the strings in patterns_, so it is filled only after the vector stops
  // growing.
  matched_ = std::make_unique<std::atomic<bool>[]>(patterns_.size());
  for (size_t k = 0; k < patterns_.size(); ++k) {
    if (patterns_[k].find_first_of("*?") != std::string::npos)
      wildcards_.push_back(k);
    else
      exact_.emplace(patterns_[k], k);
  }
}

bool NameSelection::matches(std::string_view name) const {
  name = trimmed(name);
  bool found = false;
  if (const auto it = exact_.find(name); it != exact_.end()) {
    noteMatched(it->second);
    found = true;
  }
  for (const size_t k : wildcards_) {
    if (!platform::wildcardMatch(patterns_[k], name, platform::Os::Posix)) continue;
    noteMatched(k);
    found = true;
  }
  return found;
}

std::vector<std::string> NameSelection::unmatched() const {
  std::vector<std::string> left;
  for (size_t k = 0; k < patterns_.size(); ++k) {
    if (!matched_[k].load(std::memory_order_relaxed)) left.push_back(patterns_[k]);
  }
  return left;
}

}  // namespace quorvet
