#include "tools/FaceCheck.h"

#include <filesystem>
#include <memory>

#include "eyes/Expressions.h"
#include "eyes/Pupils.h"
#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "platform/PixelMask.h"
#include "platform/headless/Headless.h"
#include "window/Divo.h"

namespace {

constexpr std::uint32_t Skin = 0xFFE99A;

TPixelMask Outline(const TFaceGeometry& g, std::int32_t w, std::int32_t h) {
    auto polygon = [&](int r) { return FillPolygon(g.RegionPoints[r], g.RegionPointCount[r]); };
    const TPoint all[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    TPixelMask shape = g.RegionPointCount[0] >= 3 ? polygon(0) : FillPolygon(all, 4);
    for (int r = 1; r < g.NumRegs; ++r)
        if (g.RegionPointCount[r] >= 3) shape = TPixelMask::Xor(shape, polygon(r));
    return shape;
}

double Disagreement(const TBitmap& pic, const TPixelMask& outline) {
    const std::uint32_t background = pic.Pixel(0, 0);
    long face = 0, wrong = 0;
    for (std::int32_t y = 0; y < pic.Height; ++y)
        for (std::int32_t x = 0; x < pic.Width; ++x) {
            const bool isFace = pic.Pixel(x, y) != background;
            face += isFace;
            wrong += isFace != outline.Contains(x, y);
        }
    return face ? double(wrong) / double(face) : 1.0;
}

// Cursor positions far and near, with the window at a fixed place.
int PupilEscapes(const TBitmap& pic, const TFaceGeometry& g) {
    const std::int32_t left = 400, top = 300;
    auto white = [&](std::int32_t eyeX, std::int32_t eyeY) {
        const std::int32_t cx = eyeX + g.PupW / 2, cy = eyeY + 7 + g.PupH / 2;
        return cx >= 0 && cy >= 0 && cx < pic.Width && cy < pic.Height ? pic.Pixel(cx, cy) : 0xFFFFFFFFu;
    };
    const std::uint32_t whiteL = white(g.LeftEyeX, g.LeftEyeY), whiteR = white(g.RightEyeX, g.RightEyeY);
    auto inside = [&](std::int32_t bx, std::int32_t by, std::uint32_t colour) {
        for (std::int32_t y = by; y < by + g.PupH; ++y)
            for (std::int32_t x = bx; x < bx + g.PupW; ++x)
                if (x < 0 || y < 0 || x >= pic.Width || y >= pic.Height || pic.Pixel(x, y) != colour) return false;
        return true;
    };
    std::vector<TPoint> cursors;
    for (std::int32_t y = -3000; y <= 4000; y += 250)
        for (std::int32_t x = -3000; x <= 4000; x += 250) cursors.push_back({x, y});
    for (const std::int32_t ex : {g.LeftEyeX, g.RightEyeX})
        for (std::int32_t dy = -40; dy <= 40; ++dy)
            for (std::int32_t dx = -40; dx <= 40; ++dx) cursors.push_back({left + ex + dx, top + g.LeftEyeY + dy});
    int escapes = 0;
    for (const TPoint& c : cursors) {
        const TPupilPlacement p = PlacePupils(c.x, c.y, left, top, g);
        escapes += !inside(p.Left1, p.Top1, whiteL) || !inside(p.Left2, p.Top2, whiteR);
    }
    return escapes;
}

std::vector<std::string> OverlaysOffSkin(const TBitmap& pic, const TPixelMask& outline, const TFaceGeometry& g,
                                         int number, const TForm1& form) {
    const TOverlayLayout l = LayOutOverlays(g, number);
    const struct {
        const char* name;
        TPoint at;
        const TImage* image;
    } overlays[] = {{"Mouth1", l.Mouth1, form.Mouth1}, {"Mouth2", l.Mouth2, form.Mouth2}, {"Mouth3", l.Mouth3, form.Mouth3},
                    {"Leye", l.Leye, form.Leye},       {"Reye", l.Reye, form.Reye},       {"Elbow1", l.Elbow1, form.Elbow1},
                    {"Elbow2", l.Elbow2, form.Elbow2}};
    // Whether an overlay placed at `at` draws the face pixel (x, y).
    auto draws = [](const TImage* image, TPoint at, std::int32_t x, std::int32_t y) {
        const TBitmap& b = image->Picture.Bitmap();
        const std::int32_t bx = x - at.x, by = y - at.y;
        if (bx < 0 || by < 0 || bx >= b.Width || by >= b.Height) return false;
        return !image->Transparent || b.Pixel(bx, by) != b.Pixel(0, b.Height - 1);
    };
    std::vector<std::string> off;
    for (const auto& o : overlays) {
        const TBitmap& b = o.image->Picture.Bitmap();
        bool ok = true;
        for (std::int32_t y = 0; y < b.Height; ++y)
            for (std::int32_t x = 0; x < b.Width; ++x) {
                const std::int32_t px = o.at.x + x, py = o.at.y + y;
                // An opaque overlay covers its rectangle: only its edge has to meet the skin.
                const bool edge = x == 0 || y == 0 || x == b.Width - 1 || y == b.Height - 1;
                if (!draws(o.image, o.at, px, py) || (!o.image->Transparent && !edge)) continue;
                // A resting mouth that every mouth covers never shows beside an expression.
                const bool covered = draws(form.Mouth1, l.Mouth1, px, py) && draws(form.Mouth2, l.Mouth2, px, py) &&
                                     draws(form.Mouth3, l.Mouth3, px, py);
                if (!outline.Contains(px, py) || (pic.Pixel(px, py) != Skin && !covered)) ok = false;
            }
        if (!ok) off.push_back(o.name);
    }
    return off;
}

}  // namespace

std::vector<TFaceReport> CheckFaces(const std::string& folder) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::vector<TFaceReport> reports;
    {
        Headless::Reset();
        TApplication app;
        TForm1* form = TComponent::Create<TForm1>(&app);
        form->LoadSettings();
        for (int i = 0; i < form->FaceCount; ++i) {
            TFaceReport r;
            r.Number = i;
            r.Name = form->NamesList->Lines[i];
            Headless::ClearLog();
            if (!form->LoadFaceDescription(i)) {
                r.Problems.push_back("no section [" + r.Name + "]");
                reports.push_back(r);
                continue;
            }
            TBitmap pic;
            try {
                pic = LoadBmpFile("faces/" + std::to_string(i) + ".bmp");
            } catch (const Exception& e) {
                r.Problems.push_back(e.what());
                reports.push_back(r);
                continue;
            }
            const TFaceGeometry& g = form->FaceGeometry;
            for (int k = 0; k < g.NumRegs; ++k)
                if (g.RegionPointCount[k] > MaxRegionPoints) r.Problems.push_back("too many points");
            const TPixelMask outline = Outline(g, pic.Width, pic.Height);
            r.OutlineDisagreement = Disagreement(pic, outline);
            r.PupilEscapes = PupilEscapes(pic, g);
            if (g.HasExpressions) r.OverlaysOffSkin = OverlaysOffSkin(pic, outline, g, i, *form);
            reports.push_back(r);
        }
        if (!Headless::Log().empty())
            for (const auto& e : Headless::Log())
                if (e.rfind("MessageBox", 0) == 0 && reports.empty()) {
                    TFaceReport r;
                    r.Problems.push_back(e);
                    reports.push_back(r);
                }
    }
    std::filesystem::current_path(previous);
    return reports;
}
