#include "outline/Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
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

// A chord from a to b, with what every distance from it needs.
struct TChord {
    TChord(TPoint from, TPoint to)
        : a(from), dx(double(to.x) - from.x), dy(double(to.y) - from.y), length(std::sqrt(dx * dx + dy * dy)) {}
    TPoint a;
    double dx, dy, length;
    double Cross(TSample p) const { return dx * (p.y - a.y) - dy * (p.x - a.x); }
    // Signed distance of p from the segment, positive on the right (face) side, for a p on the
    // left of its line (cross < 0).
    double LeftSide(TPoint b, TSample p, double cross) const {
        const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length);
        if (t >= 0.0 && t <= 1.0) return cross / length;
        const TPoint q = t < 0 ? a : b;
        return -std::hypot(p.x - q.x, p.y - q.y);
    }
};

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

constexpr double Never = -std::numeric_limits<double>::infinity();

// What is known of one chord: the least distance of a face sample from it over the edges
// looked at (Never when a background sample is not outside it), and whether that was all.
struct TChordFit {
    double Least = std::numeric_limits<double>::infinity();  // nothing looked at yet
    bool Complete = false;
};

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
    // may stand for the edges between them: every background sample outside it, and no face
    // sample further inside than the cut tolerance. Known says what was found at another
    // tolerance and is brought up to date.
    bool Fits(int ia, int ib, double cutTolerance, TChordFit& known) const {
        const double least = Margin - cutTolerance;
        if (known.Complete || known.Least < least) return known.Least >= least;
        known = Measure(ia, ib, least);
        return known.Least >= least;
    }

private:
    // The samples' offsets from the pixels' corners keep every sample well clear of a chord's
    // line, so a sample on the right of it is further than Margin and only the sign decides.
    TChordFit Measure(int ia, int ib, double least) const {
        const std::size_t n = FLoop.size();
        const TPoint a = FLoop[std::size_t(ia) % n], b = FLoop[std::size_t(ib) % n];
        if (a == b) return {Never, true};
        const TChord chord(a, b);
        TChordFit fit{Margin, true};
        // False once the chord is known not to fit.
        const auto edge = [&](int k) {
            if (chord.Cross(FBack[std::size_t(k) % n]) >= 0) {
                fit = {Never, true};
                return false;
            }
            const TSample face = FFace[std::size_t(k) % n];
            if (const double cross = chord.Cross(face); cross < 0)
                fit.Least = std::min(fit.Least, chord.LeftSide(b, face, cross));
            fit.Complete = fit.Least >= least;
            return fit.Complete;
        };
        // A chord that doesn't fit mostly misses along a stretch, which a sparse look finds first.
        for (int k = ia + Stride / 2; k < ib; k += Stride)
            if (!edge(k)) return fit;
        for (int k = ia; k < ib; ++k)
            if ((k - ia) % Stride != Stride / 2 && !edge(k)) return fit;
        return fit;
    }
    static TSample Sample(double cx, double cy) { return {std::floor(cx) + NudgeX, std::floor(cy) + NudgeY}; }
    const std::vector<TPoint>& FLoop;
    // The sample points of the pixels either side of each unit edge, by the edge's start vertex.
    std::vector<TSample> FFace, FBack;
};

// The corners a chord from corner i of the loop unrolled twice may reach. Convex and concave
// corners alternate, so the search looks past a few misses. Known holds what was found of the
// chords from corner i at other tolerances, by the corner reached.
void ReachFrom(const TChords& chords, const std::vector<int>& unrolled, int m, double cutTolerance, int lookahead,
               int i, std::vector<TChordFit>& known, std::vector<int>& ks) {
    ks.push_back(i + 1);
    for (int k = i + 2, misses = 0; k <= std::min(i + m, 2 * m) && misses < lookahead; ++k) {
        const std::size_t at = std::size_t(k - i - 2);
        if (at == known.size()) known.emplace_back();
        if (chords.Fits(unrolled[std::size_t(i)], unrolled[std::size_t(k)], cutTolerance, known[at])) {
            ks.push_back(k);
            misses = 0;
        } else {
            ++misses;
        }
    }
}

// For the first round of corners; the second round's chords are the first's, shifted. Each
// corner's chords are found on their own, so a long loop shares the work among threads.
// Reach's lists are kept from one tolerance to the next, and so is the room they took.
void Reach(const TChords& chords, const std::vector<int>& unrolled, int m, double cutTolerance, int lookahead,
           std::vector<std::vector<TChordFit>>& known, std::vector<std::vector<int>>& reach) {
    reach.resize(std::size_t(2 * m));
    for (std::vector<int>& ks : reach) ks.clear();
    const auto from = [&](int first, int step) {
        for (int i = first; i < m; i += step)
            ReachFrom(chords, unrolled, m, cutTolerance, lookahead, i, known[std::size_t(i)], reach[std::size_t(i)]);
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
    std::vector<std::vector<TChordFit>> Known;  // what is known of each chord, by corner
    std::vector<std::vector<int>> Reach;        // the chords that fit now, by corner
};

TLoopSimplifier::TLoopSimplifier(const std::vector<TPoint>& loop) : FLoop(loop), FState(new TState(loop)) {
    const int n = int(loop.size());
    FState->Corners = Corners(loop);
    FState->Unrolled = FState->Corners;
    for (int c : FState->Corners) FState->Unrolled.push_back(c + n);
    if (!FState->Corners.empty()) FState->Unrolled.push_back(FState->Corners[0] + 2 * n);
    FState->Known.resize(FState->Corners.size());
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
    // What a chord cuts off is measured once, whatever the tolerances asked.
    Reach(FState->Chords, unrolled, m, std::max(0.0, CutTolerance), Lookahead, FState->Known, FState->Reach);
    const std::vector<std::vector<int>>& reach = FState->Reach;
    std::vector<int> best;
    for (int s = 0; s < m; s += std::max(1, m / Starts)) {
        std::vector<int> path = ShortestRound(reach, s, m);
        if (best.empty() || path.size() < best.size()) best = std::move(path);
    }
    for (int k : best) out.push_back(FLoop[std::size_t(unrolled[std::size_t(k)] % n)]);
    return out;
}

std::vector<TPoint> SimplifyLoop(const std::vector<TPoint>& loop, double CutTolerance, int Lookahead) {
    return TLoopSimplifier(loop).Simplify(CutTolerance, Lookahead);
}
