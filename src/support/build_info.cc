#include "support/build_info.h"

#ifndef QUORVET_SUPPORT_EMAIL
#define QUORVET_SUPPORT_EMAIL "support@example.com"
#endif

namespace quorvet {

const char* supportEmail() { return QUORVET_SUPPORT_EMAIL; }

}  // namespace quorvet
