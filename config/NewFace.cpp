/*
 * Builds the settings of a face made from a picture: its name, its eyes and the changes that store
 * it. PlaceEyes subtracts half the pupil's size, so PupW and PupH must be set first, as
 * SuggestPupils does. EyesOf and AddFaceChanges then read the same fields, one for geometry and
 * the other for the settings file, in the form ReadFaceDescription reads back.
 */
#include "config/NewFace.h"

#include <algorithm>
#include <cmath>

#include "config/FaceDescription.h"
#include "config/Settings.h"

namespace {

std::string Trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The floor keeps a pupil and some reach for eyes close together: a distance of 5 times 4/14 is
// 1.43, which rounds to 1 and is raised to 2.
std::int32_t Scaled(std::int32_t distance, double factor, std::int32_t least) {
    return std::max(least, static_cast<std::int32_t>(std::lround(distance * factor)));
}

// Appends the items with commas between, never prepending: GCC 12 warns falsely on "," + s.
void AppendListed(std::string& list, const std::string& item) {
    if (!list.empty()) list += ',';
    list += item;
}

}  // namespace

std::string CleanFaceName(const std::string& Raw) {
    std::string s;
    // A comma would split the entry in Names, and brackets mark section headers. The cast keeps
    // bytes above 0x7F, which are negative where char is signed and would otherwise be dropped.
    for (const char c : Raw)
        if (c != ',' && c != '[' && c != ']' && c != '&' && static_cast<unsigned char>(c) >= 0x20) s += c;
    // Trimming after each semicolon brings the next one to the front, so "; ;Bob" ends as "Bob".
    s = Trimmed(s);
    while (!s.empty() && s.front() == ';') s = Trimmed(s.substr(1));
    // The cut counts bytes and can leave a blank at the end, hence the second trim.
    if (s.size() > MaxFaceNameLength) s = Trimmed(s.substr(0, MaxFaceNameLength));
    if (s.empty() || s == "-") return "Face";
    return s;
}

bool SameFaceName(const std::string& a, const std::string& b) { return IniText::SameName(a, b); }

std::string UniqueFaceName(const std::string& Name, const std::function<bool(const std::string&)>& Taken) {
    if (!Taken(Name)) return Name;
    for (int n = 2;; ++n) {
        std::string suffix = " ";
        suffix += std::to_string(n);
        // The name is shortened before the suffix goes on, so the result stays within
        // MaxFaceNameLength. The loop ends only when Taken returns false.
        std::string candidate = Trimmed(Name.substr(0, MaxFaceNameLength - suffix.size()));
        candidate += suffix;
        if (!Taken(candidate)) return candidate;
    }
}

// A distance of 28, twice the shipped one, gives pupils of 8 x 10 with a reach of 6, 4 and 6.
void SuggestPupils(std::int32_t EyeDistance, TNewFace& f) {
    // The shipped faces' eyes are 14 pixels apart with 4 x 5 pupils reaching 3 out, 2 in, 3 up and down.
    f.PupW = Scaled(EyeDistance, 4.0 / 14, 2);
    f.PupH = Scaled(EyeDistance, 5.0 / 14, 2);
    f.Dim = Scaled(EyeDistance, 3.0 / 14, 1);
    f.Dim2 = Scaled(EyeDistance, 2.0 / 14, 1);
    f.DimY = Scaled(EyeDistance, 3.0 / 14, 1);
}

void PlaceEyes(TPoint First, TPoint Second, TNewFace& f) {
    const TPoint left = First.x <= Second.x ? First : Second, right = First.x <= Second.x ? Second : First;
    // Halves are rounded up. Clicks at (40,60) and (53,60) with a 4 x 5 pupil give Sep 7, CenterX
    // 47 - 2 = 45 and CenterY 60 - 7 - 2 = 51.
    f.Sep = (right.x - left.x + 1) / 2;
    // A pupil's box starts at the eye's centre across and 7 pixels below it at rest.
    f.CenterX = std::max(0, (left.x + right.x + 1) / 2 - f.PupW / 2);
    f.CenterY = std::max(0, (left.y + right.y + 1) / 2 - 7 - f.PupH / 2);
}

TFaceGeometry EyesOf(const TNewFace& f) {
    TFaceGeometry g;
    // The values are matched by position, so their order must follow the fields of TSectionEyes.
    // The outline and HasExpressions keep their defaults.
    DeriveEyes({f.CenterX, f.CenterY, f.Sep, f.Dim, f.Dim2, f.DimY, f.PupW, f.PupH}, g);
    g.Blink = f.EyeW >= 1 && f.EyeH >= 1;
    g.EyeW = f.EyeW;
    g.EyeH = f.EyeH;
    return g;
}

// The name must already be clean and unique, as it becomes both an entry in Names and the
// section's name. A triangle (0,0), (10,0), (0,10) is written as NumPoints "3" and PointList
// "0,0,10,0,0,10".
std::vector<TIniChange> AddFaceChanges(const std::string& Names, const TNewFace& f) {
    std::string counts, points;
    for (const auto& polygon : f.Outline) {
        AppendListed(counts, std::to_string(polygon.size()));
        for (const TPoint& p : polygon) {
            AppendListed(points, std::to_string(p.x));
            AppendListed(points, std::to_string(p.y));
        }
    }
    std::vector<TIniChange> c = {
        TIniChange::Write(SettingsSection, "Names", Names.empty() ? f.Name : Names + "," + f.Name)};
    auto key = [&](const char* k, const std::string& v) { c.push_back(TIniChange::Write(f.Name, k, v)); };
    key("NumRegs", std::to_string(f.Outline.size()));
    key("NumPoints", counts);
    key("PointList", points);
    const std::pair<const char*, std::int32_t> numbers[] = {
        {"Sep", f.Sep},   {"CenterX", f.CenterX}, {"CenterY", f.CenterY},
        {"Dim", f.Dim},   {"Dim2", f.Dim2},       {"DimY", f.DimY},
        {"PupW", f.PupW}, {"PupH", f.PupH},       {"Expr", f.Expressions ? 1 : 0}};
    for (const auto& [k, v] : numbers) key(k, std::to_string(v));
    // Without both sizes the three keys are left out, and Blink then reads back as 0.
    if (f.EyeW >= 1 && f.EyeH >= 1) {
        key("Blink", "1");
        key("EyeW", std::to_string(f.EyeW));
        key("EyeH", std::to_string(f.EyeH));
    }
    key(AddedKey.c_str(), "1");
    return c;
}

// From "A,B,C", index 1 leaves "A,C" and index 0 leaves "B,C". An index past the last entry
// returns the text unchanged.
std::string NamesWithout(const std::string& Names, std::size_t Index) {
    size_t begin = 0;
    for (size_t i = 0; i < Index; ++i) {
        const size_t comma = Names.find(',', begin);
        if (comma == std::string::npos) return Names;
        begin = comma + 1;
    }
    const size_t comma = Names.find(',', begin);
    const size_t end = comma == std::string::npos ? Names.size() : comma;
    // The comma before the entry goes with it; the first entry takes the one after it.
    if (Index > 0) return Names.substr(0, begin - 1) + Names.substr(end);
    return comma == std::string::npos ? std::string() : Names.substr(comma + 1);
}
