/*
 * Turns one section of the settings file into the geometry of a face. ReadFaceDescription reads
 * each key with a default, hands the eye keys to DeriveEyes, then walks two number lists side by
 * side with ReadNumber: NumPoints says how many coordinate pairs of PointList belong to each
 * polygon. Both positions only move forward, so the polygons must be read in order.
 */
#include "config/FaceDescription.h"

#include <algorithm>
#include <limits>

#include "platform/Types.h"

std::int32_t ReadNumber(const std::string& Text, std::int32_t& Pos) {
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    const std::int64_t length = static_cast<std::int64_t>(Text.size());
    std::int64_t pos = Pos;
    // A character that is no digit, or a position outside the text, gives 0. From position 1,
    // "12,7" gives 12 and position 4, then 7 and position 6. A minus sign reads as 0 and the
    // digits after it become the next number.
    while (pos >= 1 && pos <= length && Text[size_t(pos - 1)] >= '0' && Text[size_t(pos - 1)] <= '9') {
        // Capping at each digit keeps the value small enough that the next multiplication by ten
        // fits 64 bits, however long the run.
        value = std::min(value * 10 + (Text[size_t(pos - 1)] - '0'), Max);
        ++pos;
    }
    // One separator is consumed; at the end of the text the position becomes length + 2.
    Pos = static_cast<std::int32_t>(std::min(pos + 1, Max));
    return static_cast<std::int32_t>(value);
}

void DeriveEyes(const TSectionEyes& k, TFaceGeometry& g) {
    g.LeftEyeX = SaturateInt32(std::int64_t(k.CenterX) - k.Sep);
    g.RightEyeX = SaturateInt32(std::int64_t(k.CenterX) + k.Sep);
    g.LeftEyeY = g.RightEyeY = k.CenterY;
    g.Dim = k.Dim;
    g.Dim2 = k.Dim2;
    g.DimY = k.DimY;
    g.PupW = k.PupW;
    g.PupH = k.PupH;
}

bool ReadFaceDescription(TIniFile& ini, const std::string& section, TFaceGeometry& g) {
    if (!ini.SectionExists(section)) return false;
    // Only the upper end is limited, to fit the arrays; zero or a negative count skips the polygon
    // loop below.
    g.NumRegs = std::min(ini.ReadInteger(section, "NumRegs", 1), MaxRegions);
    const std::string pointList = ini.ReadString(section, "PointList", "0,0");
    TSectionEyes eyes;
    eyes.Sep = ini.ReadInteger(section, "Sep", eyes.Sep);
    eyes.CenterX = ini.ReadInteger(section, "CenterX", eyes.CenterX);
    eyes.CenterY = ini.ReadInteger(section, "CenterY", eyes.CenterY);
    eyes.Dim = ini.ReadInteger(section, "Dim", eyes.Dim);
    eyes.Dim2 = ini.ReadInteger(section, "Dim2", eyes.Dim2);
    eyes.DimY = ini.ReadInteger(section, "DimY", eyes.DimY);
    eyes.PupW = ini.ReadInteger(section, "PupW", eyes.PupW);
    eyes.PupH = ini.ReadInteger(section, "PupH", eyes.PupH);
    DeriveEyes(eyes, g);
    g.HasExpressions = ini.ReadInteger(section, "Expr", 1) == 1;
    g.EyeW = ini.ReadInteger(section, "EyeW", 0);
    g.EyeH = ini.ReadInteger(section, "EyeH", 0);
    g.Blink = ini.ReadInteger(section, "Blink", 0) == 1 && g.EyeW >= 1 && g.EyeH >= 1;

    const std::string numPoints = ini.ReadString(section, "NumPoints", "0");
    std::int32_t pointsPos = 1, countsPos = 1;
    for (std::int32_t r = 0; r < g.NumRegs; ++r) {
        const std::int32_t n = ReadNumber(numPoints, countsPos);
        g.RegionPointCount[r] = std::min(n, MaxRegionPoints);
        // Points beyond the limit are read and dropped, so the next polygon still lines up.
        for (std::int32_t k = 0; k < n; ++k) {
            // Past the end of the text every coordinate is 0: nothing more to consume.
            if (k >= MaxRegionPoints && pointsPos > std::int32_t(pointList.size())) break;
            // A count of 250 stores 200 points and still consumes all 500 numbers. When the list
            // is too short, the points it lacks are stored as 0,0.
            const std::int32_t x = ReadNumber(pointList, pointsPos);
            const std::int32_t y = ReadNumber(pointList, pointsPos);
            if (k < MaxRegionPoints) g.RegionPoints[r][k] = {x, y};
        }
    }
    return true;
}
