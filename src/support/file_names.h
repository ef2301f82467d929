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

/// Trims blanks and collapses doubled separators ("C:\\d//x" -> "C:\d/x"),
/// except that a leading "\\" (a network share) is kept.
std::string cleanPath(std::string_view path);

}  // namespace quorvet
