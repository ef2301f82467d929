// Line classes and limit messages shared by the text readers.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

struct Run;
class LineReader;

/// True when the line holds nothing but blanks and tabs.
bool blankLine(std::string_view line);

/// numberline() of the line once its tabs are deleted: the first character
/// that is neither a blank nor a tab is a digit, "-" or ".", or there is none.
bool numberLineWithoutTabs(std::string_view line);

/// The read-failure stop for a line that cannot be parsed, naming the line
/// where the fault is (the reader's own line count can run ahead of it).
[[noreturn]] void badLine(Run& run, const LineReader& in);

/// Refusals of input beyond the store's limits. Each names the input file
/// and the line, and ends the run.
[[noreturn]] void tooManySeries(Run& run, int line);
[[noreturn]] void tooManyValues(Run& run, int line, std::string_view series);

}  // namespace quorvet
