#pragma once
#include <cstdint>

#include "config/NewFace.h"
#include "platform/Bmp.h"
#include "platform/PixelMask.h"
#include "platform/Types.h"

// An eye's white is the ellipse of its lid's box (EyeBox), with a dark rim one pixel wide
// inside it, so the face around it stays the face's colour for the lid.
constexpr TColor WhiteColor = 0xFFFFFF;
constexpr TColor WhiteRimColor = 0x202020;
constexpr std::int32_t WhiteRim = 1;
constexpr std::int32_t LeastPupil = 2;  // on either side
constexpr std::int32_t LeastWhite = 3;

// Whites for eyes this far apart, in the shipped faces' proportion: 12 across for 14 apart.
void SuggestWhites(std::int32_t EyeDistance, TNewFace& Face);

// Dim, Dim2 and DimY as far as the whites let the pupils go: every pixel of a pupil's box on
// its white, inside the rim, wherever the cursor is. False, nothing changed, when a pupil of
// that size could not go a pixel each way.
bool FitReach(TNewFace& Face);

// After the eyes are clicked: pupils and whites for eyes that far apart, made to fit.
void SuggestEyes(TPoint First, TPoint Second, TNewFace& Face);

// The sizes a user may choose for pupils and whites of eyes clicked there: pupils at least
// LeastPupil, whites at least LeastWhite and growing no wider than the eyes are apart (nor
// taller than twice that), and always pupils that fit their whites. False, nothing changed,
// for a size not offered.
bool SizeEyes(TPoint First, TPoint Second, TNewFace& Face, std::int32_t PupW, std::int32_t PupH, std::int32_t EyeW,
              std::int32_t EyeH);

// The least distance across between two eyes whose suggested whites do not overlap.
std::int32_t LeastEyeDistance();

// Paints both whites into the picture (face coordinates) where the face window's lids will
// cover them; each pixel painted is set in Painted when given.
void PaintWhites(TBitmap& Picture, const TNewFace& Face, TPixelMask* Painted = nullptr);
