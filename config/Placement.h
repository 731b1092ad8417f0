#pragma once
#include <vector>

#include "platform/Types.h"

// Where a face may stand: never lost off-screen, at least a 32 x 32 part of it (all of it,
// when smaller) on some monitor's work area. Parking it half off an edge is fine.
constexpr std::int32_t MinVisiblePart = 32;

// Whether enough of the face lies on one of the work areas.
bool VisibleEnough(const TRect& Face, const std::vector<TRect>& WorkAreas);
// The face moved, when it must be, to lie wholly on the nearest work area; a face larger than
// that area keeps its top-left corner on it.
TPoint KeepOnScreen(const TRect& Face, const std::vector<TRect>& WorkAreas);
// Where a face of another size goes when it replaces Shown: kept wholly on the monitor that
// held Shown wholly (a wider face near the right edge moves left), else as KeepOnScreen says.
TPoint PlaceReplacement(const TRect& Shown, std::int32_t Width, std::int32_t Height,
                        const std::vector<TRect>& WorkAreas);
