#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Bmp.h"

// A PNG file's picture reduced by Factor (at least 2) as TPictureReducer reduces it, read a row
// at a time so that no whole frame is ever held. Nothing when this reader does not take the
// file (a kind of PNG it leaves to the system's decoder, or data it cannot read): the system's
// decoder then has the last word on it.
std::optional<TBitmap> ReadPngReduced(const std::vector<std::uint8_t>& Bytes, std::int32_t Factor);
