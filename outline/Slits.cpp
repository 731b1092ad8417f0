/*
 * Splices each hole into the outline along the shortest slit that passes the exactness test,
 * giving one closed polygon. Holes are taken in the order given and the polygon grows with each,
 * so a later hole may attach to an earlier one's vertex.
 */
#include "outline/Slits.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <numeric>

namespace {

// A slit's two edges cancel only where the region's rasteriser finds the same crossing for both:
// when the slope's x step per row is a binary fraction, every crossing on it is computed exactly.
bool ExactSlit(TPoint a, TPoint b) {
    const std::int64_t dx = std::llabs(std::int64_t(b.x) - a.x), dy = std::llabs(std::int64_t(b.y) - a.y);
    if (dy == 0) return true;
    const std::int64_t rows = dy / std::gcd(dx, dy);
    // True for a power of two: dx 3, dy 12 reduces to 4 rows and passes; dx 1, dy 3 fails.
    return (rows & (rows - 1)) == 0;
}

struct TSlit {
    std::size_t From = 0, To = 0;
    std::int64_t Length = std::numeric_limits<std::int64_t>::max();
};

TSlit ShortestSlit(const std::vector<TPoint>& polygon, const std::vector<TPoint>& hole) {
    TSlit best;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        for (std::size_t j = 0; j < hole.size(); ++j) {
            const std::int64_t dx = std::int64_t(hole[j].x) - polygon[i].x, dy = std::int64_t(hole[j].y) - polygon[i].y;
            const std::int64_t length = dx * dx + dy * dy;
            if (length < best.Length && ExactSlit(polygon[i], hole[j])) best = {i, j, length};
        }
    return best;
}

}  // namespace

std::optional<std::vector<TPoint>> JoinHoles(const std::vector<TPoint>& outline,
                                             const std::vector<std::vector<TPoint>>& holes) {
    std::vector<TPoint> polygon = outline;
    for (const std::vector<TPoint>& hole : holes) {
        const TSlit slit = ShortestSlit(polygon, hole);
        // The untouched maximum means no vertex pair passed, as also happens with an empty hole,
        // so the modulo below never divides by zero.
        if (slit.Length == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
        std::vector<TPoint> joined(polygon.begin(), polygon.begin() + std::ptrdiff_t(slit.From) + 1);
        // Runs one step past the end to repeat the hole's first vertex, closing its loop before
        // the slit returns.
        for (std::size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(slit.To + k) % hole.size()]);
        // Starts at From again, so a slit adds two points: 4 corners and a 4-corner hole give 10.
        joined.insert(joined.end(), polygon.begin() + std::ptrdiff_t(slit.From), polygon.end());
        polygon = std::move(joined);
    }
    return polygon;
}
