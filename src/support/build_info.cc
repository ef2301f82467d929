/*
 * Returns the build's version and support address, each falling back to the default below when
 * left undefined.
 */
#include "support/build_info.h"

#ifndef QUORVET_SUPPORT_EMAIL
#define QUORVET_SUPPORT_EMAIL "support@example.com"
#endif

#ifndef QUORVET_VERSION
#define QUORVET_VERSION "0.0.0"
#endif

namespace quorvet {

const char* programVersion() { return QUORVET_VERSION; }

const char* supportEmail() { return QUORVET_SUPPORT_EMAIL; }

}  // namespace quorvet
