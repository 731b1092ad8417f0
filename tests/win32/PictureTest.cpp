/*
 * Decodes PNG and JPEG files through LoadPictureFile and checks size, colours, alpha and the
 * wording of errors. The PNGs are built byte by byte here, so the expected pixels are known
 * beforehand or come from the system's converter; the JPEG comes from the system's encoder. Rows
 * pass through Zlib and Chunk into a string, the fixture's temp folder stores it, and
 * LoadPictureFile reads it back. COM must be running before a helper creates an imaging factory,
 * which the fixture sees to.
 */
#include "platform/win32/Win.h"

#include <wincodec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Picture.h"
#include "platform/win32/Handles.h"
#include "tests/win32/TempFolder.h"

namespace {

using TBytes = std::vector<std::uint8_t>;

// PNG's checksum, bit by bit, of the bytes from index from to the end. The register starts as all
// ones and is inverted at the end.
std::uint32_t Crc32(const TBytes& b, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < b.size(); ++i) {
        crc ^= b[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The checksum that closes a zlib stream: a sums the bytes starting from 1, s sums the successive
// values of a, both modulo 65521. The single byte 5 gives a = 6 and s = 6, so 0x00060006.
std::uint32_t Adler32(const TBytes& b) {
    std::uint32_t a = 1, s = 0;
    for (std::uint8_t byte : b) {
        a = (a + byte) % 65521;
        s = (s + a) % 65521;
    }
    return s << 16 | a;
}

// Most significant byte first: 2600 is 0x00000A28 and is appended as 00 00 0A 28.
void PutBig(TBytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(std::uint8_t(v >> shift));
}

void Chunk(TBytes& png, const char* type, const TBytes& data) {
    PutBig(png, static_cast<std::uint32_t>(data.size()));
    // Marked after the length is written: the checksum covers the type and the data but not the
    // length, and the length counts the data alone.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBig(png, Crc32(png, start));
}

// A zlib stream of stored deflate blocks: no compression, so no encoder beyond framing.
TBytes Zlib(const TBytes& raw) {
    // Read as one big-endian number the two header bytes must divide by 31: 0x7801 is 30721, or 31
    // * 991.
    TBytes z = {0x78, 0x01};
    std::size_t at = 0;
    // Runs once even for empty input, since the stream needs a final block.
    do {
        // A stored block's length has 16 bits, so longer data is split.
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        // 1 marks the last block. The length and its complement follow, low byte first: n = 300
        // gives 2C 01 D3 FE.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    // Taken over the raw bytes, not the block framing, and big-endian unlike the block lengths.
    PutBig(z, Adler32(raw));
    return z;
}

// A PNG of the given colour type and depth whose unfiltered rows are given.
std::string RawPng(std::uint32_t width, std::uint32_t height, std::uint8_t colourType, std::uint8_t depth,
                   const TBytes& rows) {
    TBytes ihdr;
    PutBig(ihdr, width);
    PutBig(ihdr, height);
    ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, 0});
    TBytes raw;
    // The height must not be 0 and must divide the size of rows: 7 x 5 pixels of 6 bytes are 210
    // bytes, 42 a row.
    const std::size_t rowBytes = rows.size() / height;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), rows.begin() + std::ptrdiff_t(y * rowBytes),
                   rows.begin() + std::ptrdiff_t((y + 1) * rowBytes));
    }
    TBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", Zlib(raw));
    Chunk(png, "IEND", {});
    return std::string(png.begin(), png.end());
}

// An 8-bit PNG of the pixels (0xAARRGGBB), truecolour with alpha or without.
std::string Png(std::uint32_t width, std::uint32_t height, const std::vector<std::uint32_t>& argb, bool alpha) {
    TBytes ihdr;
    PutBig(ihdr, width);
    PutBig(ihdr, height);
    // Colour type 6 carries an alpha sample after red, green and blue; type 2 has the three
    // colours only.
    ihdr.insert(ihdr.end(), {8, std::uint8_t(alpha ? 6 : 2), 0, 0, 0});
    TBytes raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = argb[y * width + x];
            // The file's order is red, green, blue, alpha: 0x80A0B0C0 becomes A0 B0 C0 80, or just
            // A0 B0 C0 without alpha.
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
    // The bitmap keeps colour and alpha apart: 0x00FF8040 is expected as 0xFF8040 with alpha 0, so
    // even a clear pixel keeps its colour.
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

// The file's pixels as the system's own converter gives them, 0xAARRGGBB.
std::vector<std::uint32_t> Converted(const std::string& file) {
    TComPtr<IWICImagingFactory> factory;
    EXPECT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IWICImagingFactory, factory.Out())));
    // Each byte becomes one wide character, so the path has to be ASCII.
    const std::wstring wide(file.begin(), file.end());
    TComPtr<IWICBitmapDecoder> decoder;
    TComPtr<IWICBitmapFrameDecode> frame;
    TComPtr<IWICFormatConverter> converter;
    UINT w = 0, h = 0;
    EXPECT_TRUE(SUCCEEDED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ,
                                                             WICDecodeMetadataCacheOnDemand,
                                                             reinterpret_cast<IWICBitmapDecoder**>(decoder.Out()))));
    decoder->GetFrame(0, reinterpret_cast<IWICBitmapFrameDecode**>(frame.Out()));
    frame->GetSize(&w, &h);
    factory->CreateFormatConverter(reinterpret_cast<IWICFormatConverter**>(converter.Out()));
    converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                          WICBitmapPaletteTypeCustom);
    // The converter writes blue, green, red, alpha; read as little-endian 32-bit numbers these are
    // 0xAARRGGBB already, so it can fill the vector directly.
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    EXPECT_TRUE(SUCCEEDED(
        converter->CopyPixels(nullptr, w * 4, UINT(pixels.size() * 4), reinterpret_cast<BYTE*>(pixels.data()))));
    return pixels;
}

// The kinds of PNG read without the system's converter give what it gives: grey, colour, and
// 16 bits a channel (high and low bytes apart), with alpha and without.
TEST_F(PictureTest, EachKindOfPngReadsAsTheSystemsConverterGivesIt) {
    struct TKind {
        const char* file;
        // samples is the number of bytes a pixel takes, so 16-bit colour has 6, not 3.
        std::uint8_t colourType, depth, samples;
        bool alpha;
    };
    const std::vector<TKind> kinds = {
        {"grey.png", 0, 8, 1, false},      {"colour.png", 2, 8, 3, false},         {"colour-alpha.png", 6, 8, 4, true},
        {"colour16.png", 2, 16, 6, false}, {"colour16-alpha.png", 6, 16, 8, true}, {"grey-alpha.png", 4, 8, 2, true},
    };
    const std::uint32_t width = 7, height = 5;
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.file);
        TBytes rows(std::size_t(width) * height * k.samples);
        // Steps of 53 with a slow drift keep neighbouring bytes different, so swapped channels or
        // a low byte taken for the high one would show.
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::uint8_t(i * 53 + i / 7);
        folder.Write(k.file, RawPng(width, height, k.colourType, k.depth, rows));
        const TBitmap bmp = LoadPictureFile(folder / k.file);
        const std::vector<std::uint32_t> expected = Converted(folder / k.file);
        ASSERT_EQ(bmp.Pixels.size(), expected.size());
        ASSERT_EQ(bmp.Alpha.size(), k.alpha ? expected.size() : 0u);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(bmp.Pixels[i], expected[i] & 0xFFFFFF) << "pixel " << i;
            if (k.alpha) {
                EXPECT_EQ(bmp.Alpha[i], expected[i] >> 24) << "pixel " << i;
            }
        }
    }
}

// What the system's encoder makes of a picture: the decoders' own kind of file, made here.
std::string EncodedJpeg(std::uint32_t width, std::uint32_t height) {
    TComPtr<IWICImagingFactory> factory;
    EXPECT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IWICImagingFactory, factory.Out())));
    IStream* stream = nullptr;
    // TRUE ties the memory to the stream: it is freed with the stream's last release, so the bytes
    // must be copied out before that.
    EXPECT_TRUE(SUCCEEDED(::CreateStreamOnHGlobal(nullptr, TRUE, &stream)));
    TComPtr<IWICBitmapEncoder> encoder;
    factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, reinterpret_cast<IWICBitmapEncoder**>(encoder.Out()));
    encoder->Initialize(stream, WICBitmapEncoderNoCache);
    TComPtr<IWICBitmapFrameEncode> frame;
    encoder->CreateNewFrame(reinterpret_cast<IWICBitmapFrameEncode**>(frame.Out()), nullptr);
    frame->Initialize(nullptr);
    frame->SetSize(width, height);
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    frame->SetPixelFormat(&format);
    std::vector<BYTE> rows(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = BYTE(i * 7 / 3);
    frame->WritePixels(height, width * 3, UINT(rows.size()), rows.data());
    // The frame has to be committed before the encoder, which then completes the file in the
    // stream.
    frame->Commit();
    encoder->Commit();
    HGLOBAL memory = nullptr;
    ::GetHGlobalFromStream(stream, &memory);
    // The memory block can be larger than what was written, so the length is taken from the
    // stream.
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    const char* bytes = static_cast<const char*>(::GlobalLock(memory));
    std::string jpeg(bytes, std::size_t(stat.cbSize.QuadPart));
    ::GlobalUnlock(memory);
    stream->Release();
    return jpeg;
}

// Refused in words naming the file, never with the system's numbers, however the file is hurt.
TEST_F(PictureTest, DamagedPicturesAreRefusedInWords) {
    std::vector<std::uint32_t> pixels(64 * 64);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
    const std::string png = Png(64, 64, pixels, true), jpeg = EncodedJpeg(64, 48);
    ASSERT_GT(jpeg.size(), 200u);
    std::string flipped = png;
    // The signature and IHDR take 33 bytes, the IDAT chunk 16471 and IEND 12, so the middle, byte
    // 8258, lies in the IDAT data and one changed bit there breaks its checksum.
    flipped[png.size() / 2] ^= 0x10;
    struct TCase {
        const char* file;
        std::string bytes, reason;
    };
    // Cutting 30 bytes takes IEND and the tail of IDAT; cutting 12 takes just IEND, leaving the
    // pixel data whole. In nonsense.png bytes 24 and 25, the depth and the colour type, become 7
    // and 9.
    const std::vector<TCase> cases = {
        {"cut.png", png.substr(0, png.size() - 30), "the file ends at byte " + std::to_string(png.size() - 30)},
        {"endless.png", png.substr(0, png.size() - 12), "the file ends at byte " + std::to_string(png.size() - 12)},
        {"flipped.png", flipped, "its IDAT chunk at byte 33 is damaged (its checksum is wrong)"},
        {"cut.jpg", jpeg.substr(0, jpeg.size() * 2 / 3),
         "the file ends at byte " + std::to_string(jpeg.size() * 2 / 3)},
        // The header is whole, the decoder can't make sense of it.
        {"nonsense.png", Png(3, 2, Argb, true).replace(24, 2, "\x07\x09"), "the picture is damaged or incomplete"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        folder.Write(c.file, c.bytes);
        try {
            LoadPictureFile(folder / c.file);
            ADD_FAILURE() << "decoded";
        } catch (const EInvalidGraphic& e) {
            const std::string message = e.what();
            // rfind from position 0 finds the text only at the very start, so this asks for the
            // message to begin with the file's path.
            EXPECT_EQ(message.rfind(folder / c.file + ": the picture is damaged or incomplete", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_EQ(message.find("0x"), std::string::npos) << message;
        }
    }
    // The uncut JPEG must load, which shows that cut.jpg was refused for the cut and not for the
    // encoder's output.
    folder.Write("whole.jpg", jpeg);
    EXPECT_EQ(LoadPictureFile(folder / "whole.jpg").Width, 64);
}

// Read a band of rows at a time into the averages of 2 x 2 blocks: the same as the headless twin.
TEST_F(PictureTest, ABigPictureIsReadReduced) {
    const std::uint32_t width = 2600, height = 130;
    std::vector<std::uint32_t> pixels(width * height);
    // Each 2 x 2 block holds grey 100 at the top left, a clear black pixel below it, and grey 200
    // in both places of the right column.
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) pixels[y * width + x] = x % 2 ? 0xFFC8C8C8 : (y % 2 ? 0 : 0xFF646464);
    folder.Write("big.png", Png(width, height, pixels, true));
    const TBitmap bmp = LoadPictureFile(folder / "big.png", nullptr, 1280);
    ASSERT_EQ(bmp.Width, 1300);
    ASSERT_EQ(bmp.Height, 65);
    EXPECT_EQ(bmp.Pixel(0, 0), 0xA7A7A7u);  // 100 once, 200 twice: the clear pixel adds no colour
    // Alpha is averaged over all four pixels, the clear one included: 3 * 255 / 4 is 191.25. The
    // colour is averaged over the three opaque ones: 500 / 3 rounds to 167, 0xA7.
    EXPECT_EQ(bmp.Alpha[0], 191);
    EXPECT_EQ(bmp.Pixel(1299, 64), 0xA7A7A7u);
    // Without the limit of 1280 the same file comes back at full size.
    EXPECT_EQ(LoadPictureFile(folder / "big.png").Width, 2600);
}

}  // namespace
