#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/PngReader.h"
#include "platform/qt/Backend.h"
#include "tests/qt/TempFolder.h"
#include "tests/support/PngFile.h"

namespace {

// The largest difference of a channel, alpha included, between two pictures of one size.
int Worst(const TBitmap& a, const TBitmap& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int(a.Pixels[i] >> shift & 0xFF) - int(b.Pixels[i] >> shift & 0xFF)));
        if (!a.Alpha.empty() && !b.Alpha.empty()) worst = std::max(worst, std::abs(int(a.Alpha[i]) - int(b.Alpha[i])));
    }
    return worst;
}

// Kind by kind, our reader gives what Qt's decoder gives read whole and then reduced, alpha
// included; 16-bit samples within a step, Qt rounding them where ours takes the high byte. Not
// 16-bit colour with a colour key: Qt 6.4 reads its 6-byte pixels as if they were 8 bytes.
TEST(QtPngReader, GivesWhatQtsDecoderGives) {
    qt::EnsureApplication();
    const TempFolder dir;
    struct TKind {
        const char* what;
        std::uint8_t colourType, depth;
        std::uint32_t paletteSize;
        bool keyed;
    };
    const std::vector<TKind> kinds = {
        {"grey 1", 0, 1, 0, false},
        {"grey 4 keyed", 0, 4, 0, true},
        {"grey 8", 0, 8, 0, false},
        {"grey 8 keyed", 0, 8, 0, true},
        {"grey 16", 0, 16, 0, false},
        {"grey 16 keyed", 0, 16, 0, true},
        {"colour 8", 2, 8, 0, false},
        {"colour 8 keyed", 2, 8, 0, true},
        {"colour 16", 2, 16, 0, false},
        {"palette 2", 3, 2, 3, false},
        {"palette 4 keyed", 3, 4, 16, true},
        {"palette 8", 3, 8, 200, false},
        {"grey and alpha 8", 4, 8, 0, false},
        {"grey and alpha 16", 4, 16, 0, false},
        {"colour and alpha 8", 6, 8, 0, false},
        {"colour and alpha 16", 6, 16, 0, false},
    };
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.what);
        const testpng::TPicture p = testpng::Sampled(k.colourType, k.depth, k.paletteSize, k.keyed, 37, 29);
        const testpng::TBytes bytes = testpng::File(p);
        dir.Write("kind.png", std::string(bytes.begin(), bytes.end()));
        const TBitmap whole = LoadPictureFile(dir / "kind.png");
        const TBitmap system = ReduceBitmap(whole, 3);
        const auto ours = ReadPngReduced(bytes, 3);
        ASSERT_TRUE(ours);
        ASSERT_EQ(ours->Width, system.Width);
        ASSERT_EQ(ours->Height, system.Height);
        EXPECT_EQ(ours->Alpha.empty(), system.Alpha.empty());
        EXPECT_LE(Worst(*ours, system), k.depth == 16 ? 2 : 0);
    }
}

}  // namespace
