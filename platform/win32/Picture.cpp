#include "platform/win32/Win.h"

#include <wincodec.h>

#include "platform/Picture.h"

#include <cstdio>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Handles.h"

namespace {

// Raises EInvalidGraphic "<name>: can't <what>: <the system's text> (0x...)" when the call failed.
void Check(HRESULT r, const std::string& name, const char* what) {
    if (SUCCEEDED(r)) return;
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(r));
    throw EInvalidGraphic(name + ": can't " + what + ": " + win32::SystemErrorText(static_cast<DWORD>(r)) + " (" +
                          code + ")");
}

// Whether the frame's own pixels carry alpha: a format that can, and for a palette one that does.
bool HasAlpha(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame, const std::string& name) {
    WICPixelFormatGUID format{};
    Check(frame.GetPixelFormat(&format), name, "read the pixel format");
    TComPtr<IWICComponentInfo> info;
    TComPtr<IWICPixelFormatInfo2> formatInfo;
    if (FAILED(factory.CreateComponentInfo(format, reinterpret_cast<IWICComponentInfo**>(info.Out()))) ||
        FAILED(info->QueryInterface(IID_IWICPixelFormatInfo2, formatInfo.Out())))
        return false;
    BOOL transparency = FALSE;
    WICPixelFormatNumericRepresentation representation{};
    if (FAILED(formatInfo->SupportsTransparency(&transparency)) || !transparency) return false;
    if (FAILED(formatInfo->GetNumericRepresentation(&representation)) ||
        representation != WICPixelFormatNumericRepresentationIndexed)
        return true;
    TComPtr<IWICPalette> palette;
    BOOL paletteAlpha = FALSE;
    return SUCCEEDED(factory.CreatePalette(reinterpret_cast<IWICPalette**>(palette.Out()))) &&
           SUCCEEDED(frame.CopyPalette(palette.Get())) && SUCCEEDED(palette->HasAlpha(&paletteAlpha)) && paletteAlpha;
}

TComPtr<IWICBitmapFrameDecode> FirstFrame(IWICImagingFactory& factory, const std::vector<std::uint8_t>& bytes,
                                          const std::string& name) {
    TComPtr<IWICStream> stream;
    Check(factory.CreateStream(reinterpret_cast<IWICStream**>(stream.Out())), name, "create a stream");
    // The stream only reads the bytes, though its parameter is not const.
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())), name,
          "read the file's bytes");
    TComPtr<IWICBitmapDecoder> decoder;
    Check(factory.CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                          reinterpret_cast<IWICBitmapDecoder**>(decoder.Out())),
          name, "decode the picture");
    TComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, reinterpret_cast<IWICBitmapFrameDecode**>(frame.Out())), name, "decode the picture");
    return frame;
}

// The converted pixels, BGRA in memory, into the bitmap's 0x00RRGGBB and its alpha.
TBitmap Split(const std::vector<std::uint32_t>& bgra, UINT width, UINT height, bool alpha) {
    TBitmap bmp;
    bmp.Width = static_cast<std::int32_t>(width);
    bmp.Height = static_cast<std::int32_t>(height);
    bmp.Pixels.resize(bgra.size());
    if (alpha) bmp.Alpha.resize(bgra.size());
    for (std::size_t i = 0; i < bgra.size(); ++i) {
        bmp.Pixels[i] = bgra[i] & 0xFFFFFFu;
        if (alpha) bmp.Alpha[i] = static_cast<std::uint8_t>(bgra[i] >> 24);
    }
    return bmp;
}

}  // namespace

namespace native {

TBitmap DecodePicture(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    TComPtr<IWICImagingFactory> factory;
    Check(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                             factory.Out()),
          name, "start the Windows Imaging Component");
    const TComPtr<IWICBitmapFrameDecode> frame = FirstFrame(*factory.Get(), bytes, name);
    UINT width = 0, height = 0;
    Check(frame->GetSize(&width, &height), name, "read the picture's size");
    // The decoder's own word, which a header could have hidden from the check before.
    if (width == 0 || height == 0 || width > MaxPictureSide || height > MaxPictureSide)
        throw EInvalidGraphic(name + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels; at most " + std::to_string(MaxPictureSide) + " on a side");
    const bool alpha = HasAlpha(*factory.Get(), *frame.Get(), name);
    TComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(reinterpret_cast<IWICFormatConverter**>(converter.Out())), name,
          "convert the picture");
    Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          name, "convert the picture");
    std::vector<std::uint32_t> bgra(std::size_t(width) * height);
    Check(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(bgra.size() * 4),
                                reinterpret_cast<BYTE*>(bgra.data())),
          name, "read the picture's pixels");
    return Split(bgra, width, height, alpha);
}

}  // namespace native
