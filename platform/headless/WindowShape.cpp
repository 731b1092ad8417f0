/*
 * Gives a form's simulated window its shape as a pixel mask of the window's size, unless the
 * machine refuses it.
 */
#include "platform/WindowShape.h"

#include "platform/Forms.h"
#include "platform/headless/State.h"

using namespace Headless;

bool TForm::SetShape(const TWindowShape& Shape) {
    Handle();
    TNativeWindow* w = NativeWindow();
    Record("SetShape");
    if (M().refuseShapes || (!Shape.WholeWindow && Shape.Polygons.empty())) return false;
    std::size_t points = 0;
    for (const auto& p : Shape.Polygons) points += p.size();
    // The limit is for all polygons together: two of 300 points exceed a limit of 500.
    if (points > M().shapePointLimit) return false;
    w->region = Shape.Mask(w->bounds.Width(), w->bounds.Height());
    if (w->visible) w->dirty = {TRect{0, 0, w->bounds.Width(), w->bounds.Height()}};
    return true;
}
