#include "platform/win32/Win.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Imaging.h"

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
// Wine's format information says no indexed format supports transparency, though its palettes
// carry the alpha of a tRNS chunk (and of a grey picture's colour key): the palette decides.
bool HasAlpha(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame, const std::string& name, TPictureFormat kind) {
    WICPixelFormatGUID format{};
    Check(frame.GetPixelFormat(&format), name, kind);
    TComPtr<IWICComponentInfo> info;
    TComPtr<IWICPixelFormatInfo2> formatInfo;
    if (FAILED(factory.CreateComponentInfo(format, reinterpret_cast<IWICComponentInfo**>(info.Out()))) ||
        FAILED(info->QueryInterface(IID_IWICPixelFormatInfo2, formatInfo.Out())))
        return false;
    WICPixelFormatNumericRepresentation representation{};
    if (SUCCEEDED(formatInfo->GetNumericRepresentation(&representation)) &&
        representation == WICPixelFormatNumericRepresentationIndexed) {
        TComPtr<IWICPalette> palette;
        BOOL paletteAlpha = FALSE;
        return SUCCEEDED(factory.CreatePalette(reinterpret_cast<IWICPalette**>(palette.Out()))) &&
               SUCCEEDED(frame.CopyPalette(palette.Get())) && SUCCEEDED(palette->HasAlpha(&paletteAlpha)) &&
               paletteAlpha;
    }
    BOOL transparency = FALSE;
    return SUCCEEDED(formatInfo->SupportsTransparency(&transparency)) && transparency;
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

// Turns a row of the frame's own format into 0xAARRGGBB; none for 32bppBGRA, which is that already.
using TRowReader = void (*)(const BYTE* from, UINT width, std::uint32_t* to);

void FromBgr24(const BYTE* p, UINT width, std::uint32_t* to) {
    for (UINT x = 0; x < width; ++x, p += 3) to[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
}
void FromBgr32(const BYTE* p, UINT width, std::uint32_t* to) {
    for (UINT x = 0; x < width; ++x, p += 4) to[x] = 0xFF000000u | std::uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
}
// 16 bits a channel, red first, little-endian: the high byte of each.
void FromRgba64(const BYTE* p, UINT width, std::uint32_t* to) {
    for (UINT x = 0; x < width; ++x, p += 8)
        to[x] = std::uint32_t(p[7]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[3]) << 8 | p[5];
}
void FromRgb48(const BYTE* p, UINT width, std::uint32_t* to) {
    for (UINT x = 0; x < width; ++x, p += 6)
        to[x] = 0xFF000000u | std::uint32_t(p[1]) << 16 | std::uint32_t(p[3]) << 8 | p[5];
}
void FromGray8(const BYTE* p, UINT width, std::uint32_t* to) {
    for (UINT x = 0; x < width; ++x) to[x] = 0xFF000000u | std::uint32_t(p[x]) * 0x010101u;
}

// The formats most pictures decode to, read as they are: the system's converter takes a
// quarter of a second for an 8192 x 8192 frame under Wine, half a second for a 16-bit one.
struct TRowFormat {
    WICPixelFormatGUID guid;
    UINT bytes;
    TRowReader read;
};
const TRowFormat RowFormats[] = {
    {GUID_WICPixelFormat32bppBGRA, 4, nullptr},    {GUID_WICPixelFormat24bppBGR, 3, FromBgr24},
    {GUID_WICPixelFormat32bppBGR, 4, FromBgr32},   {GUID_WICPixelFormat8bppGray, 1, FromGray8},
    {GUID_WICPixelFormat64bppRGBA, 8, FromRgba64}, {GUID_WICPixelFormat48bppRGB, 6, FromRgb48},
};

const TRowFormat* RowFormat(const WICPixelFormatGUID& guid) {
    for (const TRowFormat& f : RowFormats)
        if (IsEqualGUID(f.guid, guid)) return &f;
    return nullptr;
}

// Rows from a buffer of the format, top row first, into the reducer.
void AddRows(TPictureReducer& reducer, const TRowFormat& format, const BYTE* rows, UINT count, UINT width, UINT stride,
             std::vector<std::uint32_t>& row) {
    for (UINT r = 0; r < count; ++r) {
        const BYTE* from = rows + std::size_t(r) * stride;
        if (format.read) {
            format.read(from, width, row.data());
            reducer.AddRow(row.data());
        } else {
            reducer.AddRow(reinterpret_cast<const std::uint32_t*>(from));
        }
    }
}

UINT Stride(UINT width, const TRowFormat& format) { return (width * format.bytes + 3) / 4 * 4; }

// The decoder's own scaling by 8, 4 or 2, whichever divides the factor and gives the size the
// reducer's rule gives; nothing when it offers none.
std::optional<TBitmap> SystemScaled(IWICBitmapFrameDecode& frame, UINT width, UINT height, std::int32_t factor,
                                    bool alpha) {
    TComPtr<IWICBitmapSourceTransform> transform;
    if (factor < 2 || FAILED(frame.QueryInterface(win32::IidBitmapSourceTransform, transform.Out()))) return {};
    WICPixelFormatGUID guid = GUID_WICPixelFormat32bppBGRA;
    if (FAILED(transform->GetClosestPixelFormat(&guid))) return {};
    const TRowFormat* format = RowFormat(guid);
    if (!format) return {};
    for (const UINT scale : {8u, 4u, 2u}) {
        if (factor % std::int32_t(scale) != 0) continue;
        const UINT w = (width + scale - 1) / scale, h = (height + scale - 1) / scale;
        UINT closestW = w, closestH = h;
        if (FAILED(transform->GetClosestSize(&closestW, &closestH)) || closestW != w || closestH != h) continue;
        const UINT stride = Stride(w, *format);
        std::vector<BYTE> pixels(std::size_t(stride) * h);
        if (FAILED(transform->CopyPixels(nullptr, w, h, &guid, WICBitmapTransformRotate0, stride,
                                         static_cast<UINT>(pixels.size()), pixels.data())))
            return {};
        TPictureReducer reducer(std::int32_t(w), std::int32_t(h), factor / std::int32_t(scale), alpha);
        std::vector<std::uint32_t> row(w);
        AddRows(reducer, *format, pixels.data(), h, w, stride, row);
        return reducer.Take();
    }
    return {};
}

}  // namespace

namespace win32 {

TBitmap ReduceFrame(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame, const std::string& name,
                    TPictureFormat format, std::int32_t factor) {
    UINT width = 0, height = 0;
    Check(frame.GetSize(&width, &height), name, format);
    // The decoder's own word, which a header could have hidden from the check before.
    if (width == 0 || height == 0 || width > MaxPictureSide || height > MaxPictureSide)
        throw EInvalidGraphic(name + ": the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                              " pixels; at most " + std::to_string(MaxPictureSide) + " on a side");
    const bool alpha = HasAlpha(factory, frame, name, format);
    if (auto scaled = SystemScaled(frame, width, height, factor, alpha)) return std::move(*scaled);
    WICPixelFormatGUID guid{};
    Check(frame.GetPixelFormat(&guid), name, format);
    const TRowFormat* rowFormat = RowFormat(guid);
    IWICBitmapSource* source = &frame;
    TComPtr<IWICFormatConverter> converter;
    if (!rowFormat) {
        Check(factory.CreateFormatConverter(reinterpret_cast<IWICFormatConverter**>(converter.Out())), name, format);
        Check(converter->Initialize(&frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                    WICBitmapPaletteTypeCustom),
              name, format);
        source = converter.Get();
        rowFormat = &RowFormats[0];
    }
    // A band of rows at a time: the only full-size copy is the decoder's own.
    TPictureReducer reducer(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), factor, alpha);
    const UINT stride = Stride(width, *rowFormat);
    std::vector<BYTE> band(std::size_t(stride) * BandRows);
    std::vector<std::uint32_t> row(width);
    for (UINT y = 0; y < height; y += BandRows) {
        const UINT rows = std::min(BandRows, height - y);
        const WICRect rect{0, static_cast<INT>(y), static_cast<INT>(width), static_cast<INT>(rows)};
        Check(source->CopyPixels(&rect, stride, stride * rows, band.data()), name, format);
        AddRows(reducer, *rowFormat, band.data(), rows, width, stride, row);
    }
    return reducer.Take();
}

}  // namespace win32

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
    return win32::ReduceFrame(*factory.Get(), *frame.Get(), name, format, factor);
}

}  // namespace native
