// What the build says about itself.
#pragma once

namespace quorvet {

/// The build label written in the banner and the .ts1 header.
inline constexpr const char* kBuildLabel = "Build 2019-02-AA";

/// The program's version, kept in one place: the project's VERSION in
/// CMakeLists.txt.
const char* programVersion();

/// The commit the program was built from (git describe); empty when the
/// build did not know it.
const char* buildCommit();

/// The support address that some messages end with (a build setting).
const char* supportEmail();

}  // namespace quorvet
