#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Imaging.h"

namespace {

// A decoder's frame of 24-bit pixels that can scale by 2, 4 and 8 as it decodes, each pixel
// then the rounded average of its block, as a JPEG decoder's scaling comes close to; or that
// can't, as Wine's can't.
class TFakeFrame : public IWICBitmapFrameDecode, public IWICBitmapSourceTransform {
public:
    TFakeFrame(UINT width, UINT height, bool scales) : FWidth(width), FHeight(height), FScales(scales) {}
    UINT ScaledBy = 1;  // the scale the decoder was last asked for

    // Smooth, as photos are where decoders scale them, and a different slope for each channel.
    BYTE Channel(UINT x, UINT y, UINT c) const {
        return BYTE((x * (c + 1) + y * (3 - c)) * 255 / (3 * (FWidth + FHeight)));
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IWICBitmapSource) ||
            IsEqualIID(iid, IID_IWICBitmapFrameDecode))
            *out = static_cast<IWICBitmapFrameDecode*>(this);
        else if (FScales && IsEqualIID(iid, win32::IidBitmapSourceTransform))
            *out = static_cast<IWICBitmapSourceTransform*>(this);
        else
            return E_NOINTERFACE;
        return S_OK;
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetSize(UINT* w, UINT* h) override {
        *w = FWidth;
        *h = FHeight;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
        *format = GUID_WICPixelFormat24bppBGR;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResolution(double* x, double* y) override {
        *x = *y = 96;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyPalette(IWICPalette*) override { return WINCODEC_ERR_PALETTEUNAVAILABLE; }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* r, UINT stride, UINT size, BYTE* out) override {
        if (!r || UINT(r->Y + r->Height) > FHeight || stride * UINT(r->Height) > size) return E_INVALIDARG;
        for (INT y = 0; y < r->Height; ++y)
            for (INT x = 0; x < r->Width; ++x)
                for (UINT c = 0; c < 3; ++c)
                    out[UINT(y) * stride + UINT(x) * 3 + c] = Channel(UINT(r->X + x), UINT(r->Y + y), c);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMetadataQueryReader(IWICMetadataQueryReader**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetColorContexts(UINT, IWICColorContext**, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetThumbnail(IWICBitmapSource**) override { return WINCODEC_ERR_CODECNOTHUMBNAIL; }

    // The scales it has, the smallest picture at least as big as asked.
    HRESULT STDMETHODCALLTYPE GetClosestSize(UINT* w, UINT* h) override {
        for (const UINT s : {8u, 4u, 2u, 1u})
            if ((FWidth + s - 1) / s >= *w && (FHeight + s - 1) / s >= *h) {
                *w = (FWidth + s - 1) / s;
                *h = (FHeight + s - 1) / s;
                return S_OK;
            }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClosestPixelFormat(WICPixelFormatGUID* format) override {
        *format = GUID_WICPixelFormat24bppBGR;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DoesSupportTransform(WICBitmapTransformOptions t, BOOL* yes) override {
        *yes = t == WICBitmapTransformRotate0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* r, UINT w, UINT h, WICPixelFormatGUID* format,
                                         WICBitmapTransformOptions t, UINT stride, UINT size, BYTE* out) override {
        UINT s = 1;
        while (s < 8 && (FWidth + s - 1) / s != w) s *= 2;
        if (r || t != WICBitmapTransformRotate0 || !IsEqualGUID(*format, GUID_WICPixelFormat24bppBGR) ||
            (FWidth + s - 1) / s != w || (FHeight + s - 1) / s != h || stride * h > size)
            return E_INVALIDARG;
        ScaledBy = s;
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                for (UINT c = 0; c < 3; ++c) {
                    UINT sum = 0, n = 0;
                    for (UINT by = y * s; by < std::min(FHeight, y * s + s); ++by)
                        for (UINT bx = x * s; bx < std::min(FWidth, x * s + s); ++bx, ++n) sum += Channel(bx, by, c);
                    out[y * stride + x * 3 + c] = BYTE((sum + n / 2) / n);
                }
        return S_OK;
    }

private:
    UINT FWidth, FHeight;
    bool FScales;
};

// Where the decoder scales, by a scale that divides the factor, the picture has the size the
// reducer's rule gives and each channel within two of the reducer's own average (the blocks at
// the edges are cut short twice); otherwise the rows are pulled and reduced exactly.
TEST(ReduceFrame, UsesTheDecodersOwnScaleWhereItDividesTheFactor) {
    TApplication app;
    app.Initialize();
    TComPtr<IWICImagingFactory> factory;
    ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IWICImagingFactory, factory.Out())));
    struct TCase {
        std::int32_t factor;
        UINT scale;  // the decoder's share
    };
    const std::vector<TCase> cases = {{8, 8}, {16, 8}, {4, 4}, {12, 4}, {6, 2}, {2, 2}, {5, 1}, {3, 1}, {1, 1}};
    const UINT width = 203, height = 98;
    for (const TCase& c : cases) {
        SCOPED_TRACE("reduced by " + std::to_string(c.factor));
        TFakeFrame plain(width, height, false), scaling(width, height, true);
        const TBitmap exact = win32::ReduceFrame(*factory.Get(), plain, "fake.jpg", TPictureFormat::Jpeg, c.factor);
        const TBitmap scaled = win32::ReduceFrame(*factory.Get(), scaling, "fake.jpg", TPictureFormat::Jpeg, c.factor);
        EXPECT_EQ(scaling.ScaledBy, c.scale);
        ASSERT_EQ(exact.Width, std::int32_t((width + c.factor - 1) / c.factor));
        ASSERT_EQ(exact.Height, std::int32_t((height + c.factor - 1) / c.factor));
        ASSERT_EQ(scaled.Width, exact.Width);
        ASSERT_EQ(scaled.Height, exact.Height);
        EXPECT_TRUE(scaled.Alpha.empty());
        int worst = 0;
        for (std::size_t i = 0; i < exact.Pixels.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(
                    worst, std::abs(int(exact.Pixels[i] >> shift & 0xFF) - int(scaled.Pixels[i] >> shift & 0xFF)));
        EXPECT_LE(worst, c.scale == 1 || c.scale == UINT(c.factor) ? 0 : 2);
    }
    // Read whole, the frame's blue, green and red bytes in their places.
    TFakeFrame plain(width, height, false);
    const TBitmap whole = win32::ReduceFrame(*factory.Get(), plain, "fake.jpg", TPictureFormat::Jpeg, 1);
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            ASSERT_EQ(whole.Pixel(std::int32_t(x), std::int32_t(y)), std::uint32_t(plain.Channel(x, y, 2)) << 16 |
                                                                         plain.Channel(x, y, 1) << 8 |
                                                                         plain.Channel(x, y, 0))
                << x << ", " << y;
}

}  // namespace
