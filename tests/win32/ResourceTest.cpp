/*
 * Checks what the resource script puts into the executable: pictures, icon, manifest and version
 * block. The pictures take the program's own path, from LoadResourceBytes into DecodeBmp, while
 * the manifest and the version block are looked up with Win32 calls on the running module. The
 * manifest's presence alone doesn't show that the system acted on it, so the path of the common
 * controls library actually loaded is examined too.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/Application.h"
#include "platform/Bmp.h"
#include "platform/Exception.h"
#include "platform/Native.h"

// The resource script ties each name to its file: the sizes tell the pictures apart.
TEST(Resources, EveryPictureOfTheFormsIsThere) {
    const struct {
        const char* name;
        std::int32_t w, h;  // 0: any size
    } pictures[] = {
        {"Mouth1", 20, 10}, {"Mouth2", 23, 14}, {"Mouth3", 18, 7}, {"Elbow1", 14, 9},
        {"Elbow2", 14, 9},  {"Reye", 4, 14},    {"Leye", 3, 14},   {"Image1", 0, 0},
        {"Image2", 0, 0},   {"Image3", 0, 0},   {"Image4", 0, 0},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const auto bytes = native::LoadResourceBytes(p.name);
        const TBitmap b = DecodeBmp(bytes.data(), bytes.size(), p.name);
        EXPECT_FALSE(b.Empty());
        // A width of 0 in the table skips both size checks; such a picture still has to decode to
        // something.
        if (p.w) {
            EXPECT_EQ(b.Width, p.w);
            EXPECT_EQ(b.Height, p.h);
        }
    }
}

TEST(Resources, AMissingResourceIsNamed) {
    try {
        native::LoadResourceBytes("Mouth9");
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        EXPECT_STREQ(e.what(), "Resource Mouth9 not found");
    }
}

TEST(Resources, TheIconIsTheProgramsOwnAtTheSmallSize) {
    const HICON icon = reinterpret_cast<HICON>(native::ApplicationIcon());
    ASSERT_NE(icon, nullptr);
    // With a null module LoadIcon gives the system's stock icon, so falling back to that one would
    // be noticed.
    EXPECT_NE(icon, ::LoadIconA(nullptr, IDI_APPLICATION));
    ICONINFO info{};
    // GetIconInfo creates bitmaps that the caller has to delete, as is done below. A monochrome
    // icon has no colour bitmap, so its mask supplies the width instead.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP colour{};
    ::GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, ::GetSystemMetrics(SM_CXSMICON));
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    EXPECT_EQ(native::ApplicationIcon(), reinterpret_cast<THandle>(icon)) << "loaded once";
}

// The module that our import of common controls was bound to (Wine's version 6 reports itself as
// version 5 through DllGetVersion, so the assembly it came from tells).
std::string CommonControlsFile() {
    // If the lookup by address fails, this stays null and the file name becomes the executable's
    // own, which the caller's search won't match. UNCHANGED_REFCOUNT takes no reference, so there
    // is nothing to free.
    HMODULE module = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(reinterpret_cast<void*>(&::InitCommonControlsEx)), &module);
    char name[MAX_PATH] = {};
    ::GetModuleFileNameA(module, name, MAX_PATH);
    std::string lower = name;
    // The caller searches for a lower-case assembly name. The cast to unsigned char keeps tolower
    // defined for bytes above 0x7F.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

TEST(Resources, TheManifestBringsCommonControls6AndTheVersionIs2) {
    // An executable's manifest has to have resource id 1 for the loader to apply it at process
    // start.
    EXPECT_NE(::FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_MANIFEST), nullptr);
    EXPECT_NE(CommonControlsFile().find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos)
        << CommonControlsFile();

    const HRSRC info = ::FindResourceA(nullptr, MAKEINTRESOURCEA(VS_VERSION_INFO), RT_VERSION);
    ASSERT_NE(info, nullptr);
    const auto* data = static_cast<const char*>(::LockResource(::LoadResource(nullptr, info)));
    const std::string block(data, ::SizeofResource(nullptr, info));
    // This signature opens the fixed part of a version block. A header and a padded key string
    // come before it, so its place is found by searching for the four bytes as they lie in memory.
    const DWORD signature = 0xFEEF04BD;
    const std::size_t at = block.find(std::string(reinterpret_cast<const char*>(&signature), 4));
    ASSERT_NE(at, std::string::npos);
    VS_FIXEDFILEINFO fixed;
    // Copied out, since an offset into a string promises no alignment for the structure.
    std::memcpy(&fixed, block.data() + at, sizeof fixed);
    // The major number is in the high word and the minor in the low one, so 0x00020000 is 2.0;
    // with the low half 0 the file version is 2.0.0.0.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00020000u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0u);
    EXPECT_EQ(fixed.dwProductVersionMS, 0x00020000u);
}
