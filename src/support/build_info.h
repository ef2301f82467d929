// What the build says about itself.
#pragma once

namespace quorvet {

/// The build label written in the banner and the .ts1 header.
inline constexpr const char* kBuildLabel = "Build 2019-02-AA";

/// The support address that some messages end with (a build setting).
const char* supportEmail();

}  // namespace quorvet
