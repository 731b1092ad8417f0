#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "outline/CutOut.h"
#include "outline/FaceMask.h"
#include "outline/Trace.h"
#include "platform/Bmp.h"
#include "platform/PixelMask.h"

constexpr std::int32_t MaxFaceSide = 320;  // longer pictures are scaled down to this
constexpr std::int32_t MinFaceSide = 16;
constexpr std::int32_t SmallFaceSide = 64;  // a face shorter than this is enlarged by a whole factor

// How the user cuts the face out of the picture.
struct TCutOutChoice {
    TCutOut Shape = TCutOut::Background;
    std::int32_t Tolerance = DefaultTolerance;
    // Right clicks, in the picture's own pixels, in order: each turns the region of like colour
    // there to background when it was face, and to face when it was background.
    std::vector<TPoint> Toggles;
};

// A picture made ready to be a face: cut to its face's bounds, scaled down to MaxFaceSide or
// enlarged towards SmallFaceSide, its face pixels, its outline and what that outline lets through.
struct TFacePicture {
    TBitmap Picture;
    TPixelMask Face;
    TOutline Outline;
    TPixelMask Fill;
    std::int32_t Enlarged = 1;       // each pixel of the picture became an Enlarged x Enlarged block
    bool LineArt = false;            // its enclosed areas were made face, painted white
    std::int32_t KeptPercent = 100;  // of the face's pixels, those the outline lets through (rounded down)
    TRect Source;                    // the part of the original picture it shows
};

// The cut-out a picture starts with, and why when it is not the background cut: a picture that
// the background cut would leave almost whole (a photo: it finds no background) or almost empty
// is cut to an oval.
struct TCutOutStart {
    TCutOut Shape = TCutOut::Background;
    std::string Why;
};
TCutOutStart StartingCutOut(const TBitmap& Picture);

// The outlines of the faces last prepared from one picture, so that a face with the same pixels
// (a tolerance that changed nothing, a cut-out chosen again) is not traced again.
struct TOutlineCache {
    struct TEntry {
        TPixelMask Face;
        TOutline Outline;
        TPixelMask Fill;
        std::int32_t KeptPercent = 100;
    };
    std::vector<TEntry> Entries;  // the latest first
};

// Raises Exception naming the file when the picture is all background or its face too small.
TFacePicture PrepareFacePicture(const TBitmap& Picture, const TCutOutChoice& Choice, const std::string& FileName,
                                TOutlineCache* Cache = nullptr);
inline TFacePicture PrepareFacePicture(const TBitmap& Picture, std::int32_t Tolerance, const std::string& FileName) {
    return PrepareFacePicture(Picture, TCutOutChoice{TCutOut::Background, Tolerance, {}}, FileName);
}
// The pixel of the original picture under a pixel of the prepared one.
TPoint SourcePixel(const TFacePicture& Face, TPoint At);
// The picture as the face window shows it: the background in a colour the face does not use.
TBitmap KeyedFacePicture(const TFacePicture& Face);

inline const std::string NoBackgroundOval = "No background was found, so the face is cut to an oval.";
inline const std::string TooLittleOval =
    "Cutting away the background would leave under a tenth of the picture, so the face is cut to an oval.";
