#pragma once
#include <cstdint>
#include <string>

#include "outline/Trace.h"
#include "platform/Bmp.h"
#include "platform/PixelMask.h"

constexpr std::int32_t MaxFaceSide = 320;  // longer pictures are scaled down to this
constexpr std::int32_t MinFaceSide = 16;
constexpr std::int32_t JpegTolerance = 40;  // JPEG's background is only nearly one colour

// A picture made ready to be a face: cut to its face's bounds, scaled to the face's size, its
// face pixels, its outline and what that outline lets through.
struct TFacePicture {
    TBitmap Picture;
    TPixelMask Face;
    TOutline Outline;
    TPixelMask Fill;
};
// Raises Exception naming the file when the picture is all background or its face too small.
TFacePicture PrepareFacePicture(const TBitmap& Picture, std::int32_t Tolerance, const std::string& FileName);
// The picture as the face window shows it: the background in a colour the face does not use.
TBitmap KeyedFacePicture(const TFacePicture& Face);
