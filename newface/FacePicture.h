#pragma once
#include <cstdint>
#include <string>

#include "outline/FaceMask.h"
#include "outline/Trace.h"
#include "platform/Bmp.h"
#include "platform/PixelMask.h"

constexpr std::int32_t MaxFaceSide = 320;  // longer pictures are scaled down to this
constexpr std::int32_t MinFaceSide = 16;
constexpr std::int32_t SmallFaceSide = 64;  // a face shorter than this is enlarged by a whole factor

// A picture made ready to be a face: cut to its face's bounds, scaled down to MaxFaceSide or
// enlarged towards SmallFaceSide, its face pixels, its outline and what that outline lets through.
struct TFacePicture {
    TBitmap Picture;
    TPixelMask Face;
    TOutline Outline;
    TPixelMask Fill;
    std::int32_t Enlarged = 1;  // each pixel of the picture became an Enlarged x Enlarged block
};
// Tolerance as FaceMask takes it. Raises Exception naming the file when the picture is all
// background or its face too small.
TFacePicture PrepareFacePicture(const TBitmap& Picture, std::int32_t Tolerance, const std::string& FileName);
// The picture as the face window shows it: the background in a colour the face does not use.
TBitmap KeyedFacePicture(const TFacePicture& Face);
