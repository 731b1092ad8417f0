/*
 * Paints a lid as an ellipse clipped to its visible part, with the middle row again in the lash
 * colour.
 */
#include "window/EyeLid.h"

void TEyeLid::SetLids(TLids v) {
    if (v == FLids) return;
    FLids = v;
    const bool shown = v != TLids::Open;
    if (shown == Visible()) Invalidate();  // a lid shown or hidden repaints its box by itself
    SetVisible(shown);
}

void TEyeLid::Paint(TSurface& surface, const TRect& clip) const {
    const TRect box = BoundsRect();
    // Top 10 and height 8 give middle 14, so a half-closed lid ends with the lash row.
    const std::int32_t middle = box.Top + box.Height() / 2;
    const TRect lid = FLids == TLids::Closed ? box : TRect{box.Left, box.Top, box.Right, middle + 1};
    surface.FillEllipse(box, Color, clip.Intersect(lid));
    surface.FillEllipse(box, LashColor, clip.Intersect({box.Left, middle, box.Right, middle + 1}));
}
