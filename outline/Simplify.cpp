#include "outline/Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <system_error>
#include <thread>

namespace {

// A pixel's sample point: its top-left corner nudged right and, far less, down, which decides
// a chord through the corner as the system's region rule does.
constexpr double NudgeX = 1e-4, NudgeY = 1e-8;
constexpr double Margin = 1e-9;
constexpr int Starts = 8;
constexpr int ParallelCorners = 256;
constexpr int Stride = 8;
constexpr unsigned MaxThreads = 8;

struct TSample {
    double x, y;
};

// Signed distance of p from the segment a-b; positive on the right (face) side.
double Side(TPoint a, TPoint b, TSample p) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double cross = dx * (p.y - a.y) - dy * (p.x - a.x);
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length);
    if (t >= 0.0 && t <= 1.0) return cross / length;
    const TPoint q = t < 0 ? a : b;
    const double dist = std::hypot(p.x - q.x, p.y - q.y);
    return cross >= 0 ? dist : -dist;
}

std::vector<int> Corners(const std::vector<TPoint>& loop) {
    const int n = int(loop.size());
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        const TPoint a = loop[std::size_t((i + n - 1) % n)], b = loop[std::size_t(i)],
                     c = loop[std::size_t((i + 1) % n)];
        if (b.x - a.x != c.x - b.x || b.y - a.y != c.y - b.y) out.push_back(i);
    }
    return out;
}

class TChords {
public:
    explicit TChords(const std::vector<TPoint>& loop) : FLoop(loop) {
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            const TPoint p = loop[i], q = loop[(i + 1) % n];
            const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
            const double mx = (p.x + q.x) / 2.0, my = (p.y + q.y) / 2.0;
            FFace.push_back(Sample(mx - 0.5 * dy, my + 0.5 * dx));
            FBack.push_back(Sample(mx + 0.5 * dy, my - 0.5 * dx));
        }
    }
    // Whether the chord from vertex ia to vertex ib (indices counted on past the loop's end)
    // may stand for the edges between them.
    void SetCut(double cutTolerance) { FCut = cutTolerance; }
    bool Fits(int ia, int ib) const {
        const std::size_t n = FLoop.size();
        const TPoint a = FLoop[std::size_t(ia) % n], b = FLoop[std::size_t(ib) % n];
        if (a == b) return false;
        const auto fit = [&](int k) {
            return Side(a, b, FBack[std::size_t(k) % n]) <= -Margin &&
                   Side(a, b, FFace[std::size_t(k) % n]) >= Margin - FCut;
        };
        // Every edge must fit; a chord that doesn't mostly misses along a stretch, which a
        // sparse look finds first.
        for (int k = ia + Stride / 2; k < ib; k += Stride)
            if (!fit(k)) return false;
        for (int k = ia; k < ib; ++k)
            if ((k - ia) % Stride != Stride / 2 && !fit(k)) return false;
        return true;
    }

private:
    static TSample Sample(double cx, double cy) { return {std::floor(cx) + NudgeX, std::floor(cy) + NudgeY}; }
    const std::vector<TPoint>& FLoop;
    double FCut = 0;
    // The sample points of the pixels either side of each unit edge, by the edge's start vertex.
    std::vector<TSample> FFace, FBack;
};

// The corners a chord from corner i of the loop unrolled twice may reach. Convex and concave
// corners alternate, so the search looks past a few misses. Known holds chords that fit at a
// smaller tolerance, and so fit now.
void ReachFrom(const TChords& chords, const std::vector<int>& unrolled, int m, int lookahead, int i,
               const std::vector<int>* known, std::vector<int>& ks) {
    ks.push_back(i + 1);
    auto next = known ? known->begin() : std::vector<int>::const_iterator();
    for (int k = i + 2, misses = 0; k <= std::min(i + m, 2 * m) && misses < lookahead; ++k) {
        while (known && next != known->end() && *next < k) ++next;
        if ((known && next != known->end() && *next == k) ||
            chords.Fits(unrolled[std::size_t(i)], unrolled[std::size_t(k)])) {
            ks.push_back(k);
            misses = 0;
        } else {
            ++misses;
        }
    }
}

// For the first round of corners; the second round's chords are the first's, shifted. Each
// corner's chords are found on their own, so a long loop shares the work among threads.
std::vector<std::vector<int>> Reach(const TChords& chords, const std::vector<int>& unrolled, int m, int lookahead,
                                    const std::vector<std::vector<int>>& known) {
    std::vector<std::vector<int>> reach(std::size_t(2 * m));
    const auto from = [&](int first, int step) {
        for (int i = first; i < m; i += step)
            ReachFrom(chords, unrolled, m, lookahead, i, known.empty() ? nullptr : &known[std::size_t(i)],
                      reach[std::size_t(i)]);
    };
    const int threads = m < ParallelCorners ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) try {
            helpers.emplace_back(from, t, threads);
        } catch (const std::system_error&) {
            from(t, threads);  // no thread to spare: this share is done here
        }
    from(0, threads);
    for (std::thread& h : helpers) h.join();
    for (int i = 0; i < m; ++i)
        for (int k : reach[std::size_t(i)])
            if (k + m <= 2 * m) reach[std::size_t(i + m)].push_back(k + m);
    return reach;
}

// Fewest chords from corner s round to itself, as unrolled corner numbers from s onwards.
std::vector<int> ShortestRound(const std::vector<std::vector<int>>& reach, int s, int m) {
    std::vector<int> dist(std::size_t(2 * m + 1), m + 1), back(std::size_t(2 * m + 1), -1);
    dist[std::size_t(s)] = 0;
    for (int i = s; i < s + m; ++i) {
        if (dist[std::size_t(i)] > m) continue;
        for (int k : reach[std::size_t(i)])
            if (k <= s + m && dist[std::size_t(k)] > dist[std::size_t(i)] + 1) {
                dist[std::size_t(k)] = dist[std::size_t(i)] + 1;
                back[std::size_t(k)] = i;
            }
    }
    std::vector<int> path;
    for (int k = s + m; k != s;) {
        k = back[std::size_t(k)];
        path.push_back(k);
    }
    return {path.rbegin(), path.rend()};
}

}  // namespace

struct TLoopSimplifier::TState {
    explicit TState(const std::vector<TPoint>& loop) : Chords(loop) {}
    TChords Chords;
    std::vector<int> Corners, Unrolled;
    double KnownCut = 0;
    std::vector<std::vector<int>> Known;  // the chords found at KnownCut, by corner
};

TLoopSimplifier::TLoopSimplifier(const std::vector<TPoint>& loop) : FLoop(loop), FState(new TState(loop)) {
    const int n = int(loop.size());
    FState->Corners = Corners(loop);
    FState->Unrolled = FState->Corners;
    for (int c : FState->Corners) FState->Unrolled.push_back(c + n);
    if (!FState->Corners.empty()) FState->Unrolled.push_back(FState->Corners[0] + 2 * n);
}

TLoopSimplifier::~TLoopSimplifier() = default;

std::vector<TPoint> TLoopSimplifier::Simplify(double CutTolerance, int Lookahead) {
    const int n = int(FLoop.size());
    const std::vector<int>& corners = FState->Corners;
    std::vector<TPoint> out;
    if (corners.size() <= 4) {
        for (int i : corners) out.push_back(FLoop[std::size_t(i)]);
        return out;
    }
    const int m = int(corners.size());
    const std::vector<int>& unrolled = FState->Unrolled;
    FState->Chords.SetCut(CutTolerance);
    // A chord that fits at a tolerance fits at every larger one.
    if (CutTolerance < FState->KnownCut) FState->Known.clear();
    std::vector<std::vector<int>> reach = Reach(FState->Chords, unrolled, m, Lookahead, FState->Known);
    std::vector<int> best;
    for (int s = 0; s < m; s += std::max(1, m / Starts)) {
        std::vector<int> path = ShortestRound(reach, s, m);
        if (best.empty() || path.size() < best.size()) best = std::move(path);
    }
    for (int k : best) out.push_back(FLoop[std::size_t(unrolled[std::size_t(k)] % n)]);
    reach.resize(std::size_t(m));
    FState->Known = std::move(reach);
    FState->KnownCut = CutTolerance;
    return out;
}

std::vector<TPoint> SimplifyLoop(const std::vector<TPoint>& loop, double CutTolerance, int Lookahead) {
    return TLoopSimplifier(loop).Simplify(CutTolerance, Lookahead);
}
