/*
 * Checks how LoadPictureFile recognises a file, which sizes it refuses and how it words its
 * errors. The helpers build tiny files in memory; the tests write them to a temporary folder and
 * load them by name. The BMP files hold real pixels, while the PNG and JPEG files are little more
 * than headers, so their pixels come from a picture registered with Headless::SetDecodedPicture
 * before loading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/headless/Headless.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

TBitmap Image(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> pixels,
              std::vector<std::uint8_t> alpha = {}) {
    TBitmap bmp;
    bmp.Width = width;
    bmp.Height = height;
    bmp.Pixels = std::move(pixels);
    bmp.Alpha = std::move(alpha);
    return bmp;
}

// Overwrites bytes already there and does not grow the vector. Byte i counts from the low end of
// v: 10 in two bytes becomes 0, 10 big-endian and 10, 0 little-endian.
void Put(TBytes& b, std::size_t at, std::uint32_t v, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) b[at + std::size_t(bigEndian ? bytes - 1 - i : i)] = std::uint8_t(v >> (8 * i));
}

// Four different colours, so swapped rows or channels would show.
const TBitmap OurBmp = Image(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});

// Our 2 x 2 bitmap under a header claiming another size.
TBytes Bmp(std::int32_t width, std::int32_t height) {
    // The pixel data stays that of a 2 x 2 picture whatever the header claims, so a large claim
    // has to be refused from the header.
    TBytes b = EncodeBmp24(OurBmp);
    Put(b, 18, std::uint32_t(width), 4, false);
    Put(b, 22, std::uint32_t(height), 4, false);
    return b;
}

// The signature and the IHDR chunk: what is checked before any decoder sees the file.
TBytes Png(std::uint32_t width, std::uint32_t height) {
    TBytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 8 bytes of signature, 4 of length, 4 of type, 13 of data and 4 of checksum make 33. The
    // checksum stays zero.
    b.resize(33);
    Put(b, 16, width, 4, true);
    Put(b, 20, height, 4, true);
    b[24] = 8;
    b[25] = 6;
    return b;
}

// A JFIF segment, then the segments given, then a frame header of the marker given.
TBytes Jpeg(std::uint8_t frameMarker, std::uint16_t width, std::uint16_t height, TBytes between = {}) {
    TBytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    TBytes frame = {0xFF, frameMarker, 0, 11, 8, 0, 0, 0, 0, 1, 1, 0x11, 0};
    // In a frame header the height comes before the width.
    Put(frame, 5, height, 2, true);
    Put(frame, 7, width, 2, true);
    for (const TBytes* piece : {&between, &frame})
        for (std::uint8_t byte : *piece) b.push_back(byte);
    return b;
}

TBytes Cut(TBytes b, std::size_t size) {
    b.resize(size);
    return b;
}

TBytes Text(const std::string& s) { return TBytes(s.begin(), s.end()); }

// The second pixel's opacity of 7 shows that alpha comes through unchanged.
const TBitmap Decoded = Image(2, 1, {0x102030, 0x405060}, {255, 7});

struct TPictureCase {
    const char* file;
    TBytes bytes;
    std::string error;  // empty: the picture reads
};

// Every PNG and JPEG file has its stand-in decoder's picture: a size refused was refused before decoding.
TEST(Picture, KnownByItsSignatureAndRefusedWhenTooLargeBeforeDecoding) {
    // A Huffman table (C4) whose bytes would read as a frame 65535 pixels high.
    const TBytes huffman = {0xFF, 0xC4, 0, 6, 0xFF, 0xFF, 0xFF, 0xFF};
    // The sizes sit just past the limit of 8192, and 0x80000000 must be printed as a positive
    // number. A negative BMP height means rows from the top, so -8193 is reported as 8193. Text
    // named .bmp is refused by its content.
    const std::vector<TPictureCase> cases = {
        {"small.bmp", Bmp(2, 2), ""},
        {"wide.bmp", Bmp(9000, 10), "the picture is 9000 x 10 pixels; at most 8192 on a side"},
        {"tall.bmp", Bmp(1, -8193), "the picture is 1 x 8193 pixels; at most 8192 on a side"},
        {"wide.png", Png(8193, 1), "the picture is 8193 x 1 pixels; at most 8192 on a side"},
        {"huge.png", Png(0x80000000u, 1), "the picture is 2147483648 x 1 pixels; at most 8192 on a side"},
        {"empty.png", Png(0, 5), "the picture's header gives a size of 0 x 5 pixels"},
        {"fine.png", Png(2, 1), ""},
        {"wide.jpg", Jpeg(0xC0, 10000, 10), "the picture is 10000 x 10 pixels; at most 8192 on a side"},
        {"progressive.jpg", Jpeg(0xC2, 2, 1, huffman), ""},
        {"fine.jpg", Jpeg(0xC0, 2, 1), ""},
        {"frameless.jpg",
         {0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9},
         "the JPEG file has no frame header giving its size"},
        {"cut.png", Cut(Png(1, 1), 20), "the PNG file has no IHDR header"},
        {"notes.bmp", Text("Hello, this is text"), "not a picture this program reads (BMP, PNG or JPEG)"},
        {"nothing.png", {}, "the file is empty"},
    };
    Headless::Reset();
    Headless::TTempFolder folder;
    for (const TPictureCase& c : cases) {
        SCOPED_TRACE(c.file);
        folder.Write(c.file, c.bytes);
        Headless::SetDecodedPicture(c.file, Decoded);
        try {
            const TBitmap bmp = LoadPictureFile(c.file);
            // Reached only when the load succeeded, so this fails for a file that should have been
            // refused.
            EXPECT_EQ(c.error, "");
            const TBitmap& expected = std::string(c.file).ends_with(".bmp") ? OurBmp : Decoded;
            EXPECT_EQ(bmp.Pixels, expected.Pixels);
            EXPECT_EQ(bmp.Alpha, expected.Alpha);
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.what(), std::string(c.file) + ": " + c.error);
        }
    }
}

TEST(Picture, PngAndJpegNeedTheSystemsDecoderAndMissingFilesStayOpenErrors) {
    Headless::Reset();
    Headless::TTempFolder folder;
    // No decoded picture is registered for this file, so a valid header alone must end in an
    // error.
    folder.Write("face.png", Png(2, 1));
    try {
        LoadPictureFile("face.png");
        ADD_FAILURE() << "a PNG read with no decoder";
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "face.png: PNG and JPEG pictures are read by the Windows build only");
    }
    // A file that cannot be opened keeps its own exception type and is not reported as a bad
    // picture.
    EXPECT_THROW(LoadPictureFile("missing.png"), EFOpenError);
}

}  // namespace
