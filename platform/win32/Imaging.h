#pragma once
// The imaging component's decoding, shared by the backend's picture reading and its tests.
#include "platform/win32/Win.h"

#include <wincodec.h>

#include <cstdint>
#include <string>

#include "platform/Bmp.h"
#include "platform/Picture.h"

// A decoder's own scaling while it decodes (a JPEG's 1/2, 1/4 and 1/8), as the system's
// wincodec.h declares it; mingw-w64's lacks it.
#ifndef __IWICBitmapSourceTransform_INTERFACE_DEFINED__
#define __IWICBitmapSourceTransform_INTERFACE_DEFINED__
MIDL_INTERFACE("3B16811B-6A43-4ec9-B713-3D5A0C13B940")
IWICBitmapSourceTransform : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CopyPixels(
        const WICRect* prc, UINT uiWidth, UINT uiHeight, WICPixelFormatGUID* pguidDstFormat,
        WICBitmapTransformOptions dstTransform, UINT nStride, UINT cbBufferSize, BYTE* pbBuffer) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestSize(UINT * puiWidth, UINT * puiHeight) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID * pguidDstFormat) = 0;
    virtual HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions dstTransform,
                                                           BOOL * pfIsSupported) = 0;
};
#endif

namespace win32 {

inline constexpr IID IidBitmapSourceTransform = {
    0x3B16811B, 0x6A43, 0x4ec9, {0xB7, 0x13, 0x3D, 0x5A, 0x0C, 0x13, 0xB9, 0x40}};

// The frame Factor times smaller on each side, as TPictureReducer makes it: scaled by the
// decoder itself where it offers a scale that divides Factor (the rest by the reducer), else
// pulled a band of rows at a time. Raises EInvalidGraphic("<name>: <reason>").
TBitmap ReduceFrame(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame, const std::string& name,
                    TPictureFormat format, std::int32_t factor);

}  // namespace win32
