#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/JpegReader.h"
#include "platform/Native.h"
#include "platform/Picture.h"

namespace {

// The fixtures of the unit tests (tests/unit/platform/jpeg/make.sh), mostly a smooth 192 x 144
// picture with a sharp-edged disc.
std::string FixturePath(const std::string& name) {
    return std::string(DIVO_SOURCE_DIR) + "/tests/unit/platform/jpeg/" + name;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Our reader decodes a block at the output's scale and averages what is left; the system's
// decoder decodes every pixel and the reducer averages them all. On smooth parts the two agree
// to a level or so; at a sharp edge the scaled transform, which takes the cosines at each
// output pixel's centre rather than averaging over it, may ring by up to about a tenth of the
// edge's height (a dark blue disc on orange: about 20 levels).
TEST(JpegReader, CloseToTheSystemsDecoder) {
    TApplication app;
    app.Initialize();  // COM, as the program's start does
    const char* const kinds[] = {"photo-420.jpg",
                                 "photo-444.jpg",
                                 "photo-422.jpg",
                                 "photo-grey.jpg",
                                 "photo-progressive.jpg",
                                 "photo-restart.jpg",
                                 "photo-restart-progressive.jpg",
                                 "baseline-420.jpg",
                                 "progressive-420.jpg",
                                 "separate-scans.jpg"};
    for (const char* kind : kinds)
        for (int factor : {2, 4, 8, 3, 6, 16}) {
            SCOPED_TRACE(std::string(kind) + ", reduced by " + std::to_string(factor));
            const std::string path = FixturePath(kind);
            const auto ours = ReadJpegReduced(Bytes(path), factor);
            ASSERT_TRUE(ours.has_value());
            const TBitmap theirs = native::DecodePicture(Bytes(path), path, TPictureFormat::Jpeg, factor);
            ASSERT_EQ(ours->Width, theirs.Width);
            ASSERT_EQ(ours->Height, theirs.Height);
            double total = 0;
            int worst = 0;
            for (std::size_t i = 0; i < theirs.Pixels.size(); ++i)
                for (int shift : {0, 8, 16}) {
                    const int d =
                        std::abs(int(ours->Pixels[i] >> shift & 0xFF) - int(theirs.Pixels[i] >> shift & 0xFF));
                    total += d;
                    worst = std::max(worst, d);
                }
            const double mean = total / double(theirs.Pixels.size() * 3);
            EXPECT_LE(mean, 2.0) << "worst " << worst;
            EXPECT_LE(worst, 24) << "mean " << mean;
        }
}

}  // namespace
