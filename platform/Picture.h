#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bmp.h"

// The longest side a picture may have: bigger ones are refused from their header, before decoding.
constexpr std::int32_t MaxPictureSide = 8192;

// More than any picture within MaxPictureSide needs, even an uncompressed 32-bit BMP with its
// headers and palette.
constexpr std::uint64_t MaxPictureFileSize = (std::uint64_t(256) << 20) + (std::uint64_t(1) << 20);

// The system's decoders hold a PNG's or JPEG's whole frame at its own depth while they read it:
// a picture whose frame would take more is refused from its header. An 8192 x 8192 PNG of 16
// bits a channel with alpha takes all of it, and Wine reads it within about 560 MiB.
constexpr std::uint64_t MaxDecodedFrameBytes = std::uint64_t(512) << 20;

enum class TPictureFormat { Bmp, Png, Jpeg };

// Reads a BMP, PNG or JPEG file, known by its first bytes whatever its name (Format, when
// given, says which it was). PNG alpha is kept. A picture at least twice AtLeast on its
// longer side comes reduced by the largest whole factor that leaves that side at least AtLeast,
// each pixel the average of its block, so that no full-size copy is ever made; 0 reads it whole.
// Raises EFOpenError when the file can't be read, EInvalidGraphic("<file>: <reason>") when it
// holds no picture this program reads, one larger than MaxPictureSide on a side, or one that is
// damaged or incomplete.
TBitmap LoadPictureFile(const std::string& FileName, TPictureFormat* Format = nullptr, std::int32_t AtLeast = 0);

// The whole factor by which LoadPictureFile reduces a picture of that size.
std::int32_t ReductionFactor(std::int32_t Width, std::int32_t Height, std::int32_t AtLeast);

// Why a PNG's or JPEG's bytes can't be a whole picture (a chunk or marker cut short or damaged,
// the end missing), in words and naming the byte; nothing when they can. The decoders read on
// past such faults with made-up pixels, so the file is looked at first.
std::optional<std::string> PictureDamage(TPictureFormat Format, const std::vector<std::uint8_t>& Bytes);

// Averages rows of 0xAARRGGBB pixels, given top row first (bottom row first when BottomUp, as
// most BMP files hold them), into a picture Factor (at most 256) times smaller on each side, the
// blocks at the right and bottom edges narrower. With alpha a colour counts by its opacity, so
// that the colours of clear pixels do not bleed into the face.
class TPictureReducer {
public:
    TPictureReducer(std::int32_t Width, std::int32_t Height, std::int32_t Factor, bool Alpha, bool BottomUp = false);
    void AddRow(const std::uint32_t* Argb);
    // The picture, once all Height rows are in.
    TBitmap Take();

private:
    void Flush(std::int32_t OutRow);
    std::int32_t FWidth, FHeight, FFactor;
    std::int32_t FRow = 0, FRowsInBand = 0;
    bool FAlpha, FBottomUp;
    // Per pixel of the band's output row: blue, green and red times alpha, alpha, and the plain colours.
    static constexpr std::size_t Sums = 7;
    std::vector<std::uint32_t> FSums;
    TBitmap FOut;
};

// A whole picture reduced by Factor as the reducer reduces its rows.
TBitmap ReduceBitmap(const TBitmap& Whole, std::int32_t Factor);

// Reads a BMP file within the same limits, reduced as LoadPictureFile reduces. Raises EFOpenError
// when the file can't be opened, EInvalidGraphic("<file>: <reason>") for anything else: no
// bitmap, one too large on a side, a file larger than MaxPictureFileSize, or not enough memory
// to decode it.
TBitmap LoadBitmapFile(const std::string& FileName, std::int32_t AtLeast = 0);
