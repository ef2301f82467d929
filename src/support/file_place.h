// Where a file is, by name: the folder it is in and its name there, compared
// as the platform compares names (letters of either case are one on
// Windows). A run knows the files it wrote and read by their place, never
// by their identity alone: replacing an output frees its identity, which
// the file system may give to the very next file made.
#pragma once

#include <string>
#include <string_view>

#include "support/platform.h"

namespace quorvet {

struct FilePlace {
  platform::FileIdentity folder;  // not known when the folder is missing
  std::string name;
};

/// The place of `path`: the identity of its folder (a run makes and
/// removes files, never folders) and its last name.
FilePlace placeOf(const std::string& path);

/// True when both are known and name one file.
bool samePlace(const FilePlace& a, const FilePlace& b);

/// The folder part of `path` as a name to open ("." for the current one).
std::string folderOf(const std::string& path);

/// Two names of one folder that lead to the same file: on Windows letters of
/// either case do (ASCII letters, as wildcards match them).
bool sameFileName(std::string_view a, std::string_view b, platform::Os os = platform::kHostOs);

}  // namespace quorvet
