/*
 * Compares ReadPngReduced with the system's PNG decoder, pixel by pixel, over a table of colour
 * types and depths. Each picture is generated, written to a file and opened by the system, whose
 * frame win32::ReduceFrame shrinks by the same factor; our reader gets the same bytes from memory.
 * Both results must agree in size, colour, alpha and in whether there is any alpha.
 */
#include "platform/win32/Win.h"

#include <wincodec.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/PngReader.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Imaging.h"
#include "tests/support/PngFile.h"
#include "tests/win32/TempFolder.h"

namespace {

// The frame's own format, named for a failure's message.
std::string FormatOf(IWICBitmapFrameDecode& frame) {
    WICPixelFormatGUID guid{};
    frame.GetPixelFormat(&guid);
    const struct {
        const WICPixelFormatGUID& guid;
        const char* name;
    } names[] = {
        {GUID_WICPixelFormatBlackWhite, "BlackWhite"},   {GUID_WICPixelFormat2bppGray, "2bppGray"},
        {GUID_WICPixelFormat4bppGray, "4bppGray"},       {GUID_WICPixelFormat8bppGray, "8bppGray"},
        {GUID_WICPixelFormat16bppGray, "16bppGray"},     {GUID_WICPixelFormat1bppIndexed, "1bppIndexed"},
        {GUID_WICPixelFormat2bppIndexed, "2bppIndexed"}, {GUID_WICPixelFormat4bppIndexed, "4bppIndexed"},
        {GUID_WICPixelFormat8bppIndexed, "8bppIndexed"}, {GUID_WICPixelFormat24bppBGR, "24bppBGR"},
        {GUID_WICPixelFormat32bppBGRA, "32bppBGRA"},     {GUID_WICPixelFormat48bppRGB, "48bppRGB"},
        {GUID_WICPixelFormat64bppRGBA, "64bppRGBA"},
    };
    // GUIDs have no order to search by, so the table is walked; a format not listed still gets a
    // usable text, as it serves only the trace.
    for (const auto& n : names)
        if (IsEqualGUID(n.guid, guid)) return n.name;
    return "another format";
}

// One row of the table. paletteSize is 0 except for colour type 3, and factor is how many times
// smaller each side gets.
struct TKind {
    const char* what;
    std::uint8_t colourType, depth;
    std::uint32_t paletteSize;
    bool keyed;
    std::int32_t factor;
};

// Our reader gives, kind by kind, the bitmap the system's decoder gives reduced, alpha included.
TEST(PngReader, GivesWhatTheSystemsDecoderGives) {
    TApplication app;
    app.Initialize();
    TempFolder folder;
    // Declared after app, so it is destroyed before app is.
    TComPtr<IWICImagingFactory> factory;
    ASSERT_TRUE(SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IWICImagingFactory, factory.Out())));
    const std::vector<TKind> kinds = {
        {"grey 1", 0, 1, 0, false, 2},
        {"grey 2", 0, 2, 0, false, 2},
        {"grey 4", 0, 4, 0, false, 3},
        {"grey 8", 0, 8, 0, false, 2},
        {"grey 16", 0, 16, 0, false, 2},
        {"grey 1 keyed", 0, 1, 0, true, 2},
        {"grey 2 keyed", 0, 2, 0, true, 2},
        {"grey 4 keyed", 0, 4, 0, true, 2},
        {"grey 8 keyed", 0, 8, 0, true, 2},
        {"grey 16 keyed", 0, 16, 0, true, 3},
        {"colour 8", 2, 8, 0, false, 2},
        {"colour 16", 2, 16, 0, false, 2},
        {"colour 8 keyed", 2, 8, 0, true, 2},
        {"colour 16 keyed", 2, 16, 0, true, 2},
        {"palette 1", 3, 1, 2, false, 2},
        {"palette 2", 3, 2, 3, false, 2},
        {"palette 2 keyed", 3, 2, 4, true, 2},
        {"palette 4", 3, 4, 16, false, 2},
        {"palette 4 keyed", 3, 4, 16, true, 2},
        {"palette 8", 3, 8, 200, false, 2},
        {"palette 8 keyed", 3, 8, 256, true, 4},
        {"grey and alpha 8", 4, 8, 0, false, 2},
        {"grey and alpha 16", 4, 16, 0, false, 2},
        {"colour and alpha 8", 6, 8, 0, false, 2},
        {"colour and alpha 16", 6, 16, 0, false, 3},
    };
    for (const TKind& k : kinds) {
        for (const bool gamma : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (gamma ? " with gAMA and bKGD" : ""));
            // 37 and 29 are multiples of none of the factors 2, 3 and 4, so the blocks at the
            // right and bottom edges are cut short in each case. At depths below 8 a row also ends
            // inside a byte: 37 one-bit pixels fill 4 bytes and 5 bits.
            const testpng::TPicture p = testpng::Sampled(k.colourType, k.depth, k.paletteSize, k.keyed, 37, 29);
            testpng::TChunks chunks = testpng::Chunks(p);
            if (gamma) {
                // A gamma of 1 and a background: a decoder that applied either would change the pixels.
                chunks.insert(chunks.begin() + 1, {"gAMA", {0, 1, 0x86, 0xA0}});
                // The shape of bKGD depends on the colour type: one palette index, three 16-bit
                // samples for colour, or one 16-bit sample for grey.
                const testpng::TBytes background = k.colourType == 3 ? testpng::TBytes{1}
                                                   : k.colourType == 2 || k.colourType == 6
                                                       ? testpng::TBytes{0, 9, 0, 9, 0, 9}
                                                       : testpng::TBytes{0, 1};
                // Looked up after the gAMA insertion, which may have moved the chunks. bKGD has to
                // stand after the palette and before the first IDAT, so it goes right in front of
                // that; the search relies on there being one.
                auto idat = chunks.begin();
                while (idat->first != "IDAT") ++idat;
                chunks.insert(idat, {"bKGD", background});
            }
            const testpng::TBytes bytes = testpng::File(chunks);
            // The same name is written again on each lap; the decoder and frame below live for one
            // lap only.
            folder.Write("kind.png", std::string(bytes.begin(), bytes.end()));
            const std::string file = folder / "kind.png";
            const std::wstring wide(file.begin(), file.end());
            TComPtr<IWICBitmapDecoder> decoder;
            TComPtr<IWICBitmapFrameDecode> frame;
            ASSERT_TRUE(SUCCEEDED(
                factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                   reinterpret_cast<IWICBitmapDecoder**>(decoder.Out()))));
            ASSERT_TRUE(SUCCEEDED(decoder->GetFrame(0, reinterpret_cast<IWICBitmapFrameDecode**>(frame.Out()))));
            const TBitmap system =
                win32::ReduceFrame(*factory.Get(), *frame.Get(), file, TPictureFormat::Png, k.factor);
            const auto ours = ReadPngReduced(bytes, k.factor);
            // ours is dereferenced from here on, so an empty result has to end the test.
            ASSERT_TRUE(ours);
            SCOPED_TRACE("the system's decoder gives " + FormatOf(*frame.Get()));
            // Equal sizes are asserted, not just expected, because the loop below uses one index
            // for both bitmaps.
            ASSERT_EQ(ours->Width, system.Width);
            ASSERT_EQ(ours->Height, system.Height);
            EXPECT_EQ(ours->Alpha.empty(), system.Alpha.empty());
            std::size_t differ = 0, first = 0;
            // Counting down leaves first at the lowest index that differs. Alpha is compared only
            // where both bitmaps have it; a one-sided alpha was reported just above.
            for (std::size_t i = ours->Pixels.size(); i-- > 0;)
                if (ours->Pixels[i] != system.Pixels[i] ||
                    (!system.Alpha.empty() && !ours->Alpha.empty() && ours->Alpha[i] != system.Alpha[i])) {
                    ++differ;
                    first = i;
                }
            // A bitmap without alpha is shown as opaque. std::hex stays in force for the rest of
            // the message, so 255 appears as ff.
            EXPECT_EQ(differ, 0u) << "first at " << first << ": ours " << std::hex << ours->Pixels[first] << " / "
                                  << (ours->Alpha.empty() ? 255 : int(ours->Alpha[first])) << ", the system's "
                                  << system.Pixels[first] << " / "
                                  << (system.Alpha.empty() ? 255 : int(system.Alpha[first]));
        }
    }
}

}  // namespace
