#include "platform/win32/Win.h"

#include <wincodec.h>

#include "platform/Picture.h"

#include <algorithm>
#include <vector>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Handles.h"

namespace {

const char* FormatName(TPictureFormat format) { return format == TPictureFormat::Png ? "PNG" : "JPEG"; }

// What a decoder's failure means to the user; its numbers mean nothing to them.
std::string Words(HRESULT r, TPictureFormat format) {
    switch (r) {
        case E_OUTOFMEMORY:
        case HRESULT_FROM_WIN32(ERROR_NOT_ENOUGH_MEMORY):
            return "not enough memory to decode the picture";
        case WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT:
        case WINCODEC_ERR_UNSUPPORTEDVERSION:
        case WINCODEC_ERR_UNSUPPORTEDOPERATION:
        case WINCODEC_ERR_COMPONENTNOTFOUND:
        case E_NOTIMPL:
            return std::string("this kind of ") + FormatName(format) + " is not supported";
        default:
            // A bad header, bad data, a stream that ends early, or a plain failure of the decoder.
            return "the picture is damaged or incomplete";
    }
}

// Raises EInvalidGraphic "<name>: <what went wrong, in words>" when the call failed.
void Check(HRESULT r, const std::string& name, TPictureFormat format) {
    if (FAILED(r)) throw EInvalidGraphic(name + ": " + Words(r, format));
}

// Whether the frame's own pixels carry alpha: a format that can, and for a palette one that does.
bool HasAlpha(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame, const std::string& name, TPictureFormat kind) {
    WICPixelFormatGUID format{};
    Check(frame.GetPixelFormat(&format), name, kind);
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

// The decoder reads the file itself, as it goes.
TComPtr<IWICBitmapFrameDecode> FirstFrame(IWICImagingFactory& factory, const std::string& name, TPictureFormat format) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    std::wstring wide(std::size_t(std::max(length, 1)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide.data(), length);
    TComPtr<IWICBitmapDecoder> decoder;
    Check(factory.CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                            reinterpret_cast<IWICBitmapDecoder**>(decoder.Out())),
          name, format);
    TComPtr<IWICBitmapFrameDecode> frame;
    Check(decoder->GetFrame(0, reinterpret_cast<IWICBitmapFrameDecode**>(frame.Out())), name, format);
    return frame;
}

constexpr UINT BandRows = 64;

}  // namespace

namespace native {

TBitmap DecodePicture(std::vector<std::uint8_t>&& bytes, const std::string& name, TPictureFormat format,
                      std::int32_t factor) {
    if (const auto damage = PictureDamage(format, bytes)) throw EInvalidGraphic(name + ": " + *damage);
    // The decoder holds the whole frame: our copy of the file goes first.
    std::vector<std::uint8_t>().swap(bytes);
    TComPtr<IWICImagingFactory> factory;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  factory.Out())))
        throw EInvalidGraphic(name + ": the Windows Imaging Component, which reads PNG and JPEG pictures, is missing");
    const TComPtr<IWICBitmapFrameDecode> frame = FirstFrame(*factory.Get(), name, format);
    UINT width = 0, height = 0;
    Check(frame->GetSize(&width, &height), name, format);
    // The decoder's own word, which a header could have hidden from the check before.
    if (width == 0 || height == 0 || width > MaxPictureSide || height > MaxPictureSide)
        throw EInvalidGraphic(name + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels; at most " + std::to_string(MaxPictureSide) + " on a side");
    const bool alpha = HasAlpha(*factory.Get(), *frame.Get(), name, format);
    TComPtr<IWICFormatConverter> converter;
    Check(factory->CreateFormatConverter(reinterpret_cast<IWICFormatConverter**>(converter.Out())), name, format);
    Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          name, format);
    // A band of rows at a time: the only full-size copy is the decoder's own.
    TPictureReducer reducer(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), factor, alpha);
    std::vector<std::uint32_t> band(std::size_t(width) * BandRows);
    for (UINT y = 0; y < height; y += BandRows) {
        const UINT rows = std::min(BandRows, height - y);
        const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(rows)};
        Check(converter->CopyPixels(&rect, width * 4, width * rows * 4, reinterpret_cast<BYTE*>(band.data())), name,
              format);
        for (UINT r = 0; r < rows; ++r) reducer.AddRow(band.data() + std::size_t(r) * width);
    }
    return reducer.Take();
}

}  // namespace native
