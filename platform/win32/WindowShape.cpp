#include "platform/win32/Win.h"

#include "platform/WindowShape.h"

#include <vector>

#include "platform/Forms.h"
#include "platform/win32/Backend.h"

namespace {

TRegionHandle PolygonRegion(const std::vector<TPoint>& Points) {
    if (Points.empty()) return TRegionHandle();
    std::vector<POINT> points;
    points.reserve(Points.size());
    for (const TPoint& p : Points) points.push_back(POINT{p.x, p.y});
    return TRegionHandle(::CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
}

// Wine hands a window's region to the X server as one list of rectangles, and a request that
// long fails there, asynchronously and fatally: such a region counts as refused.
constexpr DWORD MaxRegionRectangles = 16000;

bool TooManyRectangles(HRGN Region) {
    const DWORD bytes = ::GetRegionData(Region, 0, nullptr);
    return bytes == 0 || (bytes - sizeof(RGNDATAHEADER)) / sizeof(RECT) > MaxRegionRectangles;
}

}  // namespace

bool TForm::SetShape(const TWindowShape& Shape) {
    const HWND wnd = reinterpret_cast<HWND>(Handle());
    std::size_t next = 0;
    TRegionHandle shape;
    if (Shape.WholeWindow) {
        shape = PolygonRegion({{0, 0}, {Width(), 0}, {Width(), Height()}, {0, Height()}});
    } else if (!Shape.Polygons.empty()) {
        shape = PolygonRegion(Shape.Polygons[next++]);
    }
    if (!shape) return false;
    for (; next < Shape.Polygons.size(); ++next) {
        // A polygon the system cannot make, or cannot combine, leaves the shape as it was.
        const TRegionHandle polygon = PolygonRegion(Shape.Polygons[next]);
        if (polygon) ::CombineRgn(shape.Get(), shape.Get(), polygon.Get(), RGN_XOR);
    }
    // Nothing outside the window can show, and a region left that large can take more rectangles
    // than an X server takes in one request: under Wine the program would end with an X error.
    const TRegionHandle window(::CreateRectRgn(0, 0, Width(), Height()));
    if (!window || ::CombineRgn(shape.Get(), shape.Get(), window.Get(), RGN_AND) == ERROR) return false;
    if (TooManyRectangles(shape.Get())) return false;
    if (::SetWindowRgn(wnd, shape.Get(), TRUE) == 0) return false;
    shape.Release();  // the system owns the region now
    return true;
}
