#include "platform/Picture.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Native.h"

namespace {

struct TPictureSize {
    std::int64_t Width = 0, Height = 0;
};

using TBytes = std::vector<std::uint8_t>;

bool StartsWith(const TBytes& b, std::initializer_list<std::uint8_t> signature) {
    return b.size() >= signature.size() && std::equal(signature.begin(), signature.end(), b.begin());
}

std::optional<TPictureFormat> FormatOf(const TBytes& b) {
    if (StartsWith(b, {'B', 'M'})) return TPictureFormat::Bmp;
    if (StartsWith(b, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return TPictureFormat::Png;
    if (StartsWith(b, {0xFF, 0xD8, 0xFF})) return TPictureFormat::Jpeg;
    return std::nullopt;
}

std::uint32_t BigEndian(const TBytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | b[at + std::size_t(i)];
    return v;
}

std::uint32_t LittleEndian(const TBytes& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + std::size_t(i)];
    return v;
}

// A header too short to say is left to the decoder, which names what is missing.
std::optional<TPictureSize> BmpSize(const TBytes& b) {
    if (b.size() < 26) return std::nullopt;
    if (LittleEndian(b, 14, 4) == 12) return TPictureSize{LittleEndian(b, 18, 2), LittleEndian(b, 20, 2)};
    // A negative height is a top-down bitmap.
    const auto width = static_cast<std::int32_t>(LittleEndian(b, 18, 4));
    const auto height = static_cast<std::int32_t>(LittleEndian(b, 22, 4));
    return TPictureSize{width, height < 0 ? -std::int64_t(height) : height};
}

[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
    throw EInvalidGraphic(name + ": " + reason);
}

TPictureSize PngSize(const TBytes& b, const std::string& name) {
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) Refuse(name, "the PNG file has no IHDR header");
    return {BigEndian(b, 16, 4), BigEndian(b, 20, 4)};
}

// Start-of-frame markers: C0 to CF but for C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding).
bool IsStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers up to the frame header, which gives the height before the width.
TPictureSize JpegSize(const TBytes& b, const std::string& name) {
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
            return {BigEndian(b, at + 7, 2), BigEndian(b, at + 5, 2)};
        }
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

void CheckNotEmpty(const TPictureSize& s, const std::string& name) {
    if (s.Width == 0 || s.Height == 0) Refuse(name, "the picture's header gives a size of " + SizeText(s));
}

TBitmap Decode(TPictureFormat format, const TBytes& bytes, const std::string& name) {
    switch (format) {
        case TPictureFormat::Bmp:
            if (const auto size = BmpSize(bytes)) CheckSize(*size, name);
            return DecodeBmp(bytes.data(), bytes.size(), name);
        case TPictureFormat::Png:
        case TPictureFormat::Jpeg: {
            const TPictureSize size = format == TPictureFormat::Png ? PngSize(bytes, name) : JpegSize(bytes, name);
            CheckSize(size, name);
            CheckNotEmpty(size, name);
            return native::DecodePicture(bytes, name);
        }
    }
    Refuse(name, "not a picture this program reads");
}

}  // namespace

TBitmap LoadPictureFile(const std::string& FileName, TPictureFormat* Format) {
    const TBytes bytes = ReadFileBytes(FileName, MaxPictureFileSize);
    if (bytes.empty()) Refuse(FileName, "the file is empty");
    const auto format = FormatOf(bytes);
    if (!format) Refuse(FileName, "not a picture this program reads (BMP, PNG or JPEG)");
    if (Format) *Format = *format;
    try {
        return Decode(*format, bytes, FileName);
    } catch (const std::bad_alloc&) {
        Refuse(FileName, "not enough memory to decode the picture");
    }
}

TBitmap LoadBitmapFile(const std::string& FileName) {
    try {
        const TBytes bytes = ReadFileBytes(FileName, MaxPictureFileSize);
        if (!StartsWith(bytes, {'B', 'M'})) Refuse(FileName, "not a bitmap (BMP) file");
        return Decode(TPictureFormat::Bmp, bytes, FileName);
    } catch (const EFileTooLarge& e) {
        throw EInvalidGraphic(e.what());
    } catch (const std::bad_alloc&) {
        throw EInvalidGraphic("Not enough memory for \"" + FileName + "\"");
    }
}
