/*
 * Exercises the file functions on real files, with a TempFolder for each test that touches the
 * disk. Failures are provoked for real, by a read-only attribute or a missing folder, and ErrorOf
 * turns the exception into text to compare. The expected texts take the system's part from
 * SystemErrorText, so no test spells out the system's own wording.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/win32/Backend.h"
#include "tests/win32/TempFolder.h"

namespace {

// E is named by the caller and F deduced. An exception of another type passes through and fails
// the test, and a call that raises nothing yields a text no expected message equals.
template <class E, class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing raised)";
}

}  // namespace

TEST(ReplaceFileContents, ReplacesTheFileAndLeavesNothingBesideIt) {
    TempFolder dir;
    dir.Write("glimsy.ini", "[Settings]\r\nGuy=1\r\n");
    dir.Write("glimsy.ini", "[Settings]\r\nGuy=2\r\n");
    EXPECT_EQ(dir.Read("glimsy.ini"), "[Settings]\r\nGuy=2\r\n");
    EXPECT_FALSE(FileExists(dir / "glimsy.ini.new"));
}

TEST(ReplaceFileContents, KeepsAReadOnlyFileWholeAndSaysWhy) {
    TempFolder dir;
    dir.Write("glimsy.ini", "old contents");
    // An ASSERT, since without the attribute the replacement could succeed and the checks below
    // would mean nothing.
    ASSERT_TRUE(::SetFileAttributesA((dir / "glimsy.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string error = ErrorOf<EOSError>([&] { ReplaceFileContents(dir / "glimsy.ini", "new contents"); });
    EXPECT_EQ(error, "Can't save \"" + (dir / "glimsy.ini") + "\": " + win32::SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(dir.Read("glimsy.ini"), "old contents");
    EXPECT_FALSE(FileExists(dir / "glimsy.ini.new"));
}

TEST(ReplaceFileContents, NamesTheFileWhenItsFolderIsMissing) {
    TempFolder dir;
    const std::string name = dir / "no such folder\\glimsy.ini";
    const std::string error = ErrorOf<EOSError>([&] { ReplaceFileContents(name, "x"); });
    EXPECT_EQ(error, "Can't save \"" + name + "\": " + win32::SystemErrorText(ERROR_PATH_NOT_FOUND));
}

// The system tells two cases apart: a missing folder on the way gives "path not found", a missing
// file in an existing folder "file not found".
TEST(ReadFileBytes, NamesAMissingFileAndTheSystemsReason) {
    TempFolder dir;
    const std::string name = dir / "faces\\12.bmp";
    EXPECT_EQ(ErrorOf<EFOpenError>([&] { ReadFileBytes(name); }),
              "Cannot open file \"" + name + "\". " + win32::SystemErrorText(ERROR_PATH_NOT_FOUND));
    const std::string here = dir / "12.bmp";
    EXPECT_EQ(ErrorOf<EFOpenError>([&] { ReadFileBytes(here); }),
              "Cannot open file \"" + here + "\". " + win32::SystemErrorText(ERROR_FILE_NOT_FOUND));
}

TEST(ReadFileBytes, ReadsEveryByteAsStored) {
    TempFolder dir;
    std::string all;
    // The cast wraps, so each byte value from 0 to 255 comes three times, zero included. The tail
    // holds what a text-mode read would alter or stop at: a CR LF pair, 0x1A and a lone CR.
    for (int i = 0; i < 3 * 256; ++i) all += static_cast<char>(i);
    all += "\r\n\x1a\r";
    dir.Write("bytes", all);
    EXPECT_EQ(dir.Read("bytes"), all);
}

TEST(FileExists, CountsFilesOnly) {
    TempFolder dir;
    dir.Write("a.txt", "a");
    ::CreateDirectoryA((dir / "faces").c_str(), nullptr);
    EXPECT_TRUE(FileExists(dir / "a.txt"));
    EXPECT_FALSE(FileExists(dir / "faces"));
    EXPECT_FALSE(FileExists(dir / "b.txt"));
    EXPECT_TRUE(DeleteFile(dir / "a.txt"));
    EXPECT_FALSE(FileExists(dir / "a.txt"));
    // A second delete finds no file and must report false.
    EXPECT_FALSE(DeleteFile(dir / "a.txt"));
}

TEST(ExtractFilePath, KeepsEverythingUpToTheLastSeparator) {
    // The separator itself stays in the result, and a drive's colon counts as one: "C:divo.exe"
    // gives "C:". A name without any gives an empty path.
    const struct {
        const char *name, *path;
    } cases[] = {
        {"C:\\Program Files\\Blinkwood Divo\\divo.exe", "C:\\Program Files\\Blinkwood Divo\\"},
        {"C:divo.exe", "C:"},
        {"\\\\server\\share\\divo.exe", "\\\\server\\share\\"},
        {".\\faces\\", ".\\faces\\"},
        {"divo.exe", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
}
