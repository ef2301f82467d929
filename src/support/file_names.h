// Taking file names apart. Both "/" and "\" separate folders.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

/// Extension in lower case with its dot ("C:\runs\M.OUT" -> ".out"), or "".
std::string fileExtension(std::string_view path);

/// Name without folder and extension ("a/b\c.txt" -> "c").
std::string baseName(std::string_view path);

/// Path without its extension, folder kept ("x.y.z" -> "x.y").
std::string withoutExtension(std::string_view path);

/// `text` less every "*" and "?": a wildcard in a file name is a hazard in
/// every shell and cannot be created on Windows.
std::string withoutWildcards(std::string_view text);

/// The name of a summary of the files a pattern with "*" matched, written in
/// the current folder: the pattern's name before its first "*", `label`,
/// and the rest, each without wildcards ("runs/Q100_?0min_TP*.q",
/// "_peak_Q_" -> "Q100_0min_TP_peak_Q_.q.csv").
std::string patternSummaryName(std::string_view pattern, std::string_view label);

/// Collapses doubled separators ("C:\\d//x" -> "C:\d/x"), except that a leading "\\" (a
/// network share) is kept. Blanks are part of a name, at either end.
std::string cleanPath(std::string_view path);

}  // namespace quorvet
