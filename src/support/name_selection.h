// The names a run asks for (-select): one pattern a line, "*" matching any
// run of characters and "?" any one; blank lines and lines that begin with
// "#" are left out. A pattern matches a whole name, both trimmed of blanks
// and tabs, with letters compared as written: names in model files keep
// their case.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvet {

class NameSelection {
 public:
  /// The patterns of the lines of `text`, in order.
  explicit NameSelection(std::string_view text);

  /// True when some pattern matches `name`. Every pattern that does is
  /// noted as matched; several threads may ask at once.
  bool matches(std::string_view name) const;

  /// The patterns that no name has matched so far, in order.
  std::vector<std::string> unmatched() const;

 private:
  void noteMatched(size_t pattern) const {
    matched_[pattern].store(true, std::memory_order_relaxed);
  }

  std::vector<std::string> patterns_;
  // Patterns without wildcards are found by hash; the rest are tried in turn.
  std::unordered_map<std::string_view, size_t> exact_;
  std::vector<size_t> wildcards_;
  std::unique_ptr<std::atomic<bool>[]> matched_;
};

}  // namespace quorvet
