#pragma once
#include <memory>
#include <vector>

#include "platform/Types.h"

// A subset of a boundary loop's corners joined by chords that keep every background pixel next
// to the loop outside and cut off face pixels by at most CutTolerance pixels: the fewest such
// chords found from a few starting corners. A chord search from a corner stops after Lookahead
// chords in a row that do not fit.
std::vector<TPoint> SimplifyLoop(const std::vector<TPoint>& loop, double CutTolerance, int Lookahead = 6);

// SimplifyLoop for one loop at many tolerances: what each chord cuts off is measured once, not
// again at the next tolerance. The loop must outlive it.
class TLoopSimplifier {
public:
    explicit TLoopSimplifier(const std::vector<TPoint>& loop);
    ~TLoopSimplifier();
    std::vector<TPoint> Simplify(double CutTolerance, int Lookahead = 6);

private:
    struct TState;
    const std::vector<TPoint>& FLoop;
    std::unique_ptr<TState> FState;
};
