#pragma once
#include <cstdint>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Controls.h"
#include "platform/Forms.h"

// A length in 96-DPI pixels at Dpi, rounded to the nearest whole pixel, halves away from zero.
std::int32_t ScaleForLayout(std::int32_t Length, std::int32_t Dpi);
// The largest whole factor not above Dpi / 96, at least 1: pictures grow by it and stay sharp.
std::int32_t PictureFactorForDpi(std::int32_t Dpi);
// Each pixel made a Factor x Factor block, alpha alike.
TBitmap EnlargeBlocks(const TBitmap& Picture, std::int32_t Factor);

// A form laid out in 96-DPI pixels, shown at another DPI: its client size, its controls' edges
// and their fonts scale by Dpi / 96; its pictures by PictureFactorForDpi. At 96 all is as made.
class TDpiLayout {
public:
    // Takes the form's layout as it is now as the 96-DPI one.
    void Record(TForm& Form);
    void Apply(std::int32_t Dpi);
    std::int32_t Dpi() const { return FDpi; }

private:
    struct TPlaced {
        TControl* control;
        TRect bounds;
        TFont font;
        TBitmap picture;  // an image's own
    };
    TForm* FForm = nullptr;
    std::int32_t FWidth = 0, FHeight = 0, FDpi = 96;
    std::vector<TPlaced> FPlaced;
    void Place(TPlaced& p);
};
