/*
 * Decodes BMP file images into rows of 0x00RRGGBB pixels and encodes pictures as 24-bit files. A
 * decoder first reads the headers into its own fields, then the palette, and then checks that the
 * pixel data is complete; only after that does a sink receive rows. Decoding to a whole picture
 * takes the same path, with an internal sink that puts each row in its place. Run-length data is
 * walked twice by the same code, first without a sink as a check and then with one. The row
 * decoders do little or no checking of sizes themselves, so the order of these steps must stay.
 */
#include "platform/Bmp.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "platform/Exception.h"

namespace {

// 67108864 pixels, for example 8192x8192. With a width of at least 1 this also keeps the row count
// within int32_t, which the casts of Rows rely on.
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;
// No legal bitmap within kMaxPixels comes near this, so bigger files are refused before reading them whole.
constexpr size_t kMaxFileBytes = size_t(320) << 20;
// About 100000 dpi; anything above is a damaged field rather than a real device.
constexpr int32_t kMaxDensity = 4'000'000;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Bytes are combined one by one, so the result depends neither on the alignment of p nor on the
// machine's byte order. The caller makes sure the bytes exist.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// The same 32 bits read as two's complement: FF FF FF FF gives -1, which is how a negative height
// arrives.
int32_t I32(const uint8_t* p) { return int32_t(U32(p)); }
// Bits above the low 16 are dropped; Put32 counts on that when it passes its whole value for the
// low half.
void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// Upper-case digits without leading zeros, lowest digit first into the front of the string. The
// loop runs at least once, so 0 gives "0x0".
std::string Hex(uint32_t v) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), kDigits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return "0x" + s;
}

// With just these two overloads a uint32_t or int argument would be ambiguous, which is why
// callers cast to a 64-bit type first.
std::string Str(uint64_t v) { return std::to_string(v); }
std::string Str(int64_t v) { return std::to_string(v); }

// The info header's sizes: core 12, OS/2 2.x 16 and 64, and Windows' versions 40 to 124.
constexpr std::array<uint32_t, 8> kInfoHeaderSizes{12, 16, 40, 52, 56, 64, 108, 124};
constexpr std::array<unsigned, 7> kBitCounts{1, 2, 4, 8, 16, 24, 32};

// BitFields stands for compression codes 3 and 6, Rle24 for code 4 in an OS/2 header. CodingOf
// makes the choice.
enum class TCoding { Rgb, Rle8, Rle4, Rle24, BitFields };

// What the info header gives beyond the fields the decoder keeps.
struct TInfoHeader {
    int64_t Height = 0;  // negative for a top-down bitmap
    unsigned Planes = 0;
    uint32_t Compression = 0, ImageSize = 0;
    int32_t XDensity = 0, YDensity = 0;
};

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits with rounding as Windows does.
struct TChannel {
    // Mask equals Max << Shift: the mask 0x7C00 is kept with Shift 10 and Max 31. ReadMasks
    // refuses a zero mask, so Max is not zero when Get divides by it.
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;

    // Half of Max is added before dividing, to round to the nearest value: with Max 31, 16 gives
    // (4080 + 15) / 31 = 132 and 31 gives 255. The product is 64-bit because a wide mask times 255
    // would overflow 32 bits.
    uint32_t Get(uint32_t pixel) const {
        const uint32_t v = (pixel & Mask) >> Shift;
        if (Max == 255) return v;
        return uint32_t((uint64_t(v) * 255 + Max / 2) / Max);
    }
};

// Serves one decode. It copies neither the data nor the name, so both must outlive it.
class TDecoder {
public:
    TDecoder(const uint8_t* data, size_t size, const std::string& name) : Data(data), Size(size), Name(name) {}

    TBitmap Run() {
        Prepare();
        TBitmap bmp;
        bmp.Width = Width;
        bmp.Height = int32_t(Rows);
        try {
            // At most 4 * 67108864 bytes, since Prepare has already applied the pixel limit.
            // Running out of memory here is reported as an invalid graphic under the file's name.
            bmp.Pixels.assign(size_t(Width) * size_t(Rows), 0);
        } catch (const std::bad_alloc&) {
            Fail("not enough memory for a " + Str(int64_t(Width)) + "x" + Str(Rows) + " bitmap");
        }
        TWholeBitmap whole(bmp, !TopDown);
        Emit(whole);
        return bmp;
    }

    // Begin comes after Prepare, so a sink hears nothing at all about a file that fails the
    // checks.
    void Run(TBmpRowSink& sink) {
        Prepare();
        sink.Begin(Width, int32_t(Rows), !TopDown);
        Emit(sink);
    }

private:
    // Each row straight into its place in the picture.
    class TWholeBitmap : public TBmpRowSink {
    public:
        TWholeBitmap(TBitmap& bmp, bool bottomUp) : FBmp(bmp), FBottomUp(bottomUp) {}
        void Begin(int32_t, int32_t, bool) override {}
        void Row(const uint32_t* pixels) override {
            // Rows arrive in file order while the picture is stored top row first: in a bottom-up
            // bitmap of height 3 the arrivals 0, 1, 2 go to rows 2, 1, 0.
            const size_t w = size_t(FBmp.Width), y = FBottomUp ? size_t(FBmp.Height) - 1 - FNext : FNext;
            std::copy(pixels, pixels + w, FBmp.Pixels.begin() + std::ptrdiff_t(y * w));
            ++FNext;
        }

    private:
        TBitmap& FBmp;
        bool FBottomUp;
        size_t FNext = 0;
    };

    bool Rle() const { return Coding == TCoding::Rle8 || Coding == TCoding::Rle4 || Coding == TCoding::Rle24; }

    // ReadHeaders goes first because the other steps use the BitCount, Offset and Coding it sets.
    // The palette comes before the RLE check, as that pass looks up colours too.
    void Prepare() {
        ReadHeaders();
        if (BitCount <= 8) ReadPalette();
        // The file must hold what the pixels need before they are allocated: a short file claiming a
        // big picture costs nothing. RLE files are legitimately tiny (a run or an early end covers
        // any area), so their data is decoded once without pixels to check it first; a valid one
        // then costs at most the pixel limit, 4 * kMaxPixels bytes.
        if (Rle())
            DecodeRle(nullptr);
        else
            CheckPixelData();
    }

    // Must follow Prepare: DecodeRows reads the data with no bounds checks of its own.
    void Emit(TBmpRowSink& sink) const {
        if (Rle())
            DecodeRle(&sink);
        else
            DecodeRows(sink);
    }

    const uint8_t* Data;
    size_t Size;
    const std::string& Name;

    uint32_t HeaderSize = 0;
    uint32_t Offset = 0;
    int32_t Width = 0;
    // 64-bit so that the most negative 32-bit height can be negated without overflow.
    int64_t Rows = 0;
    bool TopDown = false;
    unsigned BitCount = 0;
    TCoding Coding = TCoding::Rgb;
    // Stays 0 for the 12- and 16-byte headers, which ReadPalette takes as an implied palette size.
    uint32_t ColorsUsed = 0;
    // Red, green, blue; filled for 16 and 32 bits per pixel and unused otherwise.
    std::array<TChannel, 3> Channels{};
    std::array<uint32_t, 256> Palette{};  // entries past the stored palette stay black

    [[noreturn]] void Fail(const std::string& reason) const { throw EInvalidGraphic(Name + ": " + reason); }

    // The order matters: the bit count and the sign of the height are judged against Coding, and
    // ReadMasks reads bytes that CheckLayout has found to lie inside the file.
    void ReadHeaders() {
        ReadFileHeader();
        const TInfoHeader info = ReadInfoHeader();
        if (info.Planes != 1) Fail("number of colour planes is " + Str(uint64_t(info.Planes)) + ", expected 1");
        Coding = CodingOf(info.Compression);
        CheckBitCount();
        CheckDimensions(info.Height);
        CheckResolution(info);
        CheckLayout(info);
        if (BitCount == 16 || BitCount == 32) ReadMasks();
    }

    // The signature, the file size and the pixel data offset; the info header's size field must follow them.
    void ReadFileHeader() {
        if (Size < 2) Fail("file is too short to be a bitmap (" + Str(uint64_t(Size)) + " bytes)");
        if (Data[0] != 'B' || Data[1] != 'M')
            Fail("not a bitmap: the file starts with " + Hex(Data[0]) + " " + Hex(Data[1]) + " instead of \"BM\"");
        // The extra 4 bytes are the info header's own size field, which ReadInfoHeader reads
        // before it can check anything else.
        if (Size < kFileHeaderSize + 4)
            Fail("file ends inside the bitmap file header (" + Str(uint64_t(Size)) + " bytes)");
        const uint32_t fileSize = U32(Data + 2);
        // Only a claim larger than the file is refused. A smaller one, zero included, passes, and
        // later checks use the real size.
        if (fileSize > Size)
            Fail("file is truncated: its header gives a size of " + Str(uint64_t(fileSize)) + " bytes but it has " +
                 Str(uint64_t(Size)));
        Offset = U32(Data + 10);
    }

    TInfoHeader ReadInfoHeader() {
        HeaderSize = U32(Data + kFileHeaderSize);
        // Checked before use, so the sum of the two header sizes below stays small and the
        // branches that follow meet known layouts only.
        if (std::find(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(), HeaderSize) == kInfoHeaderSizes.end())
            Fail("unsupported info header size " + Str(uint64_t(HeaderSize)));
        if (kFileHeaderSize + HeaderSize > Size)
            Fail("file ends inside the " + Str(uint64_t(HeaderSize)) + "-byte info header (file has " +
                 Str(uint64_t(Size)) + " bytes)");
        const uint8_t* h = Data + kFileHeaderSize;
        TInfoHeader info;
        if (HeaderSize == 12) {  // the core header's fields are 16-bit and end with the bit count
            // These fields are unsigned, so a core bitmap is never top-down. Compression stays 0,
            // which means plain pixels.
            Width = U16(h + 4);
            info.Height = U16(h + 6);
            info.Planes = U16(h + 8);
            BitCount = U16(h + 10);
            return info;
        }
        Width = I32(h + 4);
        info.Height = I32(h + 8);
        info.Planes = U16(h + 12);
        BitCount = U16(h + 14);
        // A 16-byte header ends with the bit count. Its remaining fields keep their zero defaults:
        // no compression, no image size, no resolution and an implied palette.
        if (HeaderSize >= kInfoHeaderSize) {
            info.Compression = U32(h + 16);
            info.ImageSize = U32(h + 20);
            info.XDensity = I32(h + 24);
            info.YDensity = I32(h + 28);
            ColorsUsed = U32(h + 32);
        }
        return info;
    }

    // Codes 3 and 4 mean different things by header size, so HeaderSize must be set before the
    // call. Fail does not return, so the cases that end in it need no break.
    TCoding CodingOf(uint32_t compression) const {
        const bool os2 = HeaderSize == 16 || HeaderSize == 64;  // OS/2 2.x reuses compression codes 3 and 4
        switch (compression) {
            case 0:
                return TCoding::Rgb;
            case 1:
                return TCoding::Rle8;
            case 2:
                return TCoding::Rle4;
            case 3:
                if (os2) Fail("OS/2 Huffman compression is not supported");
                return TCoding::BitFields;
            case 4:
                if (!os2) Fail("embedded JPEG images are not supported");
                return TCoding::Rle24;
            case 5:
                Fail("embedded PNG images are not supported");
            case 6:
                return TCoding::BitFields;
            default:
                Fail("unknown compression type " + Str(uint64_t(compression)));
        }
    }

    void CheckBitCount() const {
        if (BitCount == 64) Fail("64 bits per pixel is not supported");
        if (std::find(kBitCounts.begin(), kBitCounts.end(), BitCount) == kBitCounts.end())
            Fail("invalid bit count " + Str(uint64_t(BitCount)));
        // Each call below states an implication: if the coding is this one, the bit count must
        // match. Plain pixels satisfy them all and may have any count in kBitCounts.
        const auto needBits = [&](bool ok, const char* what, const char* bits) {
            if (!ok) Fail(std::string(what) + " needs " + bits + " bits per pixel, not " + Str(uint64_t(BitCount)));
        };
        needBits(Coding != TCoding::Rle8 || BitCount == 8, "RLE8 compression", "8");
        needBits(Coding != TCoding::Rle4 || BitCount == 4, "RLE4 compression", "4");
        needBits(Coding != TCoding::Rle24 || BitCount == 24, "RLE24 compression", "24");
        needBits(Coding != TCoding::BitFields || BitCount == 16 || BitCount == 32, "bit-field compression", "16 or 32");
    }

    void CheckDimensions(int64_t height) {
        if (Width <= 0) Fail("width " + Str(int64_t(Width)) + " is not positive");
        if (height == 0) Fail("height is zero");
        // The sign only gives the row order: a height of -200 becomes 200 rows, top row first.
        TopDown = height < 0;
        Rows = TopDown ? -height : height;
        if (TopDown && Coding != TCoding::Rgb && Coding != TCoding::BitFields)
            Fail("a top-down bitmap (negative height) cannot be RLE-compressed");
        // Both factors are at most 2^31, so the 64-bit product can't wrap before it is compared.
        if (uint64_t(Width) * uint64_t(Rows) > kMaxPixels)
            Fail("dimensions " + Str(int64_t(Width)) + "x" + Str(Rows) + " exceed the limit of " + Str(kMaxPixels) +
                 " pixels");
    }

    void CheckResolution(const TInfoHeader& info) const {
        // Zero passes, as it does for the short headers that have no resolution fields.
        if (info.XDensity < 0 || info.XDensity > kMaxDensity)
            Fail("horizontal resolution of " + Str(int64_t(info.XDensity)) + " pixels per metre is implausible");
        if (info.YDensity < 0 || info.YDensity > kMaxDensity)
            Fail("vertical resolution of " + Str(int64_t(info.YDensity)) + " pixels per metre is implausible");
    }

    // The masks, the palette and the pixel data lie between the headers and the end of the file.
    void CheckLayout(const TInfoHeader& info) const {
        // The smallest allowed pixel offset: 54 for a plain 40-byte header, 66 with three masks
        // after it, 70 with four. Longer headers hold the masks themselves and add nothing.
        size_t headersEnd = kFileHeaderSize + HeaderSize;
        if (Coding == TCoding::BitFields && HeaderSize == kInfoHeaderSize) {
            headersEnd += info.Compression == 6 ? 16 : 12;  // the masks follow a plain info header
            if (headersEnd > Size) Fail("file ends inside the colour masks");
        }
        // This and the next check put Offset between headersEnd and Size. The later subtractions
        // Size - Offset and Offset - start are unsigned and would wrap without them.
        if (Offset > Size)
            Fail("pixel data offset " + Str(uint64_t(Offset)) + " lies beyond the end of the file (" +
                 Str(uint64_t(Size)) + " bytes)");
        if (Offset < headersEnd)
            Fail("pixel data offset " + Str(uint64_t(Offset)) + " points inside the headers, which end at " +
                 Str(uint64_t(headersEnd)));
        // A zero or too small image size is accepted; what the pixels really need is worked out
        // later from the dimensions.
        if (info.ImageSize > Size - Offset)
            Fail("image size field gives " + Str(uint64_t(info.ImageSize)) + " bytes but only " +
                 Str(uint64_t(Size - Offset)) + " follow the pixel data offset");
    }

    void ReadMasks() {
        std::array<uint32_t, 3> masks{};
        if (Coding == TCoding::BitFields) {
            // Directly after the first 40 header bytes, whether the masks follow a plain header or
            // belong to a longer one. A fourth mask is not read.
            const uint8_t* m = Data + kFileHeaderSize + kInfoHeaderSize;
            for (size_t i = 0; i < 3; ++i) masks[i] = U32(m + 4 * i);
        } else if (BitCount == 16) {
            // Five bits per channel, with the top bit of the pixel ignored.
            masks = {0x7C00, 0x03E0, 0x001F};
        } else {
            masks = {0xFF0000, 0x00FF00, 0x0000FF};
        }
        static const char* const kNames[] = {"red", "green", "blue"};
        uint32_t seen = 0;
        for (size_t i = 0; i < 3; ++i) {
            const uint32_t mask = masks[i];
            const std::string what = std::string(kNames[i]) + " mask " + Hex(mask);
            // Must precede the shift: countr_zero of 0 is 32, and shifting a 32-bit value by 32 is
            // undefined.
            if (mask == 0) Fail(std::string(kNames[i]) + " mask is zero");
            if (BitCount == 16 && mask > 0xFFFF) Fail(what + " does not fit a 16-bit pixel");
            const int shift = std::countr_zero(mask);
            const uint32_t max = mask >> shift;
            // Max + 1 is a power of two only when the bits are adjacent. For 0x03E0, max is 31 and
            // 31 & 32 is 0; for 0x0500, max is 5 and 5 & 6 is 4, so that mask is refused.
            if ((max & (max + 1)) != 0) Fail(what + " is not one run of bits");
            if ((mask & seen) != 0) Fail(what + " overlaps another channel");
            seen |= mask;
            Channels[i] = {mask, shift, max};
        }
    }

    void ReadPalette() {
        const size_t start = kFileHeaderSize + HeaderSize;
        // Core headers store three bytes per colour, the others four, of which the last is
        // ignored.
        const size_t entrySize = HeaderSize == 12 ? 3 : 4;
        const uint64_t maxColors = uint64_t(1) << BitCount;
        // How many whole entries lie between the header and the pixels: with a 40-byte header and
        // Offset 118, (118 - 54) / 4 = 16.
        const uint64_t fitting = (Offset - start) / entrySize;
        uint64_t count = 0;
        if (HeaderSize == 12 || ColorsUsed == 0) {
            // An implied palette may be cut short by the pixel data, as OS/2 writers do.
            count = std::min(maxColors, fitting);
        } else {
            if (uint64_t(ColorsUsed) * entrySize > Size - start)
                Fail("palette of " + Str(uint64_t(ColorsUsed)) + " colours runs past the end of the file");
            if (ColorsUsed > fitting)
                Fail("palette of " + Str(uint64_t(ColorsUsed)) + " colours overlaps the pixel data at offset " +
                     Str(uint64_t(Offset)));
            // Entries beyond what the bit count can address are skipped: 300 colours in an 8-bit
            // bitmap give 256. This also keeps the loop inside Palette.
            count = std::min<uint64_t>(ColorsUsed, maxColors);
        }
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* e = Data + start + i * entrySize;
            // Entries are stored blue, green, red.
            Palette[i] = uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
        }
    }

    uint32_t FromMasks(uint32_t pixel) const {
        return Channels[0].Get(pixel) << 16 | Channels[1].Get(pixel) << 8 | Channels[2].Get(pixel);
    }

    // Bits per row rounded up to whole 32-bit words, in bytes: 3 pixels of 24 bits are 72 bits,
    // (72 + 31) / 32 = 3 words, so 12 bytes.
    uint64_t Stride() const { return (uint64_t(Width) * BitCount + 31) / 32 * 4; }

    void CheckPixelData() const {
        // The row without padding. For two rows of 3 pixels at 24 bits, 12 + 9 = 21 bytes are
        // enough.
        const uint64_t rowBytes = (uint64_t(Width) * BitCount + 7) / 8;
        // The last row's padding is often left out, so it is not required.
        const uint64_t needed = Stride() * uint64_t(Rows - 1) + rowBytes;
        if (needed > Size - Offset)
            Fail("pixel data needs " + Str(needed) + " bytes at offset " + Str(uint64_t(Offset)) + " but only " +
                 Str(uint64_t(Size - Offset)) + " follow");
    }

    // Relies on CheckPixelData having found the rows inside the file. The same buffer is reused
    // for each row, so a sink that wants to keep the pixels must copy them within Row.
    void DecodeRows(TBmpRowSink& sink) const {
        const uint64_t stride = Stride();
        const size_t w = size_t(Width);
        std::vector<uint32_t> out(w);
        for (size_t r = 0; r < size_t(Rows); ++r) {
            const uint8_t* row = Data + Offset + r * size_t(stride);
            switch (BitCount) {
                case 1:
                case 2:
                case 4: {
                    const unsigned perByte = 8 / BitCount, mask = (1u << BitCount) - 1;
                    for (size_t x = 0; x < w; ++x) {
                        // The leftmost pixel sits in the highest bits: at 4 bits per pixel x = 0
                        // shifts by 4 and x = 1 by 0; at 1 bit x = 0 shifts by 7.
                        const unsigned shift = 8 - BitCount * unsigned(x % perByte + 1);
                        out[x] = Palette[(row[x / perByte] >> shift) & mask];
                    }
                    break;
                }
                case 8:
                    for (size_t x = 0; x < w; ++x) out[x] = Palette[row[x]];
                    break;
                case 16:
                    for (size_t x = 0; x < w; ++x) out[x] = FromMasks(U16(row + 2 * x));
                    break;
                case 24:
                    for (size_t x = 0; x < w; ++x) {
                        const uint8_t* p = row + 3 * x;
                        out[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                    }
                    break;
                // Only 32 bits per pixel is left here, since CheckBitCount refuses other counts.
                default:
                    for (size_t x = 0; x < w; ++x) out[x] = FromMasks(U32(row + 4 * x));
                    break;
            }
            sink.Row(out.data());
        }
    }

    // Where an RLE decode stands: the next byte, and the pixel it writes next; on the pass that
    // writes, the row being written and where finished rows go.
    struct TRleCursor {
        // Never exceeds Size: it starts at a checked Offset and moves on only over bytes known to
        // exist. The unsigned Size - pos depends on this.
        size_t pos;
        int64_t x = 0, y = 0;  // y counts rows from the bottom
        TBmpRowSink* sink = nullptr;
        std::vector<uint32_t> row{};
    };
    static std::string At(size_t p) { return " at byte " + Str(uint64_t(p)); }
    // start is where the current command began, so that the message points at the command and not
    // at the byte that is lacking.
    void Need(const TRleCursor& c, size_t n, size_t start, const char* what) const {
        if (Size - c.pos < n) Fail(std::string("RLE data ends inside ") + what + At(start));
    }
    // A run may end exactly at Width but does not wrap to the next row. Rows are counted from the
    // top in the message, hence Rows - 1 - y.
    void Room(const TRleCursor& c, int64_t n, size_t start) const {
        if (c.y >= Rows) Fail("RLE data" + At(start) + " runs past the last row");
        if (c.x + n > Width) Fail("RLE run" + At(start) + " passes the end of row " + Str(Rows - 1 - c.y));
    }
    // On the checking pass row is empty and only x moves. Callers call Room first, which keeps x
    // inside the row.
    static void Put(TRleCursor& c, uint32_t colour) {
        if (c.sink) c.row[size_t(c.x)] = colour;
        ++c.x;
    }
    // Moves up n rows, handing over each row left; what was never written in it stays black.
    void Up(TRleCursor& c, int64_t n) const {
        // x is left alone: a delta keeps its column, and the end-of-line command resets it itself.
        // A zero or negative n does nothing.
        for (; n > 0; --n, ++c.y) {
            // An end of line after the last row still raises y but hands nothing over, so the sink
            // gets no more than Rows rows.
            if (!c.sink || c.y >= Rows) continue;
            c.sink->Row(c.row.data());
            std::fill(c.row.begin(), c.row.end(), 0u);
        }
    }
    uint32_t Rgb(size_t p) const { return uint32_t(Data[p + 2]) << 16 | uint32_t(Data[p + 1]) << 8 | Data[p]; }

    // count pixels of one colour (RLE4: two alternating colours).
    void EncodedRun(TRleCursor& c, size_t start, unsigned count, unsigned value) const {
        Room(c, count, start);
        if (Coding == TCoding::Rle8) {
            for (unsigned i = 0; i < count; ++i) Put(c, Palette[value]);
        } else if (Coding == TCoding::Rle4) {
            // The high half of the byte comes first: count 3 with value 0x2F gives colours 2, 15,
            // 2.
            for (unsigned i = 0; i < count; ++i) Put(c, Palette[i % 2 ? value & 15 : value >> 4]);
        } else {
            Need(c, 2, start, "a run");
            // The value byte already taken is the blue one, so the colour starts at pos - 1 and
            // just two more bytes are needed: 05 10 20 30 is five pixels of 0x302010.
            const uint32_t colour = Rgb(c.pos - 1);
            c.pos += 2;
            for (unsigned i = 0; i < count; ++i) Put(c, colour);
        }
    }

    // count pixels given one by one.
    void LiteralRun(TRleCursor& c, size_t start, unsigned count) const {
        // Two RLE4 pixels share a byte, with an odd count rounded up: 5 pixels take 3 bytes, and
        // the padding makes that 4.
        const size_t bytes = Coding == TCoding::Rle8 ? count : Coding == TCoding::Rle4 ? (count + 1) / 2 : 3 * count;
        Need(c, bytes, start, "a literal run");
        Room(c, count, start);
        for (unsigned i = 0; i < count; ++i) {
            if (Coding == TCoding::Rle8)
                Put(c, Palette[Data[c.pos + i]]);
            else if (Coding == TCoding::Rle4)
                Put(c, Palette[i % 2 ? Data[c.pos + i / 2] & 15 : Data[c.pos + i / 2] >> 4]);
            else
                Put(c, Rgb(c.pos + 3 * i));
        }
        // Literal runs are padded to an even length; a missing pad at the very end is tolerated.
        c.pos += std::min(bytes + bytes % 2, Size - c.pos);
    }

    // Rows go to the sink bottom row first as they are finished; without a sink (the checking
    // pass) the cursor moves and nothing is written. Skipped pixels (deltas, early ends of line
    // or bitmap) stay black.
    void DecodeRle(TBmpRowSink* sink) const {
        // Both passes run through the same commands and checks, so an error shows up in the first
        // one, before the sink has been given a row.
        TRleCursor c{Offset};
        if (sink) {
            c.sink = sink;
            c.row.assign(size_t(Width), 0);
        }
        for (;;) {
            const size_t start = c.pos;
            if (Size - c.pos < 2) {
                // every row was closed; only the end marker is missing
                if (c.y >= Rows) return;
                Fail("RLE data ends" + At(start) + " before the end-of-bitmap marker");
            }
            const unsigned count = Data[c.pos], value = Data[c.pos + 1];
            c.pos += 2;
            // A count of zero marks a command: 0 ends the line, 1 ends the bitmap, 2 is a delta,
            // and 3 to 255 give the length of a literal run.
            if (count > 0) {
                EncodedRun(c, start, count, value);
            } else if (value == 0) {  // end of line
                c.x = 0;
                Up(c, 1);
            } else if (value == 1) {  // end of bitmap
                // Closes the current row and those above it, so the sink gets its full number of
                // rows even when the data stops early.
                Up(c, Rows - c.y);
                return;
            } else if (value == 2) {
                Need(c, 2, start, "a delta");
                c.x += Data[c.pos];
                const int64_t up = Data[c.pos + 1];
                c.pos += 2;
                // Landing exactly on Width or Rows is allowed because a delta writes no pixel; a
                // run that starts there is refused by Room. The test comes before Up moves the
                // cursor.
                if (c.x > Width || c.y + up > Rows) Fail("RLE delta" + At(start) + " moves past the image");
                Up(c, up);
            } else {
                LiteralRun(c, start, value);
            }
        }
    }
};

}  // namespace

TBitmap DecodeBmp(const uint8_t* data, size_t size, const std::string& name) {
    return TDecoder(data, size, name).Run();
}

void DecodeBmpRows(const uint8_t* data, size_t size, const std::string& name, TBmpRowSink& sink) {
    TDecoder(data, size, name).Run(sink);
}

namespace {

// Closes the file on each way out of LoadBmpFile, exceptions included; unique_ptr does not call it
// for a null pointer.
struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

TBitmap LoadBmpFile(const std::string& path) {
    // Cleared so that a code left by some earlier call can't end up in the message.
    errno = 0;
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw EFOpenError("Cannot open file \"" + path + "\": " + std::generic_category().message(errno));
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> chunk(size_t(1) << 16);
    try {
        for (;;) {
            const size_t n = std::fread(chunk.data(), 1, chunk.size(), file.get());
            // Tested before the chunk is appended, so the buffer never holds more than the limit,
            // whatever size the file turns out to be.
            if (bytes.size() + n > kMaxFileBytes)
                throw EInvalidGraphic(path + ": file is larger than any bitmap this reader accepts");
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(n));
            // A short read means either the end of the file or an error; ferror tells them apart
            // after the loop.
            if (n < chunk.size()) break;
        }
    } catch (const std::bad_alloc&) {
        throw EInvalidGraphic(path + ": not enough memory to read the file");
    }
    if (std::ferror(file.get()))
        throw EFOpenError("Cannot read file \"" + path + "\": " + std::generic_category().message(errno));
    return DecodeBmp(bytes.data(), bytes.size(), path);
}

// Alpha is not written, and neither is the top byte of each pixel.
std::vector<uint8_t> EncodeBmp24(const TBitmap& bmp) {
    const std::string size = std::to_string(bmp.Width) + "x" + std::to_string(bmp.Height);
    if (bmp.Width <= 0 || bmp.Height <= 0) throw Exception("EncodeBmp24: cannot encode a " + size + " bitmap");
    // Also keeps the sizes within their 32-bit fields: a padded row takes at most 4 bytes per
    // pixel.
    if (uint64_t(bmp.Width) * uint64_t(bmp.Height) > kMaxPixels)
        throw Exception("EncodeBmp24: a " + size + " bitmap exceeds the limit of " + Str(kMaxPixels) + " pixels");
    const size_t w = size_t(bmp.Width), h = size_t(bmp.Height);
    if (bmp.Pixels.size() != w * h)
        throw Exception("EncodeBmp24: a " + size + " bitmap holds " + Str(uint64_t(bmp.Pixels.size())) + " pixels");
    // Row bytes rounded up to a multiple of 4: 5 pixels take 15 bytes, and (15 + 3) & ~3 is 16.
    const size_t stride = (w * 3 + 3) & ~size_t(3);
    const size_t headers = kFileHeaderSize + kInfoHeaderSize;
    // The zero fill supplies the row padding and the header fields not set below, among them
    // compression 0 for plain pixels.
    std::vector<uint8_t> out(headers + stride * h, 0);
    uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, uint32_t(out.size()));
    Put32(p + 10, uint32_t(headers));
    Put32(p + 14, uint32_t(kInfoHeaderSize));
    Put32(p + 18, uint32_t(w));
    // A positive height declares the rows bottom-up, which the row placement below must match.
    Put32(p + 22, uint32_t(h));
    Put16(p + 26, 1);
    Put16(p + 28, 24);
    Put32(p + 34, uint32_t(stride * h));
    Put32(p + 38, 2835);  // 72 dpi
    Put32(p + 42, 2835);
    for (size_t y = 0; y < h; ++y) {
        // The picture's top row goes last in the file: with h = 3, y = 0 is written as row 2.
        uint8_t* row = p + headers + (h - 1 - y) * stride;
        for (size_t x = 0; x < w; ++x) {
            const uint32_t c = bmp.Pixels[y * w + x];
            row[3 * x] = uint8_t(c);
            row[3 * x + 1] = uint8_t(c >> 8);
            row[3 * x + 2] = uint8_t(c >> 16);
        }
    }
    return out;
}
