#include "platform/WindowShape.h"

#include <QRegion>
#include <utility>
#include <vector>

#include "platform/Forms.h"
#include "platform/qt/Backend.h"

namespace {

// The shape's own pixels, row by row: the portable rule decides, so the window shows exactly
// what the headless window and the outline checker compute.
QRegion RegionOf(const TPixelMask& mask) {
    const TRect b = mask.Bounds();
    std::vector<QRect> rects;
    std::vector<std::pair<std::int32_t, std::int32_t>> band, row;  // runs: start, end
    std::size_t bandStart = 0;                                     // the band's first rectangle
    for (std::int32_t y = b.Top; y < b.Bottom; ++y) {
        row.clear();
        for (std::int32_t x = b.Left; x < b.Right;) {
            if (!mask.Contains(x, y)) {
                ++x;
                continue;
            }
            const std::int32_t start = x;
            while (x < b.Right && mask.Contains(x, y)) ++x;
            row.emplace_back(start, x);
        }
        // A row like the one above makes its band one pixel taller.
        if (!row.empty() && row == band && bandStart < rects.size() && rects[bandStart].bottom() == y - 1) {
            for (std::size_t i = bandStart; i < rects.size(); ++i) rects[i].setBottom(y);
            continue;
        }
        band = row;
        bandStart = rects.size();
        for (const auto& [start, end] : row) rects.emplace_back(start, y, end - start, 1);
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

// More rectangles than an X server takes in one request fail there, asynchronously.
constexpr int MaxRegionRectangles = 16000;

}  // namespace

bool TForm::SetShape(const TWindowShape& Shape) {
    Handle();
    TNativeWindow* w = NativeWindow();
    if (!Shape.WholeWindow && Shape.Polygons.empty()) return false;
    const QRegion region = RegionOf(Shape.Mask(Width(), Height()));
    if (region.isEmpty() || region.rectCount() > MaxRegionRectangles) return false;
    w->widget->setMask(region);
    w->widget->update();
    return true;
}
