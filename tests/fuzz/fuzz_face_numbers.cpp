// Every face key fed raw: the input's bytes are little-endian 32-bit numbers (zero past the
// end) for the pictures' sizes, the saved place, the cursor and two faces' keys; the rest are
// outline points, near the picture unless the input asks for far ones. The window starts on
// the first face, ticks, paints, switches faces from the menu and cuts its outline each time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/FaceWindowRun.h"

namespace {

class TNumbers {
public:
    TNumbers(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    std::uint32_t Next() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i, ++FPos)
            if (FPos < FSize) v |= std::uint32_t(FData[FPos]) << (8 * i);
        return v;
    }
    std::string Signed() { return std::to_string(std::int32_t(Next())); }
    std::string Unsigned() { return std::to_string(Next()); }
    bool AtEnd() const { return FPos >= FSize; }

private:
    const std::uint8_t* FData;
    std::size_t FSize, FPos = 0;
};

std::string Face(TNumbers& n) {
    std::string s = "NumRegs=" + n.Signed() + "\nNumPoints=";
    for (int r = 0; r < MaxRegions; ++r) s += (r ? "," : "") + n.Unsigned();
    for (const char* key : {"CenterX", "CenterY", "Sep", "Dim", "Dim2", "DimY", "PupW", "PupH", "Expr"})
        s += std::string("\n") + key + "=" + n.Signed();
    // Blinking on for half the inputs, its lids of any size.
    s += "\nBlink=" + std::to_string(n.Next() % 2) + "\nEyeW=" + n.Signed() + "\nEyeH=" + n.Signed();
    return s + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TNumbers n(data, size);
    // Pictures stay small: their size is not what this looks for.
    const std::uint32_t width = n.Next();
    fuzz::Picture(0, std::int32_t(width % 64 + 1), std::int32_t(n.Next() % 64 + 1));
    fuzz::Picture(1, std::int32_t(n.Next() % 64 + 1), std::int32_t(n.Next() % 64 + 1));
    std::string ini = "[Settings]\nGuy=0\nNames=A,B\nX=" + n.Signed() + "\nY=" + n.Signed() + "\n";
    std::vector<TPoint> cursor;
    for (int i = 0; i < 3; ++i) {
        const auto x = std::int32_t(n.Next());
        cursor.push_back({x, std::int32_t(n.Next())});
    }
    const std::string a = Face(n), b = Face(n);
    std::string points;
    // Points far off the picture cost the headless region seconds, so only inputs that ask
    // for them (the first picture's width with its top bit set) have them.
    const bool far = width >> 31 != 0;
    while (!n.AtEnd()) {
        const std::uint32_t v = n.Next();
        points += (points.empty() ? "" : ",") + std::to_string(far ? v : v % 256);
    }
    ini += "[A]\n" + a + "PointList=" + points + "\n[B]\n" + b + "PointList=" + points + "\n";
    fuzz::Run(ini, cursor, {1, 0, 1});
    return 0;
}
