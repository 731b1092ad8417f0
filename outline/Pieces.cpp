/*
 * Groups boundary loops by the connected piece of face they go round, and orders the pieces by
 * size. The face is first labelled by flood fill, which also counts pixels. Each loop then finds
 * its piece through the label of one face pixel beside its first edge, and the sign of its area
 * tells outline from hole. The loops must come from the same face, because a pixel off the face
 * has no label to index with.
 */
#include "outline/Pieces.h"

#include <algorithm>
#include <cstdint>

#include "outline/BoundaryLoops.h"

namespace {

constexpr std::int32_t NoPiece = -1;

// Numbers the 4-connected pieces of the face, counting their pixels.
class TLabels {
public:
    // Labels are handed out in scan order, and each is also the piece's index in FSizes.
    explicit TLabels(const TPixelMask& face) : FBounds(face.Bounds()) {
        FLabel.assign(std::size_t(FBounds.Width()) * std::size_t(FBounds.Height()), NoPiece);
        for (std::int32_t y = FBounds.Top; y < FBounds.Bottom; ++y)
            for (std::int32_t x = FBounds.Left; x < FBounds.Right; ++x)
                if (face.Contains(x, y) && At(x, y) == NoPiece) Flood(face, x, y);
    }
    std::int32_t At(std::int32_t x, std::int32_t y) const { return FLabel[Index(x, y)]; }
    const std::vector<std::size_t>& Sizes() const { return FSizes; }

private:
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return std::size_t(y - FBounds.Top) * std::size_t(FBounds.Width()) + std::size_t(x - FBounds.Left);
    }
    void Flood(const TPixelMask& face, std::int32_t x0, std::int32_t y0) {
        const std::int32_t label = std::int32_t(FSizes.size());
        FSizes.push_back(0);
        std::vector<TPoint> stack = {{x0, y0}};
        // Pixels are labelled when pushed, not when popped, so none is stacked twice and the count
        // is exact.
        FLabel[Index(x0, y0)] = label;
        while (!stack.empty()) {
            const TPoint p = stack.back();
            stack.pop_back();
            ++FSizes.back();
            // Contains is asked before At because At does not check its range, and neighbours may
            // lie past the bounds.
            for (const TPoint q :
                 {TPoint{p.x - 1, p.y}, TPoint{p.x + 1, p.y}, TPoint{p.x, p.y - 1}, TPoint{p.x, p.y + 1}})
                if (face.Contains(q.x, q.y) && At(q.x, q.y) == NoPiece) {
                    FLabel[Index(q.x, q.y)] = label;
                    stack.push_back(q);
                }
        }
    }
    TRect FBounds;
    std::vector<std::int32_t> FLabel;
    std::vector<std::size_t> FSizes;
};

// The face pixel on the right of the loop's first edge.
TPoint FacePixel(const std::vector<TPoint>& loop) {
    // Vertices are pixel corners, and pixel (x, y) has its top-left corner at (x, y). An edge
    // going right from (3, 2) has pixel (3, 2) on its right, below it; one going down from there
    // has (2, 2).
    const TPoint a = loop[0], b = loop[1 % loop.size()];
    if (b.x > a.x) return a;
    if (b.y > a.y) return {a.x - 1, a.y};
    if (b.x < a.x) return {a.x - 1, a.y - 1};
    return {a.x, a.y - 1};
}

}  // namespace

std::vector<TPiece> Pieces(const TPixelMask& face, const std::vector<std::vector<TPoint>>& loops) {
    const TLabels labels(face);
    std::vector<TPiece> pieces(labels.Sizes().size());
    std::vector<bool> hasOutline(pieces.size(), false);
    std::vector<std::size_t> firstLoop(pieces.size(), loops.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const TPoint p = FacePixel(loops[i]);
        const std::size_t label = std::size_t(labels.At(p.x, p.y));
        TPiece& piece = pieces[label];
        piece.Pixels = labels.Sizes()[label];
        // The first positive loop of a piece becomes its outline; every other loop with that label
        // goes to Holes.
        if (TwiceSignedArea(loops[i]) > 0 && !hasOutline[label]) {
            piece.Outline = i;
            hasOutline[label] = true;
            firstLoop[label] = i;
        } else {
            piece.Holes.push_back(i);
        }
    }
    // Sorting indices keeps pieces, hasOutline and firstLoop in step. Sizes 5, 9, 5 with outlines
    // 0, 1, 2 give the order 1, 0, 2.
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pieces[a].Pixels != pieces[b].Pixels ? pieces[a].Pixels > pieces[b].Pixels : firstLoop[a] < firstLoop[b];
    });
    std::vector<TPiece> sorted;
    // A piece for which no outline was found is left out. Moving has to wait until the sort is
    // over, as the comparison reads the pieces.
    for (std::size_t i : order)
        if (hasOutline[i]) sorted.push_back(std::move(pieces[i]));
    return sorted;
}
