#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TBitmap {
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // 0x00RRGGBB, row-major, top row first
    std::vector<uint8_t> Alpha;    // 0 (clear) to 255 (opaque) per pixel, in Pixels' order; empty when none
    uint32_t Pixel(int32_t x, int32_t y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
    bool Empty() const { return Width == 0 || Height == 0; }
};

// Decodes a whole BMP file image. Throws EInvalidGraphic("<name>: <reason>") when it is not a valid bitmap.
TBitmap DecodeBmp(const uint8_t* data, size_t size, const std::string& name);

// Takes a bitmap's rows one at a time, in the order the file holds them, so that no whole copy
// of a big picture is needed.
class TBmpRowSink {
public:
    virtual ~TBmpRowSink() = default;
    // Once, after the headers and the pixel data were checked and before any row.
    virtual void Begin(int32_t Width, int32_t Height, bool BottomUp) = 0;
    // Width pixels of 0x00RRGGBB: Height calls, the bottom row first when BottomUp.
    virtual void Row(const uint32_t* Pixels) = 0;
};
// Decodes as DecodeBmp does, handing the rows to the sink; the same errors, before any row.
void DecodeBmpRows(const uint8_t* data, size_t size, const std::string& name, TBmpRowSink& sink);
// Reads and decodes a file. Throws EFOpenError when the file can't be opened (message names the file and the
// system's reason, e.g. `Cannot open file "x.bmp": No such file or directory`), EInvalidGraphic when it is not
// a valid bitmap.
TBitmap LoadBmpFile(const std::string& path);
// Writes a 24-bit bottom-up BMP (for tools and tests).
std::vector<uint8_t> EncodeBmp24(const TBitmap& bmp);
