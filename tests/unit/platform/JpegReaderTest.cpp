/*
 * Checks the program's own reduced-size JPEG reader against small fixture pictures of known
 * content. The helpers find segments in a fixture's bytes and change copies of them, so most odd
 * or damaged kinds are made from a good file and not stored. ExpectPicture compares a decoded
 * picture with the computed one. A picture the reader does not take must give an empty optional,
 * which leaves it to the system's decoder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/JpegReader.h"
#include "platform/Picture.h"
#include "platform/headless/Headless.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// Made by tests/unit/platform/jpeg/make.sh: 67 x 61, rows 0-31 one flat colour, rows 32-60 a grey
// ramp of 3 levels a column.
TBytes Fixture(const std::string& name) {
    std::ifstream in(std::string(DIVO_SOURCE_DIR) + "/tests/unit/platform/jpeg/" + name, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    TBytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(b.empty()) << name;
    return b;
}

constexpr int Width = 67, Height = 61;
// Flat is red 200, green 80, blue 40. JPEG's own brightness for it would be 111, but the grey
// fixtures hold 0x67, which is 103, so they need an expected value of their own.
constexpr std::uint32_t Flat = 0xC85028, FlatGrey = 0x676767;  // ImageMagick's grey of it

// The next segment starts at At + 2 + Length.
struct TSegment {
    std::size_t At;  // of the marker's 0xFF
    std::uint8_t Marker;
    std::size_t Length;  // with the length field, without the marker
};

// The segments up to the first scan's header, which is the last.
std::vector<TSegment> Segments(const TBytes& b) {
    std::vector<TSegment> s;
    // Starts behind the two bytes of the start-of-image marker and goes on while a marker and its
    // length field still fit. It has to stop at the scan header, since the coded data behind it
    // has no length to step over.
    for (std::size_t at = 2; at + 4 <= b.size();) {
        // Lengths are stored high byte first: 0, 14 means 14.
        const std::size_t length = std::size_t(b[at + 2]) << 8 | b[at + 3];
        s.push_back({at, b[at + 1], length});
        if (b[at + 1] == 0xDA) break;
        at += 2 + length;
    }
    return s;
}

TSegment First(const TBytes& b, std::uint8_t marker) {
    for (const TSegment& s : Segments(b))
        if (s.Marker == marker) return s;
    ADD_FAILURE() << "no marker " << int(marker);
    return {0, 0, 0};
}

std::size_t FrameAt(const TBytes& b) {
    // The range leaves out 0xC4, which marks Huffman tables and not a frame.
    for (const TSegment& s : Segments(b))
        if (s.Marker >= 0xC0 && s.Marker <= 0xC2) return s.At;
    ADD_FAILURE() << "no frame";
    return 0;
}

int Channel(std::uint32_t p, int shift) { return int(p >> shift & 0xFF); }

// Each output pixel against the average of the block it stands for, rows next to the colour's
// edge left out (the chroma is blended across it there, as any decoder does).
void ExpectPicture(const std::optional<TBitmap>& b, int factor, std::uint32_t flat, int tolerance) {
    // A failed ASSERT leaves only this helper, so the caller goes on with its next picture.
    ASSERT_TRUE(b.has_value());
    // Sizes round up, so a partial block at the edge still gets a pixel: reduced by 16, 67 by 61
    // becomes 5 by 4.
    ASSERT_EQ(b->Width, (Width + factor - 1) / factor);
    ASSERT_EQ(b->Height, (Height + factor - 1) / factor);
    int worst = 0;
    for (int y = 0; y < b->Height; ++y) {
        // The last block may be cut off by the picture's edge, so its average covers only the rows
        // that exist. Reduced by 8, output rows 3 and 4 stand for 24-31 and 32-39 and are both
        // left out.
        const int top = y * factor, bottom = std::min(Height, top + factor) - 1;
        if (bottom >= 30 && top <= 33) continue;
        for (int x = 0; x < b->Width; ++x) {
            const int left = x * factor, right = std::min(Width, left + factor) - 1;
            // The average of an even ramp is the middle of its ends. Reduced by 8, column 8 covers
            // 64 to 66, giving 3 * 130 / 2 = 195.
            const int ramp = 3 * (left + right) / 2;
            const std::uint32_t expected = top < 32 ? flat : std::uint32_t(ramp) * 0x010101u;
            for (int shift : {0, 8, 16})
                worst = std::max(worst, std::abs(Channel(b->Pixel(x, y), shift) - Channel(expected, shift)));
        }
    }
    EXPECT_LE(worst, tolerance);
}

TBytes WithMarker(TBytes b, std::size_t at, std::uint8_t marker) {
    b[at + 1] = marker;
    return b;
}

TBytes Inserted(TBytes b, std::size_t at, const TBytes& more) {
    b.insert(b.begin() + std::ptrdiff_t(at), more.begin(), more.end());
    return b;
}

TBytes Removed(TBytes b, std::uint8_t marker) {
    // Erasing moves everything behind it, so the positions found before are stale and the segments
    // are searched anew after each removal.
    for (bool found = true; found;) {
        found = false;
        for (const TSegment& s : Segments(b))
            if (s.Marker == marker) {
                b.erase(b.begin() + std::ptrdiff_t(s.At), b.begin() + std::ptrdiff_t(s.At + 2 + s.Length));
                found = true;
                break;
            }
    }
    return b;
}

// Overwrites in place, so the size and the positions found earlier stay valid.
TBytes Patched(TBytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t v : bytes) b[at++] = v;
    return b;
}

// Where the first scan's coded data begins.
std::size_t DataAt(const TBytes& b) {
    const TSegment sos = First(b, 0xDA);
    return sos.At + 2 + sos.Length;
}

TBytes RgbNames(TBytes b) {
    // The first component's name lies 10 bytes in: marker 2, length 2, precision 1, height 2,
    // width 2, count 1. Each component takes 3 bytes, hence 10, 13 and 16.
    const std::size_t frame = FrameAt(b);
    b[frame + 10] = 'R';
    b[frame + 13] = 'G';
    b[frame + 16] = 'B';
    return b;
}

// The two differ in the last byte, the colour transform: 1 is YCbCr, 0 is none. The length 14
// counts itself but not the marker.
const TBytes AdobeYcc = {0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 1};
const TBytes AdobeRgb = {0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0};

TEST(JpegReader, TakesEachKindAtEachScale) {
    const TBytes baseline = Fixture("baseline-420.jpg");
    struct TKind {
        const char* name;
        TBytes bytes;
    };
    // Baseline data is also valid extended sequential data, so changing the marker alone makes
    // that kind.
    const std::vector<TKind> kinds = {
        {"baseline 4:2:0", baseline},
        {"baseline 4:4:4", Fixture("baseline-444.jpg")},
        {"baseline 4:2:2", Fixture("baseline-422.jpg")},
        {"grey", Fixture("grey.jpg")},
        {"progressive 4:2:0", Fixture("progressive-420.jpg")},
        {"progressive 4:4:4", Fixture("progressive-444.jpg")},
        {"progressive grey", Fixture("progressive-grey.jpg")},
        {"restart intervals", Fixture("restart-420.jpg")},
        {"progressive with restart intervals", Fixture("restart-progressive.jpg")},
        {"a sequential scan for each component", Fixture("separate-scans.jpg")},
        {"extended sequential", WithMarker(baseline, FrameAt(baseline), 0xC1)},
        {"Adobe's marker saying YCbCr", Inserted(baseline, 2, AdobeYcc)},
        {"fill bytes before markers", Inserted(baseline, FrameAt(baseline), {0xFF, 0xFF})},
    };
    for (const TKind& kind : kinds)
        for (int factor : {2, 3, 4, 6, 8, 16, 1}) {
            SCOPED_TRACE(std::string(kind.name) + ", reduced by " + std::to_string(factor));
            // The name decides the expected colour, so a new grey kind needs "grey" in its name.
            const bool grey = std::string(kind.name).find("grey") != std::string::npos;
            ExpectPicture(ReadJpegReduced(kind.bytes, factor), factor, grey ? FlatGrey : Flat, 4);
        }
}

TEST(JpegReader, AdobesMarkerWithoutTransformMeansRgb) {
    // The same YCbCr data read as RGB: the flat colour's Y, Cb and Cr come out as they are.
    const TBytes b = Inserted(Fixture("baseline-444.jpg"), 2, AdobeRgb);
    for (int factor : {2, 8}) {
        SCOPED_TRACE(factor);
        const auto picture = ReadJpegReduced(b, factor);
        ASSERT_TRUE(picture.has_value());
        // For 200, 80, 40 the brightness is 111, Cb is 128 + 0.564 * (40 - 111) = 88 and Cr is 128
        // + 0.713 * (200 - 111) = 191.
        const std::uint32_t p = picture->Pixel(0, 0);
        EXPECT_NEAR(Channel(p, 16), 111, 3);
        EXPECT_NEAR(Channel(p, 8), 88, 3);
        EXPECT_NEAR(Channel(p, 0), 191, 3);
    }
}

TEST(JpegReader, LeavesOtherKindsAndDamagedDataToTheSystem) {
    const TBytes b = Fixture("baseline-420.jpg");
    const TBytes colour = Fixture("baseline-444.jpg");
    const TBytes restarts = Fixture("restart-420.jpg");
    const std::size_t frame = FrameAt(b), data = DataAt(b);
    const TSegment huffman = First(b, 0xC4);
    // Half of the coded data goes, but an end marker is put back, so the shortage itself must be
    // noticed.
    TBytes cut(b.begin(), b.begin() + std::ptrdiff_t(data + (b.size() - data) / 2));
    cut.insert(cut.end(), {0xFF, 0xD9});
    const TBytes progressive = Fixture("progressive-420.jpg");
    const TBytes noEnd(progressive.begin(), progressive.end() - 2);
    // In coded data a 0xFF byte is followed by a zero, so 0xFF 0xD0 can only be the first restart
    // marker.
    std::size_t firstRestart = DataAt(restarts);
    while (!(restarts[firstRestart] == 0xFF && restarts[firstRestart + 1] == 0xD0)) ++firstRestart;
    struct TCase {
        const char* name;
        TBytes bytes;
    };
    // In the frame header, offset 2 is the length, 4 the precision and 5 the height. A Huffman
    // segment's count of one-bit codes is at offset 5, and 3 cannot fit as one bit tells only two
    // apart. The 0xFF 0x00 pairs decode to 32 one bits, longer than any code, and JPEG allows no
    // code made of ones alone.
    const std::vector<TCase> cases = {
        {"arithmetic coding", WithMarker(b, frame, 0xC9)},
        {"progressive arithmetic coding", WithMarker(b, frame, 0xCA)},
        {"lossless", WithMarker(b, frame, 0xC3)},
        {"hierarchical", WithMarker(b, frame, 0xC5)},
        {"12-bit samples", Patched(b, frame + 4, {12})},
        {"a height given later by a DNL marker", Patched(b, frame + 5, {0, 0})},
        {"four components (CMYK)", Fixture("cmyk.jpg")},
        {"RGB told by the components' names alone", RgbNames(colour)},
        {"the data cut short", cut},
        {"a progressive picture with no end", noEnd},
        {"no Huffman tables", Removed(b, 0xC4)},
        {"no quantisation table", Removed(b, 0xDB)},
        {"a Huffman table with more codes than its lengths hold", Patched(b, huffman.At + 5, {3})},
        {"a code no table holds", Patched(b, data + 20, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00})},
        {"a restart marker out of turn", Patched(restarts, firstRestart + 1, {0xD3})},
        {"a scan of a component the frame lacks", Patched(b, First(b, 0xDA).At + 5, {9})},
        {"a frame header cut short", Patched(b, frame + 2, {0, 8})},
        {"no frame before the scan", Removed(b, 0xC0)},
        {"not a JPEG at all", TBytes{'B', 'M', 0, 0}},
        {"nothing", TBytes{}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int factor : {2, 8}) EXPECT_FALSE(ReadJpegReduced(c.bytes, factor).has_value());
    }
    // The originals are read, so it is the change that each refuses.
    for (const TBytes* original : {&b, &colour, &restarts, &progressive})
        EXPECT_TRUE(ReadJpegReduced(*original, 2).has_value());
}

TEST(JpegReader, AtAnEighthAProgressivePicturesAcScansAreNotRead) {
    // Its last scan, of AC coefficients, made unreadable: an eighth needs only the DC scans.
    TBytes b = Fixture("progressive-grey.jpg");
    // Segments stops at the first scan, so the last one is searched for directly.
    std::size_t last = 0;
    for (std::size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) last = i;
    // The component count is at offset 4 with two bytes for each component after it, so with one
    // component the first coefficient's number is at offset 7.
    ASSERT_GT(b[last + 5 + 2 * std::size_t(b[last + 4])], 0);  // its first coefficient: not a DC scan
    const std::size_t data = last + 2 + (std::size_t(b[last + 2]) << 8 | b[last + 3]);
    for (std::size_t i = 0; i < 8; i += 2) {
        b[data + i] = 0xFF;
        b[data + i + 1] = 0;
    }
    ExpectPicture(ReadJpegReduced(b, 8), 8, FlatGrey, 4);
    ExpectPicture(ReadJpegReduced(b, 16), 16, FlatGrey, 4);
    // A quarter does need the AC scans, so this refusal proves that the damage is real.
    EXPECT_FALSE(ReadJpegReduced(b, 4).has_value());
}

TEST(JpegReader, BigJpegsAreReadHeadlessThroughOurReader) {
    // The headless backend has no decoder of its own: a picture reduced at all comes from ours.
    Headless::Reset();
    Headless::TTempFolder folder;
    folder.Write("face.jpg", Fixture("progressive-420.jpg"));
    const TBitmap b = LoadPictureFile("face.jpg", nullptr, 16);
    // 67 by 61 reduced by 4 and rounded up. The 16 asked for is thus not the factor, which would
    // have given 5 by 4.
    EXPECT_EQ(b.Width, 17);
    EXPECT_EQ(b.Height, 16);
    EXPECT_NEAR(Channel(b.Pixel(5, 2), 16), 200, 4);
    EXPECT_THROW(LoadPictureFile("face.jpg"), EInvalidGraphic);  // whole: the system's
}

}  // namespace
