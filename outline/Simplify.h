#pragma once
#include <vector>

#include "platform/Types.h"

// A subset of a boundary loop's corners joined by chords that keep every background pixel next
// to the loop outside and cut off face pixels by at most CutTolerance pixels: the fewest such
// chords found from a few starting corners. A chord search from a corner stops after Lookahead
// chords in a row that do not fit.
std::vector<TPoint> SimplifyLoop(const std::vector<TPoint>& loop, double CutTolerance, int Lookahead = 6);
