// A large output made in blocks by two threads at once and written in order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "support/output_file.h"

namespace quorvet {

/// The size a block's text should be about: several are held at once, so
/// they are kept to half the output's own block.
constexpr size_t kBlockOfRows = OutputFile::kBlock / 2;

/// Appends the text of block `block` to `text`.
using MakeBlock = std::function<void(size_t block, std::string& text)>;

/// Writes blocks 0 .. `blocks` - 1 to `out` in order. Where there are many
/// and a spare thread, both threads make blocks (whichever is free takes the
/// next) and this one writes each made block to the file as a whole, in its
/// own buffer, never copied. Otherwise every block is made here, into the
/// output's buffer, and the writer thread writes it while the next is made.
/// The file gets the same bytes either way. Throws what `make` or the output
/// throws.
void writeBlocksInOrder(OutputFile& out, size_t blocks, const MakeBlock& make);

}  // namespace quorvet
