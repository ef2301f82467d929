// The help text: fixed paragraphs and examples around the lines of the
// switches, which are made from the tables of input kinds and switches, so
// that no switch can be left out of it.
#pragma once

#include <string>

namespace quorvet {

/// The help text, every line ending in "\n"; its last line is empty.
std::string helpText();

}  // namespace quorvet
