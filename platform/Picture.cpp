/*
 * Turns a BMP, PNG or JPEG file into a bitmap, made smaller by a whole factor when the caller can
 * do with less than full size. The format is told from the first bytes, and the sides the header
 * gives are held to the limits before the pixels are decoded. Pictures to be reduced go row by row
 * through TPictureReducer, which averages square blocks, where a row reader can take them; the
 * others go to the BMP reader or the backend. The damage check walks the structure of a PNG or
 * JPEG, and a picture that fails it is kept from the row readers.
 */
#include "platform/Picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/JpegReader.h"
#include "platform/Native.h"
#include "platform/PngReader.h"

namespace {

// The sides are 64 bits wide so that a PNG's unsigned 32-bit fields and a BMP's negated height
// both fit, and can be compared with the limits before they are narrowed.
struct TPictureSize {
    std::int64_t Width = 0, Height = 0;
    std::uint64_t FrameBits = 32;  // per pixel, as the decoder holds the frame
};

using TBytes = std::vector<std::uint8_t>;

bool StartsWith(const TBytes& b, std::initializer_list<std::uint8_t> signature) {
    return b.size() >= signature.size() && std::equal(signature.begin(), signature.end(), b.begin());
}

// Goes by the content alone, so a PNG file named .bmp is still read as a PNG.
std::optional<TPictureFormat> FormatOf(const TBytes& b) {
    if (StartsWith(b, {'B', 'M'})) return TPictureFormat::Bmp;
    if (StartsWith(b, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return TPictureFormat::Png;
    if (StartsWith(b, {0xFF, 0xD8, 0xFF})) return TPictureFormat::Jpeg;
    return std::nullopt;
}

// Reads 1 to 4 bytes, the first the most significant, as PNG and JPEG store numbers: 01 02 gives
// 258. The caller must have checked that they lie within b.
std::uint32_t BigEndian(const TBytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + std::size_t(i)];
    return v;
}

// The BMP order, the last byte the most significant: 01 02 gives 513. Bounds are the caller's to
// check here too.
std::uint32_t LittleEndian(const TBytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + std::size_t(i)];
    return v;
}

// A header too short to say is left to the decoder, which names what is missing.
std::optional<TPictureSize> BmpSize(const TBytes& b) {
    // The 14-byte file header and the 12 bytes of the smallest info header; the longer kind has
    // its height at 22 to 25, so 26 bytes are enough for both.
    if (b.size() < 26) return std::nullopt;
    // An info header of 12 bytes is the old core header, whose sides are unsigned 16-bit numbers;
    // the later ones use signed 32-bit fields.
    if (LittleEndian(b, 14, 4) == 12) return TPictureSize{LittleEndian(b, 18, 2), LittleEndian(b, 20, 2)};
    // A negative height is a top-down bitmap.
    const auto width = static_cast<std::int32_t>(LittleEndian(b, 18, 4));
    const auto height = static_cast<std::int32_t>(LittleEndian(b, 22, 4));
    // Widened before the sign is turned, since the lowest 32-bit value has no positive counterpart
    // in 32 bits.
    return TPictureSize{width, height < 0 ? -std::int64_t(height) : height};
}

// Being noreturn, it can end a function that returns a value, as in JpegSize and Decode, with no
// return after it.
[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
    throw EInvalidGraphic(name + ": " + reason);
}

TPictureSize PngSize(const TBytes& b, const std::string& name) {
    // After the 8-byte signature come the chunk's length at 8, its type at 12, the width at 16 and
    // the height at 20, hence the 24 bytes.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) Refuse(name, "the PNG file has no IHDR header");
    return {BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
}

// Bits per pixel of the frame as the decoder holds it: grey with alpha is widened to colour.
std::uint64_t PngFrameBits(const TBytes& b) {
    if (b.size() < 26) return 32;
    // Samples of 1, 2 or 4 bits are counted as a whole byte each, while 16-bit ones stay: a
    // palette picture of 4 bits counts 8 a pixel, 16-bit RGB 48.
    const std::uint64_t depth = std::max<std::uint8_t>(b[24], 8);
    switch (b[25]) {
        case 0:
        case 3:
            return depth;
        case 2:
            return 3 * depth;
        default:
            return 4 * depth;
    }
}

// Start-of-frame markers: C0 to CF but for C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding).
bool IsStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers up to the frame header, which gives the height before the width.
TPictureSize JpegSize(const TBytes& b, const std::string& name) {
    // Past the two bytes of the start-of-image marker, which FormatOf has already matched.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) Refuse(name, "the JPEG file has no marker at byte " + std::to_string(at));
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // the image data began with no frame header
        if (IsStartOfFrame(marker)) {
            if (at + 9 > b.size()) break;
            // The component count follows the width, at 8 bits each: 3 components make 24 bits a
            // pixel. If the file ends just before it, 32 is taken.
            return {BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2),
                    at + 9 < b.size() ? std::uint64_t(b[at + 9]) * 8 : 32};
        }
        // The length counts its own two bytes but not the marker's. Even a length of 0 moves on by
        // 2, so the walk comes to an end.
        at += 2 + BigEndian(b, at + 2, 2);
    }
    Refuse(name, "the JPEG file has no frame header giving its size");
}

std::string SizeText(const TPictureSize& s) {
    return std::to_string(s.Width) + " x " + std::to_string(s.Height) + " pixels";
}

// Zero or negative sides are the decoders' to name: the BMP reader says which field is wrong.
void CheckSize(const TPictureSize& s, const std::string& name) {
    if (s.Width > MaxPictureSide || s.Height > MaxPictureSide)
        Refuse(name, "the picture is " + SizeText(s) + "; at most " + std::to_string(MaxPictureSide) + " on a side");
}

// Rounds up, so that a size just over a limit doesn't read as the limit itself: 1 MiB and one byte
// gives "2 MiB".
std::string MiB(std::uint64_t bytes) { return std::to_string((bytes + (std::uint64_t(1) << 20) - 1) >> 20) + " MiB"; }

void CheckFrame(const TPictureSize& s, const std::string& name) {
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which take 12 bytes.
    // Negative sides would turn into huge numbers here; those from PNG and JPEG headers are read
    // as unsigned.
    const std::uint64_t row = (std::uint64_t(s.Width) * s.FrameBits + 31) / 32 * 4;
    const std::uint64_t bytes = row * std::uint64_t(s.Height);
    if (bytes > MaxDecodedFrameBytes)
        Refuse(name, "the picture is " + SizeText(s) + ", " + MiB(bytes) + " once decoded; at most " +
                         MiB(MaxDecodedFrameBytes));
}

void CheckNotEmpty(const TPictureSize& s, const std::string& name) {
    if (s.Width == 0 || s.Height == 0) Refuse(name, "the picture's header gives a size of " + SizeText(s));
}

// A big bitmap's rows straight into the reducer, with no whole copy of it.
class TReducedRows : public TBmpRowSink {
public:
    // The reducer waits for Begin, as the size is known only then; Row and Take need Begin to have
    // run.
    explicit TReducedRows(std::int32_t atLeast) : FAtLeast(atLeast) {}
    void Begin(std::int32_t width, std::int32_t height, bool bottomUp) override {
        FReducer.emplace(width, height, ReductionFactor(width, height, FAtLeast), false, bottomUp);
    }
    void Row(const std::uint32_t* pixels) override { FReducer->AddRow(pixels); }
    TBitmap Take() { return FReducer->Take(); }

private:
    std::int32_t FAtLeast;
    std::optional<TPictureReducer> FReducer;
};

TBitmap DecodeBitmap(const TBytes& bytes, const std::string& name, std::int32_t atLeast) {
    const auto size = BmpSize(bytes);
    if (size) CheckSize(*size, name);
    // With a factor of 1 there is nothing to gain from reading by rows. CheckSize comes first
    // because the sides are narrowed to 32 bits here.
    if (!size || ReductionFactor(std::int32_t(size->Width), std::int32_t(size->Height), atLeast) == 1)
        return DecodeBmp(bytes.data(), bytes.size(), name);
    TReducedRows rows(atLeast);
    DecodeBmpRows(bytes.data(), bytes.size(), name, rows);
    return rows.Take();
}

TBitmap Decode(TPictureFormat format, TBytes&& bytes, const std::string& name, std::int32_t atLeast) {
    switch (format) {
        case TPictureFormat::Bmp:
            return DecodeBitmap(bytes, name, atLeast);
        case TPictureFormat::Png:
        case TPictureFormat::Jpeg: {
            TPictureSize size = format == TPictureFormat::Png ? PngSize(bytes, name) : JpegSize(bytes, name);
            // JpegSize has already filled FrameBits from the component count; PngSize leaves the
            // default of 32, so it is set here, before CheckFrame uses it.
            if (format == TPictureFormat::Png) size.FrameBits = PngFrameBits(bytes);
            CheckSize(size, name);
            CheckNotEmpty(size, name);
            CheckFrame(size, name);
            const std::int32_t factor = ReductionFactor(std::int32_t(size.Width), std::int32_t(size.Height), atLeast);
            // A big picture is read a row at a time by our own readers where they can, never whole.
            if (factor >= 2 && !PictureDamage(format, bytes))
                if (auto reduced =
                        format == TPictureFormat::Png ? ReadPngReduced(bytes, factor) : ReadJpegReduced(bytes, factor))
                    return std::move(*reduced);
            // The bytes are given up only here, since each step above still reads them.
            return native::DecodePicture(std::move(bytes), name, format, factor);
        }
    }
    Refuse(name, "not a picture this program reads");
}

}  // namespace

// AtLeast is the length the longer side should keep where it has it; 0 or less asks for full size.
// Errors from reading the file pass through as they are, while running out of memory in the
// decoding becomes EInvalidGraphic.
TBitmap LoadPictureFile(const std::string& FileName, TPictureFormat* Format, std::int32_t AtLeast) {
    TBytes bytes = ReadFileBytes(FileName, MaxPictureFileSize);
    if (bytes.empty()) Refuse(FileName, "the file is empty");
    const auto format = FormatOf(bytes);
    if (!format) Refuse(FileName, "not a picture this program reads (BMP, PNG or JPEG)");
    // Set before decoding, so the caller learns the format even when the decoding then throws.
    // Format may be null.
    if (Format) *Format = *format;
    try {
        return Decode(*format, std::move(bytes), FileName, AtLeast);
    } catch (const std::bad_alloc&) {
        Refuse(FileName, "not enough memory to decode the picture");
    }
}

// Takes BMP files only; an empty file fails the signature test as well. Unlike LoadPictureFile, it
// also turns a file over the size limit, or a lack of memory while reading it, into
// EInvalidGraphic.
TBitmap LoadBitmapFile(const std::string& FileName, std::int32_t AtLeast) {
    try {
        TBytes bytes = ReadFileBytes(FileName, MaxPictureFileSize);
        if (!StartsWith(bytes, {'B', 'M'})) Refuse(FileName, "not a bitmap (BMP) file");
        return Decode(TPictureFormat::Bmp, std::move(bytes), FileName, AtLeast);
    } catch (const EFileTooLarge& e) {
        throw EInvalidGraphic(e.what());
    } catch (const std::bad_alloc&) {
        throw EInvalidGraphic("Not enough memory for \"" + FileName + "\"");
    }
}

std::int32_t ReductionFactor(std::int32_t Width, std::int32_t Height, std::int32_t AtLeast) {
    if (AtLeast <= 0) return 1;
    // The division rounds down so that the longer side doesn't fall below AtLeast: 4500 x 3000
    // with 1000 gives 4, hence 1125 x 750. A picture smaller than AtLeast gets 1, and 256 is the
    // largest block the reducer's 32-bit sums can hold.
    return std::clamp(std::max(Width, Height) / AtLeast, 1, 256);
}

namespace {

// Eight bytes a step (each table the one before moved on by a byte): a 160 MB PNG is checked in
// a tenth of a second rather than in half of one.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    // Built once, on the first call. t[0] is the usual CRC-32 table for one byte; t[k] gives the
    // effect of a byte that k more bytes follow.
    static const auto tables = [] {
        std::vector<std::array<std::uint32_t, 256>> t(8);
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        for (std::size_t k = 1; k < 8; ++k)
            for (std::size_t n = 0; n < 256; ++n) t[k][n] = t[k - 1][n] >> 8 ^ t[0][t[k - 1][n] & 0xFF];
        return t;
    }();
    // Put together byte by byte, so neither the alignment of the data nor the machine's byte order
    // matters.
    const auto word = [](const std::uint8_t* p) {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    };
    std::uint32_t crc = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint32_t one = word(data + i) ^ crc, two = word(data + i + 4);
        // The running CRC is 32 bits, so it is mixed into the first word only. The first byte has
        // seven after it in the step and so uses tables[7]; the last uses tables[0].
        crc = tables[7][one & 0xFF] ^ tables[6][one >> 8 & 0xFF] ^ tables[5][one >> 16 & 0xFF] ^ tables[4][one >> 24] ^
              tables[3][two & 0xFF] ^ tables[2][two >> 8 & 0xFF] ^ tables[1][two >> 16 & 0xFF] ^ tables[0][two >> 24];
    }
    // The 0 to 7 bytes left over go one at a time.
    for (; i < size; ++i) crc = tables[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

const std::string Damaged = "the picture is damaged or incomplete: ";

std::optional<std::string> PngDamage(const TBytes& b) {
    std::size_t at = 8;
    bool pixels = false;
    while (true) {
        // A chunk has 12 bytes besides its data: length, type and checksum. This test must precede
        // the next one, whose subtraction would otherwise wrap below zero.
        if (at + 12 > b.size())
            return Damaged + "the file ends at byte " + std::to_string(b.size()) + ", before the picture does";
        const std::uint64_t length = BigEndian(b, at, 4);
        const std::string type(reinterpret_cast<const char*>(b.data()) + at + 4, 4);
        if (length > b.size() - at - 12)
            return Damaged + "the file ends at byte " + std::to_string(b.size()) + ", inside its " + type +
                   " chunk of byte " + std::to_string(at);
        // The checksum covers the type and the data but not the length, hence the start at at + 4
        // and the 4 bytes more.
        if (Crc32(b.data() + at + 4, std::size_t(length) + 4) != BigEndian(b, at + 8 + std::size_t(length), 4))
            return Damaged + "its " + type + " chunk at byte " + std::to_string(at) +
                   " is damaged (its checksum is wrong)";
        if (type == "IDAT") pixels = true;
        // The walk ends at IEND, so bytes after it are ignored; without an IDAT before it there is
        // nothing to show.
        if (type == "IEND") return pixels ? std::nullopt : std::optional<std::string>(Damaged + "it holds no pixels");
        // An IHDR at byte 8 with 13 bytes of data puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + std::size_t(length);
    }
}

// Walks the segments and the coded data after each scan header up to the end-of-image marker.
std::optional<std::string> JpegDamage(const TBytes& b) {
    const std::string cut = Damaged + "the file ends at byte " + std::to_string(b.size()) + ", before the picture does";
    std::size_t at = 2;
    while (true) {
        if (at + 2 > b.size()) return cut;
        if (b[at] != 0xFF) return Damaged + "there is no marker at byte " + std::to_string(at);
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD9) return std::nullopt;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (at + 4 > b.size()) return cut;
        const std::size_t length = BigEndian(b, at + 2, 2);
        // The length includes its own two bytes, so less than 2 can't be right.
        if (length < 2 || at + 2 + length > b.size()) return cut;
        at += 2 + length;
        // Only a scan header (0xDA) has coded data after it; after other segments the next marker
        // follows directly.
        if (marker != 0xDA) continue;
        // Coded data: a 0xFF in it is followed by 0 (a stuffed byte) or a restart marker.
        while (at + 1 < b.size() && !(b[at] == 0xFF && b[at + 1] != 0 && (b[at + 1] < 0xD0 || b[at + 1] > 0xD7))) ++at;
    }
}

}  // namespace

// Looks at the structure, and for a PNG at the checksums, without decoding a pixel. No value means
// no damage found; for a BMP nothing is checked.
std::optional<std::string> PictureDamage(TPictureFormat Format, const std::vector<std::uint8_t>& Bytes) {
    switch (Format) {
        case TPictureFormat::Png:
            return PngDamage(Bytes);
        case TPictureFormat::Jpeg:
            return JpegDamage(Bytes);
        case TPictureFormat::Bmp:
            break;
    }
    return std::nullopt;
}

TPictureReducer::TPictureReducer(std::int32_t Width, std::int32_t Height, std::int32_t Factor, bool Alpha,
                                 bool BottomUp)
    : FWidth(Width), FHeight(Height), FFactor(std::clamp(Factor, 1, 256)), FAlpha(Alpha), FBottomUp(BottomUp) {
    // Rounded up, so a last narrow block still gets its pixel: 10 pixels by 4 give 3, the third
    // made from 2.
    FOut.Width = (Width + FFactor - 1) / FFactor;
    FOut.Height = (Height + FFactor - 1) / FFactor;
    FOut.Pixels.assign(std::size_t(FOut.Width) * std::size_t(FOut.Height), 0);
    if (Alpha) FOut.Alpha.assign(FOut.Pixels.size(), 0);
    // One set of sums for each output column, used again for every band of rows: 0 to 2 hold blue,
    // green and red weighted by alpha, 3 the alpha, 4 to 6 the plain colours.
    FSums.assign(std::size_t(FOut.Width) * Sums, 0);
}

void TPictureReducer::AddRow(const std::uint32_t* Argb) {
    // Rows beyond the height given are ignored; they would have no output row to go to.
    if (FRow >= FHeight) return;
    // Block by block, in 32 bits: with at most 256 x 256 pixels a block no sum overflows.
    std::uint32_t* s = FSums.data();
    for (std::int32_t x = 0; x < FWidth; x += FFactor, s += Sums) {
        const std::int32_t end = std::min(FWidth, x + FFactor);
        std::uint32_t ab = 0, ag = 0, ar = 0, aa = 0, b = 0, g = 0, r = 0;
        if (FAlpha) {
            for (std::int32_t i = x; i < end; ++i) {
                const std::uint32_t p = Argb[i];
                const std::uint32_t a = p >> 24, pb = p & 0xFF, pg = p >> 8 & 0xFF, pr = p >> 16 & 0xFF;
                ab += a * pb;
                ag += a * pg;
                ar += a * pr;
                aa += a;
                b += pb;
                g += pg;
                r += pr;
            }
        } else {
            // Opaque throughout: the weighted sums are 255 times the plain ones, made at the flush.
            for (std::int32_t i = x; i < end; ++i) {
                const std::uint32_t p = Argb[i];
                b += p & 0xFF;
                g += p >> 8 & 0xFF;
                r += p >> 16 & 0xFF;
            }
        }
        s[0] += ab;
        s[1] += ag;
        s[2] += ar;
        s[3] += aa;
        s[4] += b;
        s[5] += g;
        s[6] += r;
    }
    // The row's place counted from the top, whichever way the rows arrive, so both directions form
    // the same blocks. With 10 rows by 4 going up, rows 9 and 8 make the short band and are
    // flushed first, to output row 2.
    const std::int32_t y = FBottomUp ? FHeight - 1 - FRow : FRow;
    ++FRow;
    ++FRowsInBand;
    // A band is whole at its last row on the way down, or at its first on the way up.
    if (FBottomUp ? y % FFactor == 0 : (y + 1) % FFactor == 0 || y + 1 == FHeight) Flush(y / FFactor);
}

void TPictureReducer::Flush(std::int32_t OutRow) {
    const std::size_t at = std::size_t(OutRow) * std::size_t(FOut.Width);
    for (std::size_t i = 0; i < std::size_t(FOut.Width); ++i) {
        std::uint32_t* s = &FSums[i * Sums];
        // The pixels really in the block, fewer at the right edge and in a short band, so that
        // edge blocks aren't darkened.
        const std::uint32_t n =
            std::uint32_t(std::min(FFactor, FWidth - std::int32_t(i) * FFactor)) * std::uint32_t(FRowsInBand);
        if (!FAlpha) {
            for (int c = 0; c < 3; ++c) s[c] = 255 * s[4 + c];
            s[3] = 255 * n;
        }
        // A block all clear keeps the plain average of its colours.
        const auto channel = [&](int c) { return s[3] ? (s[c] + s[3] / 2) / s[3] : (s[4 + c] + n / 2) / n; };
        FOut.Pixels[at + i] = std::uint32_t(channel(2) << 16 | channel(1) << 8 | channel(0));
        if (FAlpha) FOut.Alpha[at + i] = std::uint8_t((s[3] + n / 2) / n);
        std::fill(s, s + Sums, 0u);
    }
    // With the sums cleared above, the next band starts from nothing.
    FRowsInBand = 0;
}

// Moves the result out, so call it once, after the last row; bands not yet flushed are still zero
// in it.
TBitmap TPictureReducer::Take() { return std::move(FOut); }

// Reduces a bitmap already in memory by the same averaging as the row readers' path; the result
// has Alpha only if Whole has it.
TBitmap ReduceBitmap(const TBitmap& Whole, std::int32_t Factor) {
    const bool alpha = !Whole.Alpha.empty();
    TPictureReducer reducer(Whole.Width, Whole.Height, Factor, alpha);
    std::vector<std::uint32_t> row(std::size_t(Whole.Width));
    for (std::int32_t y = 0; y < Whole.Height; ++y) {
        for (std::int32_t x = 0; x < Whole.Width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(Whole.Width) + std::size_t(x);
            // Alpha goes into the top byte, where AddRow looks for it. The OR relies on that byte
            // being clear in Pixels, as Flush leaves it.
            row[std::size_t(x)] = Whole.Pixels[i] | (alpha ? std::uint32_t(Whole.Alpha[i]) << 24 : 0xFF000000u);
        }
        reducer.AddRow(row.data());
    }
    return reducer.Take();
}
