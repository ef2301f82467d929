// Line classes and limit messages shared by the text readers.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

struct Run;

/// True when the line holds nothing but blanks and tabs.
bool blankLine(std::string_view line);

/// numberline() of the line once its tabs are deleted: the first character
/// that is neither a blank nor a tab is a digit, "-" or ".", or there is none.
bool numberLineWithoutTabs(std::string_view line);

/// Refusals of input beyond the store's limits. Each names the input file
/// and the line, and ends the run.
[[noreturn]] void tooManySeries(Run& run, int line);
[[noreturn]] void tooManyValues(Run& run, int line, std::string_view series);

}  // namespace quorvet
