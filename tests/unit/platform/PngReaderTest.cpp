/*
 * Checks ReadPngReduced against a plain reference kept here. A TPicture holds raw samples; testpng
 * encodes it as a PNG for the reader, while Argb and Reduced turn the same samples into the
 * expected bitmap through TPictureReducer. Both sides use that reducer, so these tests are about
 * decoding and not about averaging. Faulty files must give an empty result, and the last test
 * follows both outcomes through LoadPictureFile.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/PngReader.h"
#include "platform/headless/Headless.h"
#include "tests/support/PngFile.h"

namespace {

using testpng::TBytes;
using testpng::TPicture;

std::uint16_t Big16(const TBytes& b, std::size_t at) { return std::uint16_t(b[at] << 8 | b[at + 1]); }

// What a pixel of the picture is, in 0xAARRGGBB: low depths widened, 16 bits by their high byte.
std::uint32_t Argb(const TPicture& p, std::size_t pixel) {
    // Samples holds one 16-bit value per channel whatever the depth, so a pixel starts at its
    // index times the channel count.
    const std::uint16_t* s = &p.Samples[pixel * testpng::Channels(p.ColourType)];
    const auto eight = [&](std::uint16_t v) -> std::uint32_t {
        // Low depths are stretched so that the largest value becomes 255: at depth 2, 1 gives 1 *
        // 255 / 3 = 85 and 3 gives 255.
        return p.Depth == 16 ? v >> 8 : p.Depth == 8 ? v : v * 255u / ((1u << p.Depth) - 1);
    };
    // Means a colour key for types 0 and 2 only; for a palette the same bytes are opacities.
    const bool key = !p.Transparency.empty();
    switch (p.ColourType) {
        case 0:
            // The key is compared with the raw sample, before widening: two 16-bit greys that
            // differ only in the low byte look alike afterwards, but just one is the key. The
            // multiplication copies the grey into three channels, 0x40 to 0x404040.
            return (key && s[0] == Big16(p.Transparency, 0) ? 0u : 0xFF000000u) | eight(s[0]) * 0x010101u;
        case 2: {
            // The three channels must all match, each key value taking two bytes. A clear pixel
            // keeps its colour and loses only its opacity.
            const bool clear = key && s[0] == Big16(p.Transparency, 0) && s[1] == Big16(p.Transparency, 2) &&
                               s[2] == Big16(p.Transparency, 4);
            return (clear ? 0u : 0xFF000000u) | eight(s[0]) << 16 | eight(s[1]) << 8 | eight(s[2]);
        }
        case 3: {
            const std::uint8_t* rgb = &p.Palette[3 * std::size_t(s[0])];
            // The opacity list may be shorter than the palette; entries past its end are opaque.
            const std::uint32_t a = s[0] < p.Transparency.size() ? p.Transparency[s[0]] : 255u;
            return a << 24 | std::uint32_t(rgb[0]) << 16 | std::uint32_t(rgb[1]) << 8 | rgb[2];
        }
        case 4:
            return eight(s[1]) << 24 | eight(s[0]) * 0x010101u;
        default:
            return eight(s[3]) << 24 | eight(s[0]) << 16 | eight(s[1]) << 8 | eight(s[2]);
    }
}

// The alpha flag decides whether the expected bitmap carries opacities, so it must say what the
// reader should report, not what the samples hold.
TBitmap Reduced(const TPicture& p, std::int32_t factor, bool alpha) {
    TPictureReducer reducer(std::int32_t(p.Width), std::int32_t(p.Height), factor, alpha);
    std::vector<std::uint32_t> row(p.Width);
    for (std::uint32_t y = 0; y < p.Height; ++y) {
        for (std::uint32_t x = 0; x < p.Width; ++x) row[x] = Argb(p, std::size_t(y) * p.Width + x);
        reducer.AddRow(row.data());
    }
    return reducer.Take();
}

// keyed describes the file and alpha the result, and they can differ: a type 4 or 6 picture has
// alpha without a tRNS chunk.
struct TKind {
    const char* what;
    std::uint8_t colourType, depth;
    std::uint32_t paletteSize;
    bool keyed;  // a tRNS chunk: a colour key, or opacities for the first palette entries
    bool alpha;  // as the system's decoder reports it
    std::int32_t factor;
};

// Uses neither alpha nor factor, so their values in a TKind written only for this call have no
// effect.
TPicture Make(const TKind& k, std::uint32_t width, std::uint32_t height) {
    return testpng::Sampled(k.colourType, k.depth, k.paletteSize, k.keyed, width, height);
}

// Holds every pairing of colour type and depth that PNG allows; a new row here is tested without
// further code.
const std::vector<TKind> Kinds = {
    {"grey 1", 0, 1, 0, false, false, 2},
    {"grey 2", 0, 2, 0, false, false, 2},
    {"grey 4", 0, 4, 0, false, false, 3},
    {"grey 8", 0, 8, 0, false, false, 2},
    {"grey 16", 0, 16, 0, false, false, 2},
    {"grey 1 keyed", 0, 1, 0, true, true, 2},
    {"grey 4 keyed", 0, 4, 0, true, true, 2},
    {"grey 8 keyed", 0, 8, 0, true, true, 2},
    {"grey 16 keyed", 0, 16, 0, true, true, 3},
    {"colour 8", 2, 8, 0, false, false, 2},
    {"colour 16", 2, 16, 0, false, false, 2},
    {"colour 8 keyed", 2, 8, 0, true, true, 2},
    {"colour 16 keyed", 2, 16, 0, true, true, 2},
    {"palette 1", 3, 1, 2, false, false, 2},
    {"palette 2", 3, 2, 3, false, false, 2},
    {"palette 4", 3, 4, 16, true, true, 2},
    {"palette 8", 3, 8, 200, false, false, 2},
    {"palette 8 with opacities", 3, 8, 256, true, true, 4},
    {"grey and alpha 8", 4, 8, 0, false, true, 2},
    {"grey and alpha 16", 4, 16, 0, false, true, 2},
    {"colour and alpha 8", 6, 8, 0, false, true, 2},
    {"colour and alpha 16", 6, 16, 0, false, true, 3},
};

// Every kind, each row filtered its own way and the stream cut into many chunks, gives the
// picture's pixels reduced, with alpha where the system's decoder reports it.
TEST(PngReader, EachKindGivesItsPixelsReduced) {
    for (const TKind& k : Kinds) {
        SCOPED_TRACE(k.what);
        // Neither 13 nor 11 divides by the factors 2, 3 and 4, so the blocks at the right and
        // bottom are partial. At depths below 8 the rows also end inside a byte: 13 pixels of 1
        // bit take 2 bytes.
        const TPicture p = Make(k, 13, 11);
        const auto b = ReadPngReduced(testpng::File(p), k.factor);
        // Stops here on an empty result, which the lines below would otherwise dereference.
        ASSERT_TRUE(b);
        const TBitmap expected = Reduced(p, k.factor, k.alpha);
        ASSERT_EQ(b->Width, expected.Width);
        ASSERT_EQ(b->Height, expected.Height);
        EXPECT_EQ(b->Pixels, expected.Pixels);
        EXPECT_EQ(b->Alpha, expected.Alpha);
    }
}

// A palette whose opacities are all full has none; chunks the picture does not need are passed
// over, before the pixels and after them.
TEST(PngReader, OpaquePaletteHasNoAlphaAndOtherChunksArePassedOver) {
    TPicture p = Make({"palette", 3, 8, 4, false, false, 2}, 9, 6);
    // Two opacities for four palette entries, both full: alpha must follow from the values, not
    // from the chunk being there.
    p.Transparency = {255, 255};
    testpng::TChunks chunks = testpng::Chunks(p);
    // Right after the header, which has to stay first; the text chunk below goes right before the
    // end chunk.
    chunks.insert(chunks.begin() + 1, {"gAMA", {0, 0, 0xB1, 0x8F}});
    chunks.insert(chunks.end() - 1, {"tEXt", {'a', 0, 'b'}});
    const auto b = ReadPngReduced(testpng::File(chunks), 2);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Alpha.empty());
    EXPECT_EQ(b->Pixels, Reduced(p, 2, false).Pixels);
}

// Takes the chunks by value, so the caller's list stays good for the next case. The data goes into
// each chunk of the type, so a whole pixel stream may only be put into a list with a single IDAT.
TBytes Replaced(testpng::TChunks chunks, const std::string& type, const TBytes& data) {
    for (auto& chunk : chunks)
        if (chunk.first == type) chunk.second = data;
    return testpng::File(chunks);
}

// Inserts before position at: 0 puts the chunk ahead of the header, 1 just after it.
TBytes WithChunk(testpng::TChunks chunks, std::size_t at, const std::string& type, const TBytes& data) {
    chunks.insert(chunks.begin() + std::ptrdiff_t(at), {type, data});
    return testpng::File(chunks);
}

// Whatever is wrong or unknown, the reader gives up and leaves the file to the system's decoder.
TEST(PngReader, AnyFaultLeavesTheFileToTheSystemsDecoder) {
    const TPicture colour = Make({"colour", 2, 8, 0, false, false, 2}, 9, 6);
    const testpng::TChunks chunks = testpng::Chunks(colour);
    TPicture one = colour;
    one.IdatSize = 0;
    // A row is 9 * 3 = 27 bytes with its filter byte in front, 28 in all, which is what the case
    // with a row missing takes off the end.
    const TBytes raw = testpng::Filtered(colour, testpng::Packed(colour));
    const TBytes stream = testpng::Deflated(raw);
    const testpng::TChunks single = testpng::Chunks(one);
    TBytes badFilter = raw, flipped = stream;
    // The filter byte of the fourth row, at 3 * 28 = 84; PNG defines filters 0 to 4.
    badFilter[3 * (1 + testpng::RowBytes(colour))] = 5;
    flipped[stream.size() / 2] ^= 0x55;
    // Builds only the header's data; the pixel chunks stay those of the 8-bit colour picture.
    const auto header = [&](std::uint8_t depth, std::uint8_t type, std::uint8_t interlace, std::uint32_t width) {
        TPicture h = colour;
        h.Depth = depth;
        h.ColourType = type;
        h.Interlace = interlace;
        h.Width = width;
        return testpng::Header(h);
    };
    TPicture palette = Make({"palette", 3, 2, 3, false, false, 2}, 9, 6);
    // The last pixel of the second row. The palette has entries 0 to 2, and 3 still fits in 2
    // bits, so only a check against the palette's size can catch it.
    palette.Samples[17] = 3;
    TPicture grey = Make({"grey", 0, 8, 0, false, false, 2}, 9, 6);
    grey.Palette = {1, 2, 3};
    TPicture rgba = Make({"rgba", 6, 8, 0, false, false, 2}, 9, 6);
    rgba.Transparency = {0, 1, 0, 2, 0, 3};
    TPicture longTrns = Make({"palette", 3, 8, 2, true, false, 2}, 9, 6);
    // Three opacities for a palette of two.
    longTrns.Transparency = {1, 2, 3};
    TPicture noPalette = Make({"palette", 3, 8, 2, false, false, 2}, 9, 6);
    noPalette.Palette.clear();
    testpng::TChunks apart = chunks;
    // Leaves two pixel chunks between the text and the end, so the picture needs at least three
    // for the text to part them.
    apart.insert(apart.end() - 3, {"tEXt", {'a', 0, 'b'}});
    testpng::TChunks noEnd = chunks;
    noEnd.pop_back();
    const TBytes good = testpng::File(chunks);
    struct TCase {
        const char* what;
        TBytes bytes;
    };
    // Cutting 4 bytes off the stream removes only zlib's closing checksum, while cutting 12
    // reaches into the compressed data. Cutting 20 off the file takes the 12-byte end chunk and 8
    // bytes of the chunk before it.
    const std::vector<TCase> cases = {
        {"a filter byte of 5", Replaced(single, "IDAT", testpng::Deflated(badFilter))},
        {"a row missing", Replaced(single, "IDAT", testpng::Deflated(TBytes(raw.begin(), raw.end() - 28)))},
        {"the stream cut short", Replaced(single, "IDAT", TBytes(stream.begin(), stream.end() - 12))},
        {"the stream without its checksum", Replaced(single, "IDAT", TBytes(stream.begin(), stream.end() - 4))},
        {"a damaged stream", Replaced(single, "IDAT", flipped)},
        {"no zlib stream", Replaced(single, "IDAT", {1, 2, 3, 4, 5, 6})},
        {"a palette index past the palette", testpng::File(palette)},
        {"a palette picture without a palette", testpng::File(noPalette)},
        {"a palette in a grey picture", testpng::File(grey)},
        {"a colour key beside an alpha channel", testpng::File(rgba)},
        {"more opacities than palette entries", testpng::File(longTrns)},
        {"interlaced", Replaced(chunks, "IHDR", header(8, 2, 1, 9))},
        {"16-bit palette", Replaced(chunks, "IHDR", header(16, 3, 0, 9))},
        {"colour type 5", Replaced(chunks, "IHDR", header(8, 5, 0, 9))},
        {"no width", Replaced(chunks, "IHDR", header(8, 2, 0, 0))},
        {"wider than any picture read", Replaced(chunks, "IHDR", header(8, 2, 0, 8193))},
        {"a header too short", Replaced(chunks, "IHDR", {0, 0, 0, 9, 0, 0, 0, 6, 8, 2, 0, 0})},
        {"an unknown chunk the picture needs", WithChunk(chunks, 1, "MINE", {1})},
        {"the header not first", WithChunk(chunks, 0, "tEXt", {'a', 0, 'b'})},
        {"the end before the pixels", WithChunk(chunks, 1, "IEND", {})},
        {"pixel chunks apart", testpng::File(apart)},
        {"no end", testpng::File(noEnd)},
        {"a chunk longer than the file", TBytes(good.begin(), good.end() - 20)},
        {"no signature", TBytes(good.begin() + 1, good.end())},
    };
    // The untouched file must read, or the refusals below would prove nothing.
    ASSERT_TRUE(ReadPngReduced(good, 2));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ReadPngReduced(c.bytes, 2));
    }
}

// A big PNG reaches the program through this reader; one it leaves goes to the system's decoder.
TEST(PngReader, ABigPngIsReadByItWhereItCan) {
    Headless::Reset();
    Headless::TTempFolder folder;
    TPicture p = Make({"colour and alpha", 6, 8, 0, false, true, 4}, 41, 30);
    folder.Write("big.png", testpng::File(p));
    // No decoded picture is registered, so the pixels can only come from the PNG reader. 41 / 10
    // gives a factor of 4, and 41 columns make ten full blocks and one of a single column: 11.
    const TBitmap b = LoadPictureFile("big.png", nullptr, 10);
    const TBitmap expected = Reduced(p, 4, true);
    EXPECT_EQ(b.Width, 11);
    EXPECT_EQ(b.Pixels, expected.Pixels);
    EXPECT_EQ(b.Alpha, expected.Alpha);
    p.Interlace = 1;
    folder.Write("interlaced.png", testpng::File(testpng::Chunks(p)));
    try {
        LoadPictureFile("interlaced.png", nullptr, 10);
        ADD_FAILURE() << "decoded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.what(), std::string("interlaced.png: PNG and JPEG pictures are read by the Windows build only"));
    }
}

}  // namespace
