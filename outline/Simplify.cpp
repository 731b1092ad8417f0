#include "outline/Simplify.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// A pixel's sample point: its top-left corner nudged right and, far less, down, which decides
// a chord through the corner as the system's region rule does.
constexpr double NudgeX = 1e-4, NudgeY = 1e-8;
constexpr double Margin = 1e-9;
constexpr int Starts = 8;
constexpr int Stride = 8;

struct TSample {
    double x, y;
};

// A chord from a to b, with what every distance from it needs.
struct TChord {
    TChord(TPoint from, TPoint to)
        : a(from), b(to), dx(double(to.x) - from.x), dy(double(to.y) - from.y), length(std::sqrt(dx * dx + dy * dy)) {}
    TPoint a, b;
    double dx, dy, length;
    double Cross(TSample p) const { return dx * (p.y - a.y) - dy * (p.x - a.x); }
    // Where p is along the chord, 0 at a and 1 at b.
    double Along(TSample p) const { return ((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length); }
};

// The least signed distance of the face samples from a chord, positive on the right (face)
// side, as the samples come. Past the chord's ends a sample's distance is that from the end,
// and only the farthest such sample can be the least: the others' distances are left
// uncomputed, as they are by far the most, unless their squares leave it in doubt.
class TLeast {
public:
    explicit TLeast(const TChord& chord) : FChord(chord) {}
    // A sample on the chord's left (cross < 0).
    void Add(TSample p, double cross) {
        const double t = FChord.Along(p);
        if (t >= 0.0 && t <= 1.0) {
            FExact = std::min(FExact, cross / FChord.length);
            return;
        }
        const TPoint q = t < 0 ? FChord.a : FChord.b;
        const double x = p.x - q.x, y = p.y - q.y, d2 = x * x + y * y;
        if (d2 > FFarD2 * (1 + Doubt)) {
            FFarX = x, FFarY = y, FFarD2 = d2;  // the one before is nearer, beyond doubt
        } else if (d2 > FFarD2 * (1 - Doubt)) {
            FExact = std::min(FExact, -std::hypot(x, y));
        }
    }
    // Whether the least distance is below Floor for sure; Bound is then the distance of some
    // sample, or above it, and still below Floor.
    bool Below(double Floor, double& Bound) {
        if (FExact < Floor) {
            Bound = FExact;
            return true;
        }
        if (FFarD2 == 0) return false;
        const double reach = -Floor;  // a sample past an end is below Floor when further than this
        if (reach < 0 || FFarD2 > reach * reach * (1 + Doubt)) {
            Bound = -std::sqrt(FFarD2) * (1 - Slack);
            return Bound < Floor || Settle(Floor, Bound);
        }
        if (FFarD2 < reach * reach * (1 - Doubt)) return false;
        return Settle(Floor, Bound);
    }
    double Value() {
        Settle();
        return FExact;
    }

private:
    // A hypot and the square root of the sum of squares differ by far less than Slack, and
    // squares that differ by Doubt leave their roots' order beyond doubt.
    static constexpr double Doubt = 1e-9, Slack = 1e-12;
    void Settle() {
        if (FFarD2 > 0) FExact = std::min(FExact, -std::hypot(FFarX, FFarY));
        FFarD2 = 0;
    }
    bool Settle(double Floor, double& Bound) {
        Settle();
        Bound = FExact;
        return FExact < Floor;
    }
    const TChord& FChord;
    double FExact = Margin;  // no sample on the left: every one is further than Margin on the right
    double FFarX = 0, FFarY = 0, FFarD2 = 0;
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
            FEdges.push_back({Sample(mx - 0.5 * dy, my + 0.5 * dx), Sample(mx + 0.5 * dy, my - 0.5 * dx)});
        }
        // Chords are looked for over the loop unrolled: its edges three times, counted on.
        FEdges.reserve(3 * n);
        for (std::size_t i = 0; i < 2 * n; ++i) FEdges.push_back(FEdges[i]);
    }
    // Whether the chord from vertex ia to vertex ib (indices counted on past the loop's end)
    // may stand for the edges between them: every background sample outside it, and no face
    // sample further inside than the cut tolerance. Known says what was found at another
    // tolerance and is brought up to date.
    // Miss is an edge that a chord near this one missed on: the first one looked at, and then
    // the one this chord misses on.
    bool Fits(int ia, int ib, double cutTolerance, TChordFit& known, int& miss) const {
        const double least = Margin - cutTolerance;
        if (known.Complete || known.Least < least) return known.Least >= least;
        known = Measure(ia, ib, least, miss);
        return known.Least >= least;
    }

private:
    // The samples' offsets from the pixels' corners keep every sample well clear of a chord's
    // line, so a sample on the right of it is further than Margin and only the sign decides.
    TChordFit Measure(int ia, int ib, double least, int& miss) const {
        const std::size_t n = FLoop.size();
        const TPoint a = FLoop[std::size_t(ia) % n], b = FLoop[std::size_t(ib) % n];
        if (a == b) return {Never, true};
        const TChord chord(a, b);
        TLeast faces(chord);
        TChordFit fit;
        // False once the chord is known not to fit.
        const auto edge = [&](int k) {
            const TEdge& e = FEdges[std::size_t(k)];
            if (chord.Cross(e.Back) >= 0) {
                fit = {Never, true};
                miss = k;
                return false;
            }
            if (const double cross = chord.Cross(e.Face); cross < 0) {
                faces.Add(e.Face, cross);
                if (faces.Below(least, fit.Least)) {
                    miss = k;
                    return false;
                }
            }
            return true;
        };
        // Neighbouring chords mostly miss on the same edge; a face sample counted twice counts once.
        if (miss >= ia && miss < ib && !edge(miss)) return fit;
        // A chord that doesn't fit mostly misses along a stretch, which a sparse look finds first.
        for (int k = ia + Stride / 2; k < ib; k += Stride)
            if (!edge(k)) return fit;
        for (int k = ia; k < ib; ++k)
            if ((k - ia) % Stride != Stride / 2 && !edge(k)) return fit;
        return {faces.Value(), true};
    }
    static TSample Sample(double cx, double cy) { return {std::floor(cx) + NudgeX, std::floor(cy) + NudgeY}; }
    const std::vector<TPoint>& FLoop;
    // The sample points of the pixels either side of each unit edge, by the edge's start vertex.
    struct TEdge {
        TSample Face, Back;
    };
    std::vector<TEdge> FEdges;
};

// The corners a chord from corner i of the loop unrolled twice may reach. Convex and concave
// corners alternate, so the search looks past a few misses. Known holds what was found of the
// chords from corner i at other tolerances, by the corner reached.
void ReachFrom(const TChords& chords, const std::vector<int>& unrolled, int m, double cutTolerance, int lookahead,
               int i, std::vector<TChordFit>& known, std::vector<int>& ks) {
    ks.push_back(i + 1);
    int miss = -1;
    for (int k = i + 2, misses = 0; k <= std::min(i + m, 2 * m) && misses < lookahead; ++k) {
        const std::size_t at = std::size_t(k - i - 2);
        if (at == known.size()) known.emplace_back();
        if (chords.Fits(unrolled[std::size_t(i)], unrolled[std::size_t(k)], cutTolerance, known[at], miss)) {
            ks.push_back(k);
            misses = 0;
        } else {
            ++misses;
        }
    }
}

// For the first round of corners; the second round's chords are the first's, shifted. One
// thread does it all: under Wine, threads started for each tolerance cost more than they share.
// Reach's lists are kept from one tolerance to the next, and so is the room they took.
void Reach(const TChords& chords, const std::vector<int>& unrolled, int m, double cutTolerance, int lookahead,
           std::vector<std::vector<TChordFit>>& known, std::vector<std::vector<int>>& reach) {
    reach.resize(std::size_t(2 * m));
    for (std::vector<int>& ks : reach) ks.clear();
    for (int i = 0; i < m; ++i)
        ReachFrom(chords, unrolled, m, cutTolerance, lookahead, i, known[std::size_t(i)], reach[std::size_t(i)]);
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
