/*
 * Checks the BMP decoder and encoder in two ways: against the picture files of a conformance suite
 * on disk, and against small files assembled in memory. Suite pictures go through LoadBmpFile and
 * are compared with PPM references; the tests that use them are skipped when the suite directory
 * is absent. The in-memory files start as a TFixture, which Build turns into bytes; a test may
 * then damage those bytes before Decode or Refusal passes them to DecodeBmp. Pictures are compared
 * as 0x00RRGGBB pixels with the top row first, although the stored rows mostly run from the bottom
 * up. Refusals must begin with the file's name and then give a reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Exception.h"

#ifndef DIVO_TESTDATA_DIR
// Used only when the build does not define the directory itself.
#define DIVO_TESTDATA_DIR "/work/shared/testdata"
#endif

namespace fs = std::filesystem;

namespace {

const fs::path kSuite = fs::path(DIVO_TESTDATA_DIR) / "bmpsuite";
// Appears only in messages: Decode works on bytes in memory and opens no file of this name.
const std::string kName = "fixture.bmp";

// Throws when the folder does not exist, so callers test for kSuite first.
std::vector<fs::path> SuiteFiles(const char* folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSuite / folder))
        if (entry.path().extension() == ".bmp") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes the traces come out the same on
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Binary PPM with 8 bits a channel; an empty bitmap when the file is not one.
TBitmap ReadPpm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Skipping more, as another
    // >> would, could eat pixel bytes that happen to look like blanks.
    in.get();
    TBitmap bmp;
    if (!in || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return bmp;
    // Widened to size_t before multiplying, so that the product is not computed in int.
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()))) return bmp;
    bmp.Width = width;
    bmp.Height = height;
    // Three bytes become one 0x00RRGGBB value: FF 80 00 gives 0xFF8000. The top byte stays zero,
    // which SameImage relies on because it compares whole values.
    for (size_t i = 0; i < rgb.size(); i += 3)
        bmp.Pixels.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return bmp;
}

// Does not check that the pixel count fits the size; EncodeBmp24's refusal test needs such a
// mismatch, and the round trip fills the pixels in afterwards.
TBitmap Image(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
    TBitmap bmp;
    bmp.Width = width;
    bmp.Height = height;
    bmp.Pixels = std::move(pixels);
    return bmp;
}

::testing::AssertionResult SameImage(const TBitmap& expected, const TBitmap& actual) {
    if (expected.Width != actual.Width || expected.Height != actual.Height)
        return ::testing::AssertionFailure() << "size " << actual.Width << "x" << actual.Height << ", expected "
                                             << expected.Width << "x" << expected.Height;
    // Must come before the pixel loop: a decoder that returned too few pixels would otherwise be
    // read out of range below.
    if (actual.Pixels.size() != expected.Pixels.size())
        return ::testing::AssertionFailure()
               << actual.Pixels.size() << " pixels for " << actual.Width << "x" << actual.Height;
    for (int32_t y = 0; y < expected.Height; ++y)
        for (int32_t x = 0; x < expected.Width; ++x)
            if (expected.Pixel(x, y) != actual.Pixel(x, y))
                return ::testing::AssertionFailure()
                       << std::hex << "pixel (" << std::dec << x << "," << y << std::hex << ") is 0x"
                       << actual.Pixel(x, y) << ", expected 0x" << expected.Pixel(x, y);
    return ::testing::AssertionSuccess();
}

TBitmap Decode(const std::vector<uint8_t>& bytes) { return DecodeBmp(bytes.data(), bytes.size(), kName); }

// The message of the EInvalidGraphic that refuses bytes, or nullopt when they decode.
std::optional<std::string> Refusal(const std::vector<uint8_t>& bytes) {
    // Only EInvalidGraphic counts as a refusal. Another exception type passes through and fails
    // the calling test.
    try {
        Decode(bytes);
        return std::nullopt;
    } catch (const EInvalidGraphic& e) {
        return std::string(e.what());
    }
}

// Header fields of a file with a 40-byte info header.
constexpr size_t kFileSizeAt = 2, kOffsetAt = 10, kHeaderSizeAt = 14, kWidthAt = 18, kHeightAt = 22, kPlanesAt = 26,
                 kBitsAt = 28, kCompressionAt = 30, kImageSizeAt = 34, kXDensityAt = 38, kColorsUsedAt = 46;

// Little-endian and without a bounds check. Bits above the low 16 are dropped by the casts, which
// lets Poke32 hand over its whole value for the lower half: 0x00FF0000 is stored as 00 00 FF 00.
void Poke16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Poke32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Poke16(b, at, v);
    Poke16(b, at + 2, v >> 16);
}

// The tests fill this in by position, so reordering or inserting a field changes the meaning of
// their brace lists.
struct TFixture {
    int32_t Width = 0, Height = 0;
    uint16_t Bits = 24;
    uint32_t Compression = 0;
    std::vector<uint32_t> Masks;    // written right after the info header
    std::vector<uint32_t> Palette;  // 0x00RRGGBB
    // Build adds no row padding, so the bytes here must already include it.
    std::vector<uint8_t> Data;      // pixel data exactly as stored
};

// Lays out 14 bytes of file header, 40 of info header, masks, palette and data without gaps. Pal8
// has three colours, so its pixels start at 54 + 12 = 66 and the file is 74 bytes long. Fields not
// written here, such as image size and resolution, stay zero.
std::vector<uint8_t> Build(const TFixture& f) {
    const size_t offset = 54 + 4 * (f.Masks.size() + f.Palette.size());
    std::vector<uint8_t> b(offset);
    b[0] = 'B';
    b[1] = 'M';
    Poke32(b, kFileSizeAt, uint32_t(offset + f.Data.size()));
    Poke32(b, kOffsetAt, uint32_t(offset));
    Poke32(b, kHeaderSizeAt, 40);
    Poke32(b, kWidthAt, uint32_t(f.Width));
    Poke32(b, kHeightAt, uint32_t(f.Height));
    Poke16(b, 26, 1);
    Poke16(b, kBitsAt, f.Bits);
    Poke32(b, kCompressionAt, f.Compression);
    Poke32(b, kColorsUsedAt, uint32_t(f.Palette.size()));
    size_t at = 54;
    // The expression yields the old position and moves on by four, so the palette continues where
    // the masks stopped. Three masks land at 54, 58 and 62, the offsets that the damaged-header
    // cases overwrite.
    for (uint32_t m : f.Masks) Poke32(b, (at += 4) - 4, m);
    for (uint32_t c : f.Palette) Poke32(b, (at += 4) - 4, c);
    b.insert(b.end(), f.Data.begin(), f.Data.end());
    return b;
}

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

TFixture Rgb24() {  // 4 pixels a row, so no row padding
    TFixture f{4, 3, 24, 0, {}, {}, {}};
    // The largest value is 35 * 7 = 245, so nothing wraps and all 36 bytes differ; a swapped
    // channel or row would show.
    for (uint8_t i = 0; i < 36; ++i) f.Data.push_back(uint8_t(i * 7));
    return f;
}
// The first four indices are the bottom row. The last index, 3, lies just past the three colours
// and must decode as black.
TFixture Pal8() { return {4, 2, 8, 0, {}, {kRed, kGreen, kBlue}, {0, 1, 2, 1, 2, 1, 0, 3}}; }
TFixture BitFields16() {
    // The masks split 16 bits as 5-6-5. Stored low byte first, 00 F8 is 0xF800, pure red; green,
    // blue and white follow. A row is 2 * 2 = 4 bytes, so it needs no padding.
    return {2, 2, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}};
}

// Bottom row first: a run, a padded literal, end of line; a pixel, a delta to (3, 2); a run of entry 0, end.
TFixture Rle8() {
    // After the single pixel in the middle row x is 1, so the delta of 2 right and 1 up lands on
    // column 3 of the top row, and the last run fills columns 3 and 4. The damaged-header test
    // edits this stream by distance from its end, so a change to the tail must be made there too.
    return {
        5, 3, 8, 1, {}, {kRed, kGreen, kBlue, kWhite}, {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 1, 3, 0, 2, 2, 1, 2, 0, 0, 1}};
}
// Skipped pixels must be black, not palette entry 0. Entry 0 is red here so that the two cannot be
// confused.
const TBitmap kRle8Picture = Image(
    5, 3,
    {kBlack, kBlack, kBlack, kRed, kRed, kWhite, kBlack, kBlack, kBlack, kBlack, kGreen, kGreen, kBlue, kWhite, kBlue});
// A run of alternating nibbles, end of line, then a literal of five nibbles padded to four bytes, end.
TFixture Rle4() {
    // The run 5, 0x12 gives indices 1 2 1 2 1. The literal 31 23 10 gives 3 1 2 3 1; its sixth
    // nibble is unused, and a zero byte follows to keep the stream on an even offset.
    return {5, 2, 4, 2, {}, {kRed, kGreen, kBlue, kWhite}, {5, 0x12, 0, 0, 0, 5, 0x31, 0x23, 0x10, 0, 0, 1}};
}
const TBitmap kRle4Picture = Image(5, 2, {kWhite, kGreen, kBlue, kWhite, kGreen, kGreen, kBlue, kGreen, kBlue, kGreen});

// ---- the conformance suite

TEST(BmpSuite, GoodFilesMatchTheirReference) {
    if (!fs::is_directory(kSuite)) GTEST_SKIP() << kSuite << " is absent";
    const auto files = SuiteFiles("good");
    // A suite directory that is present but holds no pictures fails instead of passing without a
    // single comparison.
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const TBitmap reference = ReadPpm(kSuite / "reference" / path.filename().replace_extension(".ppm"));
        ASSERT_FALSE(reference.Empty()) << "reference picture missing or unreadable";
        // Caught inside the loop, so one file that fails to load does not hide the results of
        // those after it.
        try {
            EXPECT_TRUE(SameImage(reference, LoadBmpFile(path.string())));
        } catch (const Exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(BmpSuite, BadFilesAreRefusedNamingTheFile) {
    if (!fs::is_directory(kSuite)) GTEST_SKIP() << kSuite << " is absent";
    const auto files = SuiteFiles("bad");
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        try {
            const TBitmap bmp = LoadBmpFile(path.string());
            // The one file here that may also decode: its fault is palette indices out of range,
            // which the decoder turns black instead of refusing.
            EXPECT_EQ(path.filename(), "pal8badindex.bmp") << "decoded as " << bmp.Width << "x" << bmp.Height;
        } catch (const EInvalidGraphic& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix.
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
            EXPECT_GT(message.size(), path.string().size() + 2) << "no reason given";
        }
    }
}

// Either outcome is accepted, but a decoded picture must be consistent and a refusal must mention
// the file name somewhere in its message.
TEST(BmpSuite, QuestionableFilesDecodeOrAreRefusedCleanly) {
    if (!fs::is_directory(kSuite)) GTEST_SKIP() << kSuite << " is absent";
    const auto files = SuiteFiles("questionable");
    ASSERT_FALSE(files.empty());
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        try {
            const TBitmap bmp = LoadBmpFile(path.string());
            EXPECT_FALSE(bmp.Empty());
            EXPECT_EQ(bmp.Pixels.size(), size_t(bmp.Width) * size_t(bmp.Height));
            // A value above 0xFFFFFF would mean that alpha or unused bits had leaked into the top
            // byte.
            EXPECT_TRUE(std::all_of(bmp.Pixels.begin(), bmp.Pixels.end(), [](uint32_t p) { return p <= 0xFFFFFF; }));
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
        }
    }
}

// Header variants we claim to read: each must give the very picture of a good file.
TEST(BmpSuite, QuestionableVariantsOfAGoodPictureMatchIt) {
    if (!fs::is_directory(kSuite)) GTEST_SKIP() << kSuite << " is absent";
    // Names carry no extension; the loop adds .ppm for the reference and .bmp for the picture.
    const struct {
        const char* File;
        const char* Reference;
    } cases[] = {
        {"pal8offs", "pal8"},        {"pal8oversizepal", "pal8"}, {"pal8os2sp", "pal8"},
        {"pal8os2-hs", "pal8"},      {"pal8os2-sz", "pal8"},      {"pal8os2v2", "pal8"},
        {"pal8os2v2-16", "pal8"},    {"pal8os2v2-sz", "pal8"},    {"pal8os2v2-40sz", "pal8"},
        {"rgb24rle24", "pal8"},      {"rgb24largepal", "rgb24"},  {"rgb24prof", "rgb24"},
        {"rgb24lprof", "rgb24"},     {"rgb32h52", "rgb24"},       {"rgb32-xbgr", "rgb24"},
        {"rgb32fakealpha", "rgb24"}, {"rgb16faketrns", "rgb16"},  {"rgba16-5551", "rgb16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const TBitmap reference = ReadPpm(kSuite / "reference" / (std::string(c.Reference) + ".ppm"));
        ASSERT_FALSE(reference.Empty());
        EXPECT_TRUE(SameImage(reference, LoadBmpFile((kSuite / "questionable" / c.File).string() + ".bmp")));
    }
}

// ---- small fixtures

TEST(EncodeBmp24, RoundTripsEveryRowPadding) {
    // Rows of 3, 6, 9, 12 and 15 bytes need 1, 2, 3, 0 and 1 bytes of padding, so all four cases
    // occur.
    for (int32_t width = 1; width <= 5; ++width) {
        SCOPED_TRACE("width " + std::to_string(width));
        TBitmap bmp = Image(width, 3, {});
        // The largest factor is 15, giving 0x2D4B69: no channel carries into the next, and the
        // three channels of a pixel always differ.
        for (int32_t i = 0; i < width * 3; ++i) bmp.Pixels.push_back(uint32_t(i + 1) * 0x030507u);
        const std::vector<uint8_t> file = EncodeBmp24(bmp);
        // Rounds the row up to a multiple of four. Width 1 gives 4 bytes a row and 54 + 12 = 66 in
        // all; width 5 gives 16 a row and 102.
        EXPECT_EQ(file.size(), 54u + size_t((width * 3 + 3) / 4 * 4) * 3);
        EXPECT_TRUE(SameImage(bmp, Decode(file)));
    }
}

TEST(EncodeBmp24, RefusesBitmapsItCannotWrite) {
    EXPECT_THROW(EncodeBmp24(TBitmap{}), Exception);
    EXPECT_THROW(EncodeBmp24(Image(2, 2, {1, 2, 3})), Exception);
}

TEST(DecodeBmp, ReadsRlePaddingDeltasAndSkippedPixels) {
    EXPECT_TRUE(SameImage(kRle8Picture, Decode(Build(Rle8()))));
    EXPECT_TRUE(SameImage(kRle4Picture, Decode(Build(Rle4()))));
}

TEST(DecodeBmp, BlacksOutIndicesPastThePalette) {
    // The first byte holds indices 0, 1, 2, 3 from its high bits down, and the fifth pixel is the
    // top two bits of the second byte. Two more bytes pad the row to four.
    const auto twoBit = Build({5, 1, 2, 0, {}, {kRed, kGreen, kBlue}, {0b00011011, 0b00000000, 0, 0}});
    EXPECT_TRUE(SameImage(Image(5, 1, {kRed, kGreen, kBlue, kBlack, kRed}), Decode(twoBit)));

    // With no colour count the palette is cut short by the pixel data, not read on through it.
    auto implied = Build(Pal8());
    // A count of zero normally means 256 colours at 8 bits, but only 12 bytes, three entries, lie
    // before the pixels. Reading on would make entry 3 out of the bytes 0 1 2 1, a near-black
    // 0x020100 instead of black.
    Poke32(implied, kColorsUsedAt, 0);
    EXPECT_TRUE(SameImage(Image(4, 2, {kBlue, kGreen, kRed, kBlack, kRed, kGreen, kBlue, kGreen}), Decode(implied)));
}

TEST(DecodeBmp, ScalesBitFieldsOfAnyWidthToFullRange) {
    // Fields from 1 to 30 bits wide. A single set bit must become 255, and a full 30-bit value
    // times 255 no longer fits in 32 bits.
    const struct {
        uint16_t Bits;
        std::vector<uint32_t> Masks;
    } cases[] = {
        {32, {0x3FFFFFFF, 0x40000000, 0x80000000}},
        {32, {0x000007FF, 0x003FF800, 0xFFC00000}},
        {16, {0x8000, 0x7FFE, 0x0001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Bits) + " bits, red mask " + std::to_string(c.Masks[0]));
        TFixture f{2, 1, c.Bits, 3, c.Masks, {}, std::vector<uint8_t>(c.Bits / 8 * 2, 0)};
        std::fill_n(f.Data.begin(), c.Bits / 8, uint8_t(0xFF));  // all bits set, then all clear
        EXPECT_TRUE(SameImage(Image(2, 1, {kWhite, kBlack}), Decode(Build(f))));
    }
}

TEST(DecodeBmp, RefusesEveryTruncationWithoutReadingPastIt) {
    // No fixture ends in spare bytes: the last one belongs to a pixel or to the RLE end marker, so
    // even a cut of one byte must be refused.
    const struct {
        const char* Label;
        TFixture Fixture;
    } cases[] = {{"24-bit", Rgb24()},
                 {"8-bit", Pal8()},
                 {"16-bit bit fields", BitFields16()},
                 {"RLE8", Rle8()},
                 {"RLE4", Rle4()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<uint8_t> file = Build(c.Fixture);
        Poke32(file, kFileSizeAt, 0);  // so that the checks behind the file size field are reached too
        ASSERT_FALSE(Refusal(file)) << *Refusal(file);
        // Starts at zero, where the vector is empty and its data pointer may be null.
        for (size_t length = 0; length < file.size(); ++length) {
            // An exactly sized copy, so that the sanitizer sees any read past the end.
            const std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(length));
            const auto refusal = Refusal(cut);
            ASSERT_TRUE(refusal) << "decoded the first " << length << " bytes";
            EXPECT_EQ(refusal->rfind(kName + ": ", 0), 0u) << *refusal;
        }
    }
}

TEST(DecodeBmp, RefusesDamagedHeadersSayingWhy) {
    using TEdit = std::function<void(std::vector<uint8_t>&)>;
    // Each edit breaks one rule in a file that is otherwise well formed. Among the masks, 0xF001
    // has a gap, 0x0FE0 shares bit 11 with red's 0xF800, and 0x1001F uses bit 16 of a 16-bit
    // pixel. Four palette entries would end at byte 70, past the pixels' start at 66.
    const struct {
        const char* Label;
        TFixture Fixture;
        TEdit Edit;
        // Part of the expected message, so that a refusal for some unrelated cause does not pass.
        const char* Reason;
    } cases[] = {
        {"signature", Pal8(), [](auto& b) { b[0] = 'P'; }, "\"BM\""},
        {"zero width", Pal8(), [](auto& b) { Poke32(b, kWidthAt, 0); }, "width 0"},
        {"zero height", Pal8(), [](auto& b) { Poke32(b, kHeightAt, 0); }, "height"},
        {"most negative height", Pal8(), [](auto& b) { Poke32(b, kHeightAt, uint32_t(INT32_MIN)); }, "limit"},
        {"2^32 pixels", Pal8(),
         [](auto& b) {
             // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits; a limit check done in that
             // width would let it through.
             Poke32(b, kWidthAt, 65536);
             Poke32(b, kHeightAt, 65536);
         },
         "limit"},
        {"offset past the end", Pal8(), [](auto& b) { Poke32(b, kOffsetAt, uint32_t(b.size() + 1)); }, "offset"},
        {"offset inside the headers", Pal8(), [](auto& b) { Poke32(b, kOffsetAt, 40); }, "offset"},
        {"palette over the pixels", Pal8(), [](auto& b) { Poke32(b, kColorsUsedAt, 4); }, "palette"},
        {"header size", Pal8(), [](auto& b) { Poke32(b, kHeaderSizeAt, 20); }, "header size 20"},
        {"two planes", Pal8(), [](auto& b) { Poke16(b, kPlanesAt, 2); }, "planes is 2"},
        {"negative resolution", Pal8(), [](auto& b) { Poke32(b, kXDensityAt, uint32_t(-1)); }, "resolution of -1"},
        {"image size past the end", Pal8(), [](auto& b) { Poke32(b, kImageSizeAt, 9); }, "image size"},
        {"JPEG in a Windows header", Rgb24(), [](auto& b) { Poke32(b, kCompressionAt, 4); }, "JPEG"},
        {"RLE8 on 24 bits", Rgb24(), [](auto& b) { Poke32(b, kCompressionAt, 1); }, "RLE8"},
        {"unknown compression", Rgb24(), [](auto& b) { Poke32(b, kCompressionAt, 9); }, "compression"},
        {"bit fields on 24 bits", Rgb24(), [](auto& b) { Poke32(b, kCompressionAt, 3); }, "bit-field"},
        {"split mask", BitFields16(), [](auto& b) { Poke32(b, 54, 0xF001); }, "red mask"},
        {"overlapping masks", BitFields16(), [](auto& b) { Poke32(b, 58, 0x0FE0); }, "green mask"},
        {"mask wider than the pixel", BitFields16(), [](auto& b) { Poke32(b, 62, 0x1001F); }, "blue mask"},
        {"top-down RLE", Rle8(), [](auto& b) { Poke32(b, kHeightAt, uint32_t(-3)); }, "top-down"},
        {"run past the row", Rle8(), [](auto& b) { b.end()[-4] = 3; }, "row"},
        {"delta past the image", Rle8(), [](auto& b) { b.end()[-6] = 9; }, "delta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<uint8_t> file = Build(c.Fixture);
        c.Edit(file);
        const auto refusal = Refusal(file);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->rfind(kName + ": ", 0), 0u) << *refusal;
        EXPECT_NE(refusal->find(c.Reason), std::string::npos) << *refusal;
    }
}

// Headers claiming far more than the file holds (bench/bmp_memory shows what each costs).
TEST(DecodeBmp, BigPicturesWithoutTheirDataAreRefusedForWhatIsMissing) {
    std::vector<uint8_t> deltasPastTheRow;
    // Each delta moves 255 columns right and no rows up, so 32 of them reach column 8160, still
    // inside the row.
    for (int i = 0; i < 32; ++i) deltasPastTheRow.insert(deltasPastTheRow.end(), {0, 2, 255, 0});
    // 8160 + 255 passes the width of 8192. The run sits at byte 54 + 32 * 4 = 182 in the first
    // stored row, which is row 8191 counted from the top; the expected message names both.
    deltasPastTheRow.insert(deltasPastTheRow.end(), {255, 5});
    const struct {
        TFixture Fixture;
        const char* Reason;
    } cases[] = {
        {{8192, 8192, 24, 0, {}, {}, {}}, "pixel data needs 201326592 bytes at offset 54 but only 0 follow"},
        {{8192, 8192, 32, 3, {0xFF0000, 0xFF00, 0xFF}, {}, {}},
         "pixel data needs 268435456 bytes at offset 66 but only 0 follow"},
        {{8192, 8192, 8, 1, {}, {}, {0, 0}}, "RLE data ends at byte 56 before the end-of-bitmap marker"},
        {{8192, 8192, 4, 2, {}, {}, {0, 0}}, "RLE data ends at byte 56 before the end-of-bitmap marker"},
        {{8192, 8192, 8, 1, {}, {}, deltasPastTheRow}, "RLE run at byte 182 passes the end of row 8191"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        // Compares the whole message. A file that decoded would give nullopt, which equals no
        // string.
        EXPECT_EQ(Refusal(Build(c.Fixture)), kName + ": " + c.Reason);
    }
    // A tiny RLE file is a big picture all the same when it ends early: the rest is black.
    const TBitmap early = Decode(Build({300, 200, 8, 1, {}, {kRed}, {1, 0, 0, 1}}));
    EXPECT_EQ(early.Width, 300);
    EXPECT_EQ(early.Height, 200);
    EXPECT_EQ(early.Pixel(0, 199), kRed);
    EXPECT_EQ(std::count(early.Pixels.begin(), early.Pixels.end(), kBlack), 300 * 200 - 1);
}

TEST(LoadBmpFile, ReadsAFileAndNamesItInErrors) {
    const fs::path path = fs::temp_directory_path() / "divo-bmptest.bmp";
    const TBitmap bmp = Image(3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, 0x123456});
    const std::vector<uint8_t> file = EncodeBmp24(bmp);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    EXPECT_TRUE(SameImage(bmp, LoadBmpFile(path.string())));

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a picture";
    try {
        LoadBmpFile(path.string());
        ADD_FAILURE() << "a text file decoded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(std::string(e.what()).rfind(path.string() + ": ", 0), 0u) << e.what();
    }
    // Cleans up and also sets up the next check, which needs the path to be missing.
    fs::remove(path);

    try {
        LoadBmpFile(path.string());
        ADD_FAILURE() << "a missing file loaded";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path.string() + "\": No such file or directory");
    }
}

}  // namespace
