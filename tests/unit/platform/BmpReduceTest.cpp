/*
 * Checks that loading a big bitmap at reduced size gives the same pixels as decoding it whole and
 * reducing it afterwards. Bitmap builds a file of a given TKind in memory, with RleData supplying
 * the compressed kinds, and a seed fixes all its random parts. The file then goes two ways:
 * through DecodeBmp and Reduced, and through the loaders that are given a least size; ExpectSame
 * compares the ends. Damaged files must fail with the same message both ways, and the pictures of
 * the conformance suite are compared too where they are present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/headless/Headless.h"

#ifndef DIVO_TESTDATA_DIR
// Used when the build does not define the folder itself. If it is not there, the suite test is
// skipped rather than failed.
#define DIVO_TESTDATA_DIR "/work/shared/testdata"
#endif

namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<std::uint8_t>;

// Writes the low byte first, as BMP stores its numbers. It does not grow b, which must already
// reach past at + bytes.
void Put(TBytes& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

struct TKind {
    const char* what;
    std::uint32_t headerSize;  // 64: OS/2 2.x, whose compression 4 is RLE24
    std::uint16_t bits;
    std::uint32_t compression;
    bool topDown;
    std::vector<std::uint32_t> masks;  // after a 40-byte header, for bit fields
};

// Runs, literals, deltas within and across rows, early ends of line and an early end of the
// bitmap, bottom row first; the colours random.
TBytes RleData(const TKind& k, std::int32_t w, std::int32_t h, std::mt19937& random) {
    TBytes d;
    const auto colour = [&](unsigned n) {
        for (unsigned i = 0; i < n; ++i) d.push_back(std::uint8_t(random()));
    };
    const unsigned pixelBytes = k.bits == 24 ? 3 : 1;
    std::int32_t x = 0;
    for (std::int32_t y = 0; y < h;) {
        // The pixels left in this row. No record below takes more than this, so the data never
        // runs past the row's end.
        const std::int32_t left = w - x;
        if (left == 0 || random() % 10 == 0) {
            // The last row always ends here, so y never reaches h. In the upper half of the
            // picture, the bitmap may also stop early and leave rows unwritten.
            if (y == h - 1 || (y > h / 2 && random() % 8 == 0)) break;
            d.insert(d.end(), {0, 0});
            x = 0;
            ++y;
        } else if (random() % 8 == 0) {
            // dx may be the whole of left, which puts x at the row's end and makes the next record
            // an end of line. dy stays 0 on the last row, so a delta cannot leave the picture.
            const auto dx = std::int32_t(random() % unsigned(left + 1)),
                       dy = y + 1 < h ? std::int32_t(random() % 2) : 0;
            d.insert(d.end(), {0, 2, std::uint8_t(dx), std::uint8_t(dy)});
            x += dx;
            y += dy;
        } else if (left >= 3 && random() % 2 == 0) {
            // Literals have 3 to 8 pixels and never more than left. They start at 3 because after
            // a zero byte the values 0, 1 and 2 mean end of line, end of bitmap and delta.
            const auto n = unsigned(3 + random() % unsigned(std::min(left - 2, 6)));
            d.insert(d.end(), {0, std::uint8_t(n)});
            // Four-bit pixels go two to a byte, and literal data is padded to an even number of
            // bytes: 5 pixels need 3 bytes and take 4.
            const unsigned bytes = k.bits == 4 ? (n + 1) / 2 : n * pixelBytes;
            colour(bytes + bytes % 2);
            x += std::int32_t(n);
        } else {
            // A run's count must be at least 1, as a zero byte would begin one of the escapes
            // above.
            const auto n = unsigned(1 + random() % unsigned(std::min(left, 6)));
            d.push_back(std::uint8_t(n));
            colour(pixelBytes);
            x += std::int32_t(n);
        }
    }
    d.insert(d.end(), {0, 1});
    return d;
}

// A file of the kind with random pixels and a palette one entry short, so that some pixels
// are past it.
TBytes Bitmap(const TKind& k, std::int32_t w, std::int32_t h, std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::size_t colours = k.bits <= 8 ? (std::size_t(1) << k.bits) - 1 : 0;
    // The file header's 14 bytes, the info header, then masks and palette at 4 bytes an entry. For
    // 8 bits with a 40-byte header that is 54 + 4 * 255 = 1074.
    const std::size_t offset = 14 + k.headerSize + 4 * (k.masks.size() + colours);
    TBytes b(offset);
    // Compression 4 means RLE24 only together with the 64-byte header, so both are tested.
    const bool rle = k.compression == 1 || k.compression == 2 || (k.compression == 4 && k.headerSize == 64);
    TBytes data;
    if (rle) {
        data = RleData(k, w, h, random);
    } else {
        // Rows are padded to whole groups of 4 bytes: 13 pixels of 24 bits are 39 bytes and take
        // 40.
        data.resize((std::size_t(w) * k.bits + 31) / 32 * 4 * std::size_t(h));
        for (auto& byte : data) byte = std::uint8_t(random());
    }
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, std::uint32_t(offset + data.size()), 4);
    Put(b, 10, std::uint32_t(offset), 4);
    Put(b, 14, k.headerSize, 4);
    Put(b, 18, std::uint32_t(w), 4);
    // A negative height marks a file whose rows are stored top row first.
    Put(b, 22, std::uint32_t(k.topDown ? -h : h), 4);
    Put(b, 26, 1, 2);
    Put(b, 28, k.bits, 2);
    Put(b, 30, k.compression, 4);
    Put(b, 46, std::uint32_t(colours), 4);
    // The masks follow the header directly and the palette follows them. Each write moves at on by
    // 4 and uses the place it had before.
    std::size_t at = 14 + k.headerSize;
    for (const std::uint32_t m : k.masks) Put(b, (at += 4) - 4, m, 4);
    for (std::size_t i = 0; i < colours; ++i) Put(b, (at += 4) - 4, random() & 0xFFFFFF, 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// The whole decode, reduced as a decoder reading top row first reduces it.
TBitmap Reduced(const TBitmap& whole, std::int32_t factor) {
    TPictureReducer reducer(whole.Width, whole.Height, factor, false);
    // The reducer takes rows in order from the top, the order in which Pixels holds them, and is
    // asked for its result after the last.
    for (std::int32_t y = 0; y < whole.Height; ++y) reducer.AddRow(&whole.Pixels[std::size_t(y) * whole.Width]);
    return reducer.Take();
}

void ExpectSame(const TBitmap& expected, const TBitmap& actual) {
    // The sizes are asserted first, because differing pixel lists would say little if the shapes
    // already differ.
    ASSERT_EQ(actual.Width, expected.Width);
    ASSERT_EQ(actual.Height, expected.Height);
    EXPECT_EQ(actual.Pixels, expected.Pixels);
    EXPECT_TRUE(actual.Alpha.empty());
}

// A big bitmap is reduced as its rows are read: the same as reducing the whole decode, for
// every kind the reader knows, bottom-up and top-down, with blocks cut short at the right and
// bottom edges.
TEST(ReducedBitmap, EqualsTheWholeDecodeReducedForEveryKind) {
    const std::vector<TKind> kinds = {
        {"1 bit", 40, 1, 0, false, {}},
        {"1 bit, top-down", 40, 1, 0, true, {}},
        {"4 bits", 40, 4, 0, false, {}},
        {"8 bits, top-down", 40, 8, 0, true, {}},
        {"16 bits, 5-5-5", 40, 16, 0, false, {}},
        {"16 bits, 5-6-5 fields, top-down", 40, 16, 3, true, {0xF800, 0x07E0, 0x001F}},
        {"24 bits", 40, 24, 0, false, {}},
        {"24 bits, top-down", 40, 24, 0, true, {}},
        {"24 bits, OS/2", 64, 24, 0, false, {}},
        {"32 bits", 40, 32, 0, false, {}},
        {"32 bits, 10-10-10 fields", 40, 32, 3, false, {0x3FF00000, 0x000FFC00, 0x000003FF}},
        {"RLE8", 40, 8, 1, false, {}},
        {"RLE4", 40, 4, 2, false, {}},
        {"RLE24", 64, 24, 4, false, {}},
    };
    struct TSize {
        // atLeast is the length that the longer side must keep: 13 with at least 6 allows a factor
        // of 2, and with at least 4 a factor of 3. At factor 2 the last block across 13 pixels is
        // one pixel wide.
        std::int32_t w, h, atLeast;
    };
    // Factors 2, 3 and 6; a side a whole number of blocks, and one block short.
    const std::vector<TSize> sizes = {{13, 10, 6}, {13, 10, 4}, {31, 40, 6}, {12, 12, 6}};
    Headless::Reset();
    Headless::TTempFolder folder;
    std::uint32_t seed = 1;
    for (const TKind& k : kinds) {
        for (const TSize& s : sizes) {
            SCOPED_TRACE(std::string(k.what) + ", " + std::to_string(s.w) + " x " + std::to_string(s.h) +
                         " for at least " + std::to_string(s.atLeast));
            const TBytes file = Bitmap(k, s.w, s.h, seed++);
            folder.Write("big.bmp", file);
            const TBitmap whole = DecodeBmp(file.data(), file.size(), "big.bmp");
            const std::int32_t factor = ReductionFactor(s.w, s.h, s.atLeast);
            // With a factor of 1 nothing would be reduced, and the comparisons below would prove
            // nothing.
            ASSERT_GT(factor, 1);
            ExpectSame(Reduced(whole, factor), LoadPictureFile("big.bmp", nullptr, s.atLeast));
            ExpectSame(Reduced(whole, factor), LoadBitmapFile("big.bmp", s.atLeast));
        }
    }
}

TEST(ReducedBitmap, RefusesADamagedBitmapAsTheWholeDecodeDoes) {
    Headless::Reset();
    Headless::TTempFolder folder;
    TBytes file = Bitmap({"RLE8", 40, 8, 1, false, {}}, 40, 40, 7);
    file.resize(file.size() - 6);  // the last runs and the end marker
    // Brings the size in the header into line with the shortened file, so that the pixel data is
    // the only thing wrong with it.
    Put(file, 2, std::uint32_t(file.size()), 4);
    folder.Write("cut.bmp", file);
    std::string whole, reduced;
    try {
        DecodeBmp(file.data(), file.size(), "cut.bmp");
    } catch (const EInvalidGraphic& e) {
        whole = e.what();
    }
    try {
        LoadPictureFile("cut.bmp", nullptr, 10);
    } catch (const EInvalidGraphic& e) {
        reduced = e.what();
    }
    // An empty string means that nothing was thrown. Checking this first keeps two decodes that
    // both succeed from passing as equal.
    EXPECT_NE(whole, "");
    EXPECT_EQ(reduced, whole);
}

// The conformance suite's pictures, each of its own kind, reduced by 2 and by 3.
TEST(ReducedBitmap, SuitePicturesReduceAsTheirWholeDecode) {
    const fs::path suite = fs::path(DIVO_TESTDATA_DIR) / "bmpsuite";
    if (!fs::is_directory(suite)) GTEST_SKIP() << suite << " is absent";
    // Counts the comparisons, so a suite folder with no usable pictures fails at the end instead
    // of passing unnoticed.
    int compared = 0;
    for (const char* folder : {"good", "questionable"}) {
        for (const auto& entry : fs::directory_iterator(suite / folder)) {
            if (entry.path().extension() != ".bmp") continue;
            SCOPED_TRACE(entry.path().string());
            TBitmap whole;
            try {
                whole = LoadBmpFile(entry.path().string());
            } catch (const EInvalidGraphic&) {
                continue;  // refused whole, as the questionable ones may be
            }
            for (const std::int32_t factor : {2, 3}) {
                const std::int32_t longer = std::max(whole.Width, whole.Height);
                // Skips pictures so small that the longer side would shrink to a single pixel.
                if (longer < 2 * factor) continue;
                const std::int32_t atLeast = longer / factor;
                // The factor is worked out again from atLeast, as the loader has only that to go
                // by. It can exceed the loop's factor: a side of 8 with factor 3 gives atLeast 2,
                // which a reduction by 4 meets as well.
                ExpectSame(Reduced(whole, ReductionFactor(whole.Width, whole.Height, atLeast)),
                           LoadPictureFile(entry.path().string(), nullptr, atLeast));
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
