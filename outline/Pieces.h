#pragma once
#include <cstddef>
#include <vector>

#include "platform/PixelMask.h"
#include "platform/Types.h"

// One 4-connected piece of a face: its outline and its holes, as indices into the loops.
struct TPiece {
    std::size_t Outline = 0;
    std::vector<std::size_t> Holes;
    std::size_t Pixels = 0;
};

// The pieces the loops (BoundaryLoops of face) go round, largest first; pieces of the same
// size keep the order of their outlines among the loops.
std::vector<TPiece> Pieces(const TPixelMask& face, const std::vector<std::vector<TPoint>>& loops);
