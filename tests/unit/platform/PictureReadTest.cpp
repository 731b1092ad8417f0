#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/headless/Headless.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

std::uint32_t Crc32(const TBytes& b, std::size_t from, std::size_t to) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBig(TBytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
}

void Chunk(TBytes& png, const std::string& type, const TBytes& data) {
    PutBig(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    PutBig(png, Crc32(png, start, png.size()));
}

// A PNG's chunks as a decoder walks them; the data inside is not looked at.
TBytes Png(const std::vector<std::pair<std::string, TBytes>>& chunks) {
    TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks) Chunk(png, type, data);
    return png;
}

const TBytes Header(13, 1), Data(40, 7);
const TBytes WholePng = Png({{"IHDR", Header}, {"IDAT", Data}, {"IDAT", Data}, {"IEND", {}}});

TBytes Cut(TBytes b, std::size_t size) {
    b.resize(size);
    return b;
}

TBytes Flipped(TBytes b, std::size_t at) {
    b[at] ^= 0x40;
    return b;
}

// A progressive JPEG's markers: frame header, then three scans, each a header and coded data
// holding stuffed 0xFF bytes and a restart marker, and the end.
TBytes ProgressiveJpeg(bool end) {
    TBytes b = {0xFF, 0xD8, 0xFF, 0xE1, 0, 6, 0xFF, 0xD9, 0xFF, 0xD9,  // a thumbnail's end inside APP1
                0xFF, 0xC2, 0,    11,   8, 0, 1,    0,    1,    1,    1, 0x11, 0};
    const TBytes scan = {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0, 0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56};
    for (int i = 0; i < 3; ++i)
        for (const std::uint8_t byte : scan) b.push_back(byte);
    if (end) {
        b.push_back(0xFF);
        b.push_back(0xD9);
    }
    return b;
}

struct TDamageCase {
    const char* what;
    TPictureFormat format;
    TBytes bytes;
    std::string damage;  // empty: whole
};

TEST(PictureDamage, NamesWhatIsCutShortOrWrongAndWhere) {
    const std::size_t secondIdat = 8 + 25 + 52;
    const std::string d = "the picture is damaged or incomplete: ";
    const TBytes progressive = ProgressiveJpeg(true);
    const std::vector<TDamageCase> cases = {
        {"whole PNG", TPictureFormat::Png, WholePng, ""},
        {"PNG without its end", TPictureFormat::Png, Cut(WholePng, WholePng.size() - 12),
         d + "the file ends at byte 137, before the picture does"},
        {"PNG cut in a chunk", TPictureFormat::Png, Cut(WholePng, secondIdat + 20),
         d + "the file ends at byte 105, inside its IDAT chunk of byte 85"},
        {"PNG with a damaged byte", TPictureFormat::Png, Flipped(WholePng, secondIdat + 30),
         d + "its IDAT chunk at byte 85 is damaged (its checksum is wrong)"},
        {"PNG with no pixels", TPictureFormat::Png, Png({{"IHDR", Header}, {"IEND", {}}}), d + "it holds no pixels"},
        {"whole progressive JPEG", TPictureFormat::Jpeg, progressive, ""},
        {"JPEG without its end", TPictureFormat::Jpeg, ProgressiveJpeg(false),
         d + "the file ends at byte " + std::to_string(progressive.size() - 2) + ", before the picture does"},
        {"JPEG cut in its second scan", TPictureFormat::Jpeg, Cut(progressive, 23 + 17 + 12),
         d + "the file ends at byte 52, before the picture does"},
        {"JPEG cut in a scan header", TPictureFormat::Jpeg, Cut(progressive, 23 + 5),
         d + "the file ends at byte 28, before the picture does"},
        {"JPEG with junk for a marker", TPictureFormat::Jpeg, TBytes{0xFF, 0xD8, 0x12, 0x34, 0xFF, 0xD9},
         d + "there is no marker at byte 2"},
        {"a BMP is the BMP reader's to judge", TPictureFormat::Bmp, TBytes{'B', 'M'}, ""},
    };
    for (const TDamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PictureDamage(c.format, c.bytes).value_or(""), c.damage);
    }
}

TBitmap Picture(std::int32_t w, std::int32_t h, std::vector<std::uint32_t> pixels, std::vector<std::uint8_t> alpha) {
    TBitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels = std::move(pixels);
    b.Alpha = std::move(alpha);
    return b;
}

// Each pixel the average of its block, the blocks at the right and bottom edges narrower; a clear
// pixel's colour does not dull an opaque one's, though a block all clear keeps its colour.
TEST(PictureReducer, AveragesBlocksAndWeighsColoursByTheirOpacity) {
    const std::vector<std::uint32_t> argb = {
        0xFF000000, 0xFF0A141E, 0xFF646464,  //
        0xFF000000, 0xFF0A141E, 0x00FFFFFF,  //
        0x00102030, 0x00304050, 0xFFC8C8C8,
    };
    TPictureReducer r(3, 3, 2, true);
    for (int y = 0; y < 3; ++y) r.AddRow(&argb[std::size_t(y) * 3]);
    const TBitmap b = r.Take();
    ASSERT_EQ(b.Width, 2);
    ASSERT_EQ(b.Height, 2);
    EXPECT_EQ(b.Pixels, (std::vector<std::uint32_t>{0x050A0F, 0x646464, 0x203040, 0xC8C8C8}));
    EXPECT_EQ(b.Alpha, (std::vector<std::uint8_t>{255, 128, 0, 255}));

    TPictureReducer same(3, 1, 1, false);
    same.AddRow(argb.data());
    EXPECT_EQ(same.Take().Pixels, (std::vector<std::uint32_t>{0x000000, 0x0A141E, 0x646464}));

    // Without alpha every pixel counts alike, whichever way the rows come.
    for (const bool bottomUp : {false, true}) {
        SCOPED_TRACE(bottomUp ? "bottom row first" : "top row first");
        TPictureReducer opaque(3, 3, 2, false, bottomUp);
        for (int y = 0; y < 3; ++y) opaque.AddRow(&argb[std::size_t(bottomUp ? 2 - y : y) * 3]);
        const TBitmap o = opaque.Take();
        EXPECT_EQ(o.Pixels, (std::vector<std::uint32_t>{0x050A0F, 0xB2B2B2, 0x203040, 0xC8C8C8}));
        EXPECT_TRUE(o.Alpha.empty());
    }
}

// The stand-in decoder reduces as the system's does: what reaches the program is already small.
TEST(Picture, ABigPictureComesReducedWithItsLongerSideAtLeastAsAsked) {
    struct TCase {
        std::int32_t width, height, atLeast, factor;
    };
    const std::vector<TCase> cases = {
        {2559, 40, 1280, 1}, {2560, 40, 1280, 2}, {40, 8192, 1280, 6}, {8192, 8192, 0, 1}, {300, 200, 1280, 1},
    };
    Headless::Reset();
    Headless::TTempFolder folder;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " for " + std::to_string(c.atLeast));
        EXPECT_EQ(ReductionFactor(c.width, c.height, c.atLeast), c.factor);
        if (std::int64_t(c.width) * c.height > 1 << 20) continue;
        // An IHDR is all that is read before the stand-in decoder.
        TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        TBytes ihdr;
        PutBig(ihdr, std::uint32_t(c.width));
        PutBig(ihdr, std::uint32_t(c.height));
        ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
        Chunk(png, "IHDR", ihdr);
        folder.Write("big.png", png);
        std::vector<std::uint32_t> pixels(std::size_t(c.width) * std::size_t(c.height));
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i % 2 ? 0xC8C8C8 : 0x646464;
        Headless::SetDecodedPicture("big.png", Picture(c.width, c.height, pixels, {}));
        const TBitmap b = LoadPictureFile("big.png", nullptr, c.atLeast);
        EXPECT_EQ(b.Width, (c.width + c.factor - 1) / c.factor);
        EXPECT_EQ(b.Height, (c.height + c.factor - 1) / c.factor);
        if (c.factor == 2) {
            EXPECT_EQ(b.Pixel(0, 0), 0x969696u);  // 100 and 200 side by side
        }
    }
}

// The frame the system's decoder would hold is judged from the header alone: the largest a
// picture within 8192 on a side can have, 16 bits a channel with alpha, is just allowed.
TEST(Picture, AFrameTooBigToDecodeIsRefusedNamingItsSize) {
    const auto png = [](std::uint8_t depth, std::uint8_t colourType) {
        TBytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ihdr;
        PutBig(ihdr, 8192);
        PutBig(ihdr, 8192);
        ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, 0});
        Chunk(b, "IHDR", ihdr);
        return b;
    };
    // A frame header of the given number of 8-bit components.
    const auto jpeg = [](std::uint8_t components) {
        TBytes b = {0xFF, 0xD8, 0xFF, 0xC0, 0, std::uint8_t(8 + 3 * components), 8, 0x20, 0, 0x20, 0, components};
        // Byte by byte: mingw's GCC 12 sees a false overflow in an inserted list here.
        for (std::uint8_t c = 0; c < components; ++c) {
            b.push_back(std::uint8_t(c + 1));
            b.push_back(0x11);
            b.push_back(0);
        }
        return b;
    };
    struct TCase {
        const char* file;
        TBytes bytes;
        std::string refusal;  // empty: handed to the decoder
    };
    const std::vector<TCase> cases = {
        {"rgba16.png", png(16, 6), ""},
        {"rgb8.jpg", jpeg(3), ""},
        {"nine.jpg", jpeg(9), "the picture is 8192 x 8192 pixels, 576 MiB once decoded; at most 512 MiB"},
    };
    Headless::Reset();
    Headless::TTempFolder folder;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        folder.Write(c.file, c.bytes);
        try {
            LoadPictureFile(c.file, nullptr, 1280);
            ADD_FAILURE() << "decoded";
        } catch (const EInvalidGraphic& e) {
            // The stand-in decoder, reached, reads nothing.
            const std::string reason =
                c.refusal.empty() ? "PNG and JPEG pictures are read by the Windows build only" : c.refusal;
            EXPECT_EQ(e.what(), std::string(c.file) + ": " + reason);
        }
    }
}

}  // namespace
