#include "outline/BoundaryLoops.h"

#include <cstddef>

namespace {

// Steps in the order loops are started from a vertex: left, up, down, right.
constexpr TPoint Step[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
// The step a quarter turn to the right of each.
constexpr int TurnRight[4] = {1, 3, 0, 2};
constexpr int Left = 0, Up = 1, Down = 2, Right = 3;

// Vertices indexed by x, then y, so that increasing indices visit them in sorted order.
class TVertexGrid {
public:
    explicit TVertexGrid(const TRect& b) : FLeft(b.Left), FTop(b.Top), FRows(std::size_t(b.Height()) + 1) {
        FOut.assign((std::size_t(b.Width()) + 1) * FRows, 0);
    }
    std::size_t Index(std::int32_t x, std::int32_t y) const {
        return std::size_t(x - FLeft) * FRows + std::size_t(y - FTop);
    }
    TPoint Vertex(std::size_t i) const { return {FLeft + std::int32_t(i / FRows), FTop + std::int32_t(i % FRows)}; }
    std::size_t Next(std::size_t i, int d) const {
        return i + std::size_t(std::ptrdiff_t(Step[d].x) * std::ptrdiff_t(FRows) + Step[d].y);
    }
    void AddEdge(std::int32_t x, std::int32_t y, int d) { FOut[Index(x, y)] |= std::uint8_t(1 << d); }
    std::uint8_t Out(std::size_t i) const { return FOut[i]; }
    std::size_t Size() const { return FOut.size(); }

private:
    std::int32_t FLeft, FTop;
    std::size_t FRows;
    std::vector<std::uint8_t> FOut;  // one bit per step leaving the vertex along the boundary
};

TVertexGrid Edges(const TPixelMask& face) {
    const TRect& b = face.Bounds();
    TVertexGrid grid(b);
    for (std::int32_t y = b.Top; y < b.Bottom; ++y)
        for (std::int32_t x = b.Left; x < b.Right; ++x) {
            if (!face.Contains(x, y)) continue;
            if (!face.Contains(x, y - 1)) grid.AddEdge(x, y, Right);
            if (!face.Contains(x + 1, y)) grid.AddEdge(x + 1, y, Down);
            if (!face.Contains(x, y + 1)) grid.AddEdge(x + 1, y + 1, Left);
            if (!face.Contains(x - 1, y)) grid.AddEdge(x, y + 1, Up);
        }
    return grid;
}

int LowestBit(std::uint8_t bits) {
    int d = 0;
    while (!(bits >> d & 1)) ++d;
    return d;
}

}  // namespace

std::vector<std::vector<TPoint>> BoundaryLoops(const TPixelMask& face) {
    const TVertexGrid grid = Edges(face);
    std::vector<std::uint8_t> seen(grid.Size(), 0);
    std::vector<std::vector<TPoint>> loops;
    for (std::size_t v0 = 0; v0 < grid.Size(); ++v0)
        for (int d0 = 0; d0 < 4; ++d0) {
            if (!(grid.Out(v0) >> d0 & 1) || (seen[v0] >> d0 & 1)) continue;
            std::vector<TPoint> loop;
            std::size_t v = v0;
            int d = d0;
            while (!(seen[v] >> d & 1)) {
                seen[v] |= std::uint8_t(1 << d);
                loop.push_back(grid.Vertex(v));
                v = grid.Next(v, d);
                // At a diagonal touch keep hugging the face, so that face pixels stay 4-connected.
                const int right = TurnRight[d];
                d = grid.Out(v) >> right & 1 ? right : LowestBit(grid.Out(v));
            }
            loops.push_back(std::move(loop));
        }
    return loops;
}

std::int64_t TwiceSignedArea(const std::vector<TPoint>& loop) {
    std::int64_t s = 0;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const TPoint& a = loop[i];
        const TPoint& b = loop[(i + 1) % loop.size()];
        s += std::int64_t(a.x) * b.y - std::int64_t(b.x) * a.y;
    }
    return s;
}
