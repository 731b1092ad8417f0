#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Picture.h"
#include "tests/win32/TempFolder.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const TBytes& b, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < b.size(); ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t Adler32(const TBytes& b) {
    std::uint32_t a = 1, s = 0;
    for (std::uint8_t byte : b) {
        a = (a + byte) % 65521;
        s = (s + a) % 65521;
    }
    return s << 16 | a;
}

void PutBig(TBytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
}

void Chunk(TBytes& png, const char* type, const TBytes& data) {
    PutBig(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBig(png, Crc32(png, start));
}

// A zlib stream of stored deflate blocks: no compression, so no encoder beyond framing.
TBytes Zlib(const TBytes& raw) {
    TBytes z = {0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    PutBig(z, Adler32(raw));
    return z;
}

// An 8-bit PNG of the pixels (0xAARRGGBB), truecolour with alpha or without.
std::string Png(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb, bool alpha) {
    TBytes ihdr;
    PutBig(ihdr, width);
    PutBig(ihdr, height);
    ihdr.insert(ihdr.end(), {8, std::uint8_t(alpha ? 6 : 2), 0, 0, 0});
    TBytes raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = argb[y * width + x];
            raw.insert(raw.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
            if (alpha) raw.push_back(std::uint8_t(p >> 24));
        }
    }
    TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", {});
    return std::string(png.begin(), png.end());
}

class PictureTest : public ::testing::Test {
protected:
    PictureTest() { app.Initialize(); }  // COM, as the program's start does
    TApplication app;
    TempFolder folder;
};

// Colours under every alpha, clear ones too: nothing premultiplied, nothing lost.
const std::vector<std::uint32_t> Argb = {0xFF102030, 0x80A0B0C0, 0x00FF8040, 0x01FFFFFF, 0xFE000000, 0x7F123456};

TEST_F(PictureTest, WicDecodesAPngWithAlphaExactly) {
    folder.Write("alpha.png", Png(3, 2, Argb, true));
    const TBitmap bmp = LoadPictureFile(folder / "alpha.png");
    ASSERT_EQ(bmp.Width, 3);
    ASSERT_EQ(bmp.Height, 2);
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> alpha;
    for (std::uint32_t p : Argb) {
        pixels.push_back(p & 0xFFFFFF);
        alpha.push_back(std::uint8_t(p >> 24));
    }
    EXPECT_EQ(bmp.Pixels, pixels);
    EXPECT_EQ(bmp.Alpha, alpha);
}

TEST_F(PictureTest, APngWithoutAlphaHasNone) {
    folder.Write("plain.png", Png(3, 2, Argb, false));
    const TBitmap bmp = LoadPictureFile(folder / "plain.png");
    EXPECT_EQ(bmp.Pixels.size(), 6u);
    EXPECT_EQ(bmp.Pixel(1, 0), 0xA0B0C0u);
    EXPECT_TRUE(bmp.Alpha.empty());
}

TEST_F(PictureTest, ABrokenPngIsRefusedWithTheSystemsWordAndTheFileName) {
    std::string png = Png(3, 2, Argb, true);
    png.resize(png.size() - 30);  // the pixel data ends early
    folder.Write("cut.png", png);
    try {
        LoadPictureFile(folder / "cut.png");
        ADD_FAILURE() << "a cut PNG decoded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(std::string(e.what()).rfind(folder / "cut.png" + ": can't ", 0), 0u) << e.what();
    }
}

}  // namespace
