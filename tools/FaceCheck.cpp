#include "tools/FaceCheck.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "config/FaceDescription.h"
#include "config/FaceOutline.h"
#include "config/Settings.h"
#include "eyes/Blink.h"
#include "eyes/Expressions.h"
#include "eyes/Pupils.h"
#include "platform/Bmp.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/PixelMask.h"
#include "platform/Surface.h"
#include "platform/Types.h"

namespace {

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

// Where an eye's pupil rests, its middle: the centre of the eye's white and of its lid.
TPoint Middle(const TFaceGeometry& g, int eye) {
    const std::int64_t x = eye == 0 ? g.LeftEyeX : g.RightEyeX, y = eye == 0 ? g.LeftEyeY : g.RightEyeY;
    return {SaturateInt32(x + g.PupW / 2), SaturateInt32(y + 7 + g.PupH / 2)};
}

// The pixels of the colour at an eye's middle joined to it side by side: the eye's white.
TPixelMask WhiteRegion(const TBitmap& pic, TPoint middle) {
    TPixelMask white(TRect{0, 0, pic.Width, pic.Height});
    if (!white.Bounds().Contains(middle.x, middle.y)) return white;
    const std::uint32_t colour = pic.Pixel(middle.x, middle.y);
    std::vector<TPoint> todo = {middle};
    white.Set(middle.x, middle.y, true);
    while (!todo.empty()) {
        const TPoint p = todo.back();
        todo.pop_back();
        for (const TPoint q : {TPoint{p.x + 1, p.y}, TPoint{p.x - 1, p.y}, TPoint{p.x, p.y + 1}, TPoint{p.x, p.y - 1}})
            if (white.Bounds().Contains(q.x, q.y) && !white.Contains(q.x, q.y) && pic.Pixel(q.x, q.y) == colour) {
                white.Set(q.x, q.y, true);
                todo.push_back(q);
            }
    }
    return white;
}

std::int32_t Width(const TPixelMask& m) {
    std::int32_t lo = m.Bounds().Right, hi = m.Bounds().Left - 1;
    for (std::int32_t y = m.Bounds().Top; y < m.Bounds().Bottom; ++y)
        for (std::int32_t x = m.Bounds().Left; x < m.Bounds().Right; ++x)
            if (m.Contains(x, y)) lo = std::min(lo, x), hi = std::max(hi, x);
    return std::max(hi - lo + 1, 0);
}

// Cursor positions far and near, with the window at a fixed place.
int PupilEscapes(const TFaceGeometry& g, const TPixelMask (&whites)[2]) {
    const std::int32_t left = 400, top = 300;
    auto inside = [&](std::int32_t bx, std::int32_t by, const TPixelMask& white) {
        for (std::int32_t y = by; y < by + g.PupH; ++y)
            for (std::int32_t x = bx; x < bx + g.PupW; ++x)
                if (!white.Contains(x, y)) return false;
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
        escapes += !inside(p.Left1, p.Top1, whites[0]) || !inside(p.Left2, p.Top2, whites[1]);
    }
    return escapes;
}

// Each pupil's distance between a cursor far to the left and one far to the right at eye
// height, over its eye's width (EyeW when given, else its white's): the lesser eye's share.
double PupilTravel(const TFaceGeometry& g, const TPixelMask (&whites)[2]) {
    const std::int32_t left = 400, top = 300, y = SaturateInt32(std::int64_t(top) + g.LeftEyeY);
    const TPupilPlacement far[2] = {PlacePupils(std::numeric_limits<std::int32_t>::min(), y, left, top, g),
                                    PlacePupils(std::numeric_limits<std::int32_t>::max(), y, left, top, g)};
    double least = std::numeric_limits<double>::infinity();
    for (int eye = 0; eye < 2; ++eye) {
        const std::int64_t travel =
            eye == 0 ? std::int64_t(far[1].Left1) - far[0].Left1 : std::int64_t(far[1].Left2) - far[0].Left2;
        const std::int32_t width = g.EyeW > 0 ? g.EyeW : Width(whites[eye]);
        least = std::min(least, width > 0 ? double(travel) / double(width) : 0.0);
    }
    return least;
}

// Where a blinking face's lids miss their whites or leave the face; each lid is the ellipse
// TSurface::FillEllipse draws in its EyeBox.
std::vector<std::string> LidFaults(const TBitmap& pic, const TPixelMask& outline, const TFaceGeometry& g,
                                   const TPixelMask (&whites)[2]) {
    const std::uint32_t background = pic.Pixel(0, 0);
    // Built by appending: GCC 12 warns falsely on "(" + a string for i686.
    auto at = [](TPoint p) {
        std::string s = "(";
        s += std::to_string(p.x);
        s += ',';
        s += std::to_string(p.y);
        s += ')';
        return s;
    };
    std::vector<std::string> faults;
    for (int eye = 0; eye < 2; ++eye) {
        const std::string lid = eye == 0 ? "left lid" : "right lid";
        const TRect box = EyeBox(g, eye);
        if (box.Width() > pic.Width || box.Height() > pic.Height) {
            faults.push_back(lid + " of " + std::to_string(g.EyeW) + "x" + std::to_string(g.EyeH) +
                             " is larger than the picture");
            continue;
        }
        TSurface drawn;
        drawn.Resize(box.Width(), box.Height());
        drawn.FillEllipse(drawn.Bounds(), 1, drawn.Bounds());
        auto covers = [&](std::int32_t x, std::int32_t y) {
            return box.Contains(x, y) && drawn.Pixel(x - box.Left, y - box.Top) == 1;
        };
        long off = 0, bare = 0;
        TPoint firstOff, firstBare;
        for (std::int32_t y = 0; y < box.Height(); ++y)
            for (std::int32_t x = 0; x < box.Width(); ++x) {
                const std::int32_t px = box.Left + x, py = box.Top + y;
                const bool onFace = px >= 0 && py >= 0 && px < pic.Width && py < pic.Height &&
                                    outline.Contains(px, py) && pic.Pixel(px, py) != background;
                if (drawn.Pixel(x, y) == 1 && !onFace && !off++) firstOff = {px, py};
            }
        for (std::int32_t y = 0; y < pic.Height; ++y)
            for (std::int32_t x = 0; x < pic.Width; ++x)
                if (whites[eye].Contains(x, y) && !covers(x, y) && !bare++) firstBare = {x, y};
        if (bare)
            faults.push_back(lid + " leaves " + std::to_string(bare) + " pixels of its white uncovered, the first at " +
                             at(firstBare));
        if (off)
            faults.push_back(lid + " has " + std::to_string(off) + " pixels off the face, the first at " +
                             at(firstOff));
    }
    return faults;
}

// An overlay picture as the face window loads it, and whether it leaves out its background.
struct TOverlay {
    const char* Name;
    bool Transparent;
    TPicture Picture;
};

std::vector<TOverlay> LoadOverlays() {
    std::vector<TOverlay> overlays = {{"Mouth1", false, {}}, {"Mouth2", true, {}}, {"Mouth3", true, {}},
                                      {"Leye", false, {}},   {"Reye", false, {}},  {"Elbow1", true, {}},
                                      {"Elbow2", true, {}}};
    for (TOverlay& o : overlays) o.Picture.LoadFromResourceName(o.Name);
    return overlays;
}

// Whether an overlay placed at `at` draws the face pixel (x, y).
bool Draws(const TOverlay& o, TPoint at, std::int32_t x, std::int32_t y) {
    const TBitmap& b = o.Picture.Bitmap();
    const std::int32_t bx = x - at.x, by = y - at.y;
    if (bx < 0 || by < 0 || bx >= b.Width || by >= b.Height) return false;
    return !o.Transparent || b.Pixel(bx, by) != b.Pixel(0, b.Height - 1);
}

// Where an overlay placed at `at` has its bottom-left pixel: the program paints an opaque
// overlay's background in the face's colour there.
TPoint Corner(const TOverlay& o, TPoint at) {
    return {at.x, SaturateInt32(std::int64_t(at.y) + o.Picture.Bitmap().Height - 1)};
}

std::optional<std::uint32_t> FaceColour(const TBitmap& pic, TPoint p) {
    if (!TRect{0, 0, pic.Width, pic.Height}.Contains(p.x, p.y)) return std::nullopt;
    return pic.Pixel(p.x, p.y);
}

// The skin is the colour under the opaque mouth's corner: every overlay must sit on it.
std::vector<std::string> OverlaysOffSkin(const TBitmap& pic, const TPixelMask& outline, const TFaceGeometry& g,
                                         int number, const std::vector<TOverlay>& overlays) {
    const TOverlayLayout l = LayOutOverlays(g, number);
    // In LoadOverlays' order.
    const TPoint at[] = {l.Mouth1, l.Mouth2, l.Mouth3, l.Leye, l.Reye, l.Elbow1, l.Elbow2};
    const std::optional<std::uint32_t> skin = FaceColour(pic, Corner(overlays[0], l.Mouth1));
    std::vector<std::string> off;
    for (std::size_t k = 0; k < overlays.size(); ++k) {
        const TOverlay& o = overlays[k];
        const TBitmap& b = o.Picture.Bitmap();
        const TPoint corner = Corner(o, at[k]);
        bool ok = skin && (o.Transparent || (FaceColour(pic, corner) == skin && outline.Contains(corner.x, corner.y)));
        for (std::int32_t y = 0; ok && y < b.Height; ++y)
            for (std::int32_t x = 0; x < b.Width; ++x) {
                const std::int32_t px = at[k].x + x, py = at[k].y + y;
                // An opaque overlay covers its rectangle: only its edge has to meet the skin.
                const bool edge = x == 0 || y == 0 || x == b.Width - 1 || y == b.Height - 1;
                if (!Draws(o, at[k], px, py) || (!o.Transparent && !edge)) continue;
                // A resting mouth that every mouth covers never shows beside an expression.
                const bool covered = Draws(overlays[0], l.Mouth1, px, py) && Draws(overlays[1], l.Mouth2, px, py) &&
                                     Draws(overlays[2], l.Mouth3, px, py);
                if (!outline.Contains(px, py) || (pic.Pixel(px, py) != *skin && !covered)) ok = false;
            }
        if (!ok) off.push_back(o.Name);
    }
    return off;
}

// The program keeps MaxRegionPoints of a polygon and drops the rest, so the counts are read
// here as the settings file declares them.
std::vector<std::string> TooManyPoints(TIniFile& ini, const std::string& section, std::int32_t numRegs) {
    const std::string counts = ini.ReadString(section, "NumPoints", "0");
    std::vector<std::string> problems;
    std::int32_t pos = 1;
    for (std::int32_t r = 0; r < numRegs; ++r) {
        const std::int32_t n = ReadNumber(counts, pos);
        if (n > MaxRegionPoints)
            problems.push_back("polygon " + std::to_string(r + 1) + " declares " + std::to_string(n) +
                               " points, more than " + std::to_string(MaxRegionPoints));
    }
    return problems;
}

TFaceReport CheckFace(TIniFile& ini, const std::string& name, int number, TFaceGeometry& g,
                      const std::vector<TOverlay>& overlays) {
    TFaceReport r;
    r.Number = number;
    r.Name = name;
    if (!ReadFaceDescription(ini, name, g)) {
        r.Problems.push_back("no section [" + name + "]");
        return r;
    }
    r.Problems = TooManyPoints(ini, name, g.NumRegs);
    TBitmap pic;
    try {
        pic = LoadBmpFile("faces/" + std::to_string(number) + ".bmp");
    } catch (const Exception& e) {
        r.Problems.push_back(e.what());
        return r;
    }
    const TPixelMask outline = FaceOutline(g, pic.Width, pic.Height);
    r.OutlineDisagreement = Disagreement(pic, outline);
    const TPixelMask whites[2] = {WhiteRegion(pic, Middle(g, 0)), WhiteRegion(pic, Middle(g, 1))};
    r.PupilEscapes = PupilEscapes(g, whites);
    r.PupilTravel = PupilTravel(g, whites);
    if (g.Blink) r.LidFaults = LidFaults(pic, outline, g, whites);
    if (g.HasExpressions) r.OverlaysOffSkin = OverlaysOffSkin(pic, outline, g, number, overlays);
    return r;
}

// The working folder for the life of the object, then the one before, however the check ends.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::string& folder) : FPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~TWorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(FPrevious, ignored);
    }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    std::filesystem::path FPrevious;
};

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    return text;
}

}  // namespace

std::vector<TFaceReport> CheckFaces(const std::string& folder) {
    const std::vector<TOverlay> overlays = LoadOverlays();
    const TWorkingFolder here(folder);
    TIniFile ini(SettingsFile);
    const TCatalogue catalogue = ReadCatalogue(ini);
    TFaceGeometry g;  // carried from face to face, as the face window keeps it
    std::vector<TFaceReport> reports;
    for (std::size_t i = 0; i < catalogue.Names.size(); ++i)
        reports.push_back(CheckFace(ini, catalogue.Names[i], int(i), g, overlays));
    // What stops the program at start-up goes with the first face: the catalogue always has one.
    std::vector<std::string> fatal;
    if (!FileExists(SettingsFile)) fatal.push_back(OneLine(CorruptSettings));
    for (const std::string& p : catalogue.Problems) fatal.push_back(OneLine(p));
    std::vector<std::string>& first = reports.front().Problems;
    first.insert(first.begin(), fatal.begin(), fatal.end());
    return reports;
}
