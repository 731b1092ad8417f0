#include "outline/Trace.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "outline/BoundaryLoops.h"
#include "outline/Pieces.h"
#include "outline/Simplify.h"
#include "outline/Slits.h"

namespace {

// How many pixels a chord may cut off the face, and how far a chord search looks past misses,
// tried in turn until a loop fits. The first ones trace the shipped faces; the rest are for
// outlines too intricate otherwise: more face is lost, never background let in.
struct TLevel {
    double CutTolerance;
    int Lookahead;
};
constexpr TLevel Ladder[] = {{0.0, 6},   {0.2, 6},   {0.35, 6},  {0.5, 6},   {0.75, 6},  {1.0, 6},  {1.25, 6},
                             {1.5, 6},   {2.0, 6},   {2.5, 6},   {3.0, 6},   {4.0, 12},  {6.0, 12}, {8.0, 12},
                             {12.0, 12}, {16.0, 24}, {24.0, 24}, {32.0, 24}, {48.0, 48}, {64.0, 48}};
constexpr std::size_t Levels = std::size(Ladder);
constexpr std::size_t ShippedLevels = 11;

using TPolygon = std::vector<TPoint>;

// The loops of a face, each simplified at most once per tolerance.
class TLoops {
public:
    explicit TLoops(const TPixelMask& face) : FLoops(BoundaryLoops(face)) {
        std::stable_sort(FLoops.begin(), FLoops.end(), [](const TPolygon& a, const TPolygon& b) {
            const std::int64_t areaA = std::llabs(TwiceSignedArea(a)), areaB = std::llabs(TwiceSignedArea(b));
            if (areaA != areaB) return areaA > areaB;
            return Least(a) < Least(b);
        });
        FSimplified.resize(FLoops.size() * Levels);
        FSimplifiers.resize(FLoops.size());
    }
    const std::vector<TPolygon>& All() const { return FLoops; }
    // The loop simplified at the first tolerance from `level` on at which it fits MaxPoints.
    std::optional<TPolygon> Fitting(std::size_t loop, std::size_t level, std::size_t levels = Levels) {
        for (std::size_t l = level; l < levels; ++l) {
            std::optional<TPolygon>& p = FSimplified[loop * Levels + l];
            if (!p) {
                std::unique_ptr<TLoopSimplifier>& s = FSimplifiers[loop];
                if (!s) s = std::make_unique<TLoopSimplifier>(FLoops[loop]);
                p = s->Simplify(Ladder[l].CutTolerance, Ladder[l].Lookahead);
            }
            if (p->size() <= std::size_t(MaxPoints)) return p;
        }
        return std::nullopt;
    }

private:
    static std::pair<std::int32_t, std::int32_t> Least(const TPolygon& loop) {
        std::pair<std::int32_t, std::int32_t> least{loop[0].x, loop[0].y};
        for (const TPoint& p : loop) least = std::min(least, std::pair{p.x, p.y});
        return least;
    }
    std::vector<TPolygon> FLoops;
    std::vector<std::optional<TPolygon>> FSimplified;
    std::vector<std::unique_ptr<TLoopSimplifier>> FSimplifiers;
};

bool LetsBackgroundIn(const TPixelMask& fill, const TPixelMask& face) {
    const TRect& b = fill.Bounds();
    for (std::int32_t y = b.Top; y < b.Bottom; ++y)
        for (std::int32_t x = b.Left; x < b.Right; ++x)
            if (fill.Contains(x, y) && !face.Contains(x, y)) return true;
    return false;
}

// Every loop its own polygon, as the shipped faces are traced: when all loops fit the limits.
std::optional<TOutline> LoopByLoop(TLoops& loops, const TPixelMask& face) {
    if (loops.All().size() > std::size_t(MaxPolygons)) return std::nullopt;
    TOutline outline;
    for (std::size_t i = 0; i < loops.All().size(); ++i) {
        std::optional<TPolygon> p = loops.Fitting(i, 0, ShippedLevels);
        if (!p || p->size() < 3) return std::nullopt;
        outline.Polygons.push_back(std::move(*p));
    }
    if (LetsBackgroundIn(OutlineFill(outline, face.Bounds()), face)) return std::nullopt;
    return outline;
}

// One polygon for a piece with its holes slit in, at the least tolerance that fits and lets no
// background in on its own.
std::optional<TPolygon> PiecePolygon(TLoops& loops, const TPiece& piece, const TPixelMask& face) {
    // A polygon has 3 points at least, and a slit adds 2.
    if (3 + 5 * piece.Holes.size() > std::size_t(MaxPoints)) return std::nullopt;
    for (std::size_t level = 0; level < Levels; ++level) {
        std::optional<TPolygon> outline = loops.Fitting(piece.Outline, level);
        if (!outline) return std::nullopt;
        std::vector<TPolygon> holes;
        std::size_t points = outline->size();
        for (std::size_t h : piece.Holes) {
            std::optional<TPolygon> hole = loops.Fitting(h, level);
            if (!hole) return std::nullopt;
            points += hole->size() + 2;
            if (points > std::size_t(MaxPoints)) break;
            holes.push_back(std::move(*hole));
        }
        if (points > std::size_t(MaxPoints)) continue;
        std::optional<TPolygon> joined = JoinHoles(*outline, holes);
        if (!joined || joined->size() > std::size_t(MaxPoints) || joined->size() < 3) continue;
        if (!LetsBackgroundIn(FillPolygon(joined->data(), int(joined->size()), face.Bounds()), face)) return joined;
    }
    return std::nullopt;
}

// The Size x Size blocks, from the bounds' top-left corner, that are face all through: the
// face with its finest detail (thin spikes, a jagged edge) cut back, one pixel a block.
TPixelMask Blocks(const TPixelMask& face, std::int32_t size) {
    const TRect& b = face.Bounds();
    TPixelMask blocks({0, 0, b.Width() / size, b.Height() / size});
    for (std::int32_t by = 0; by < blocks.Bounds().Bottom; ++by)
        for (std::int32_t bx = 0; bx < blocks.Bounds().Right; ++bx) {
            bool all = true;
            for (std::int32_t y = 0; y < size && all; ++y)
                for (std::int32_t x = 0; x < size && all; ++x)
                    all = face.Contains(b.Left + bx * size + x, b.Top + by * size + y);
            blocks.Set(bx, by, all);
        }
    return blocks;
}

// The blocks whose eight neighbours are blocks too: a chord that cuts the corner of a block on
// the rim then still stays within the face.
TPixelMask Inner(const TPixelMask& blocks) {
    TPixelMask inner(blocks.Bounds());
    const TRect& b = blocks.Bounds();
    for (std::int32_t y = b.Top; y < b.Bottom; ++y)
        for (std::int32_t x = b.Left; x < b.Right; ++x) {
            bool all = true;
            for (std::int32_t dy = -1; dy <= 1 && all; ++dy)
                for (std::int32_t dx = -1; dx <= 1 && all; ++dx) all = blocks.Contains(x + dx, y + dy);
            inner.Set(x, y, all);
        }
    return inner;
}

constexpr std::int32_t BlockSizes[] = {1, 2, 3, 4, 6, 8, 12, 16};

std::optional<TPolygon> PiecePolygon(const TPixelMask& piece, const TPixelMask& face, bool cutBack);

// A piece too intricate for any tolerance, traced again with its detail cut back by ever larger
// blocks: face pixels go, background never comes in.
std::optional<TPolygon> CutBackPolygon(TLoops& loops, const TPiece& piece, const TPixelMask& face) {
    const TRect& bounds = face.Bounds();
    const TPolygon& rim = loops.All()[piece.Outline];
    TPixelMask own = FillPolygon(rim.data(), int(rim.size()), bounds);
    for (std::int32_t y = bounds.Top; y < bounds.Bottom; ++y)
        for (std::int32_t x = bounds.Left; x < bounds.Right; ++x)
            if (own.Contains(x, y) && !face.Contains(x, y)) own.Set(x, y, false);
    for (const std::int32_t size : BlockSizes) {
        const TPixelMask blocks = Inner(Blocks(own, size));
        if (blocks.Count() == 0) break;
        std::optional<TPolygon> p = PiecePolygon(blocks, blocks, false);
        if (!p) continue;
        for (TPoint& q : *p) q = {own.Bounds().Left + q.x * size, own.Bounds().Top + q.y * size};
        if (!LetsBackgroundIn(FillPolygon(p->data(), int(p->size()), bounds), face)) return p;
    }
    return std::nullopt;
}

// The largest piece of a face as one polygon.
std::optional<TPolygon> PiecePolygon(const TPixelMask& piece, const TPixelMask& face, bool cutBack) {
    TLoops loops(piece);
    const std::vector<TPiece> pieces = Pieces(piece, loops.All());
    if (pieces.empty()) return std::nullopt;
    if (std::optional<TPolygon> p = PiecePolygon(loops, pieces[0], face)) return p;
    return cutBack ? CutBackPolygon(loops, pieces[0], face) : std::nullopt;
}

// The largest pieces, each one polygon, while the limits allow.
TOutline PieceByPiece(TLoops& loops, const TPixelMask& face) {
    TOutline outline;
    for (const TPiece& piece : Pieces(face, loops.All())) {
        if (outline.Polygons.size() == std::size_t(MaxPolygons)) {
            outline.PiecesLeftOut = true;
            break;
        }
        std::optional<TPolygon> p = PiecePolygon(loops, piece, face);
        if (!p) {
            p = CutBackPolygon(loops, piece, face);
            outline.PiecesLeftOut = true;
        }
        if (p) outline.Polygons.push_back(std::move(*p));
    }
    return outline;
}

}  // namespace

TOutline TraceOutline(const TPixelMask& face) {
    TLoops loops(face);
    if (std::optional<TOutline> outline = LoopByLoop(loops, face)) return *outline;
    return PieceByPiece(loops, face);
}

TPixelMask OutlineFill(const TOutline& outline, const TRect& bounds) {
    TPixelMask fill(bounds);
    for (const std::vector<TPoint>& p : outline.Polygons)
        fill = TPixelMask::Xor(fill, FillPolygon(p.data(), int(p.size()), bounds));
    return fill;
}
