// Taking file names apart. Both "/" and "\" separate folders.
#pragma once

#include <string>
#include <string_view>

namespace quorvet {

/// Extension in lower case with its dot ("C:\runs\M.OUT" -> ".out"), or "".
std::string fileext(std::string_view path);

/// Name without folder and extension ("a/b\c.txt" -> "c").
std::string filename(std::string_view path);

/// Path without its extension, folder kept ("x.y.z" -> "x.y").
std::string filenamepath(std::string_view path);

/// Trims blanks and collapses doubled separators ("C:\\d//x" -> "C:\d/x"),
/// except that a leading "\\" (a network share) is kept.
std::string cleanpath(std::string_view path);

}  // namespace quorvet
