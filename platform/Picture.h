#pragma once
#include <cstdint>
#include <string>

#include "platform/Bmp.h"

// The longest side a picture may have: bigger ones are refused from their header, before decoding.
constexpr std::int32_t MaxPictureSide = 8192;

// More than any picture within MaxPictureSide needs, even an uncompressed BMP.
constexpr std::uint64_t MaxPictureFileSize = std::uint64_t(256) << 20;

enum class TPictureFormat { Bmp, Png, Jpeg };

// Reads a BMP, PNG or JPEG file, known by its first bytes whatever its name (Format, when
// given, says which it was). PNG alpha is kept. Raises EFOpenError when the file can't be
// read, EInvalidGraphic("<file>: <reason>") when it holds no picture this program reads or
// one larger than MaxPictureSide on a side.
TBitmap LoadPictureFile(const std::string& FileName, TPictureFormat* Format = nullptr);

// Reads a BMP file within the same limits. Raises EFOpenError when the file can't be opened,
// EInvalidGraphic("<file>: <reason>") for anything else: no bitmap, one too large on a side, a
// file larger than MaxPictureFileSize, or not enough memory to decode it.
TBitmap LoadBitmapFile(const std::string& FileName);
