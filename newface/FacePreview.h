#pragma once
#include <cstdint>

#include "config/FaceGeometry.h"
#include "platform/Bmp.h"

// A small picture of a face for its menu item: the picture cut to the face's outline as its
// window shows it (the whole picture when it has none), scaled to Height with its proportions.
// Alpha is 255 on the face and 0 beside it. Raises Exception for an empty picture or a Height below 1.
TBitmap FacePreview(const TBitmap& Picture, const TFaceGeometry& Geometry, std::int32_t Height);

// A face item's picture height on a monitor of Dpi dots per inch: 32 at 96, growing with the
// menu's text, rounded to whole pixels. The exact area average of a face enlarged in whole blocks
// is the average of the face itself, so FacePreview scales the picture as it is.
std::int32_t PreviewHeightForDpi(std::int32_t Dpi);
