/*
 * Tests the file helpers on real files in a temporary folder. Errors come back in two ways:
 * replacing and reading throw, and MessageOf catches the text for an exact comparison, while
 * renaming and deleting return false and leave the reason in LastSystemErrorText. The refusals are
 * checked along with what is left on disk, since a failed operation must not harm the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "tests/qt/TempFolder.h"

namespace {

// Runs f and returns the text of the E it throws. An exception of another type passes through and
// fails the test, and a fixed text that matches no expectation stands for no exception. E is named
// by the caller, F is deduced.
template <class E, class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "(nothing raised)";
}

TEST(QtFileSystem, ReplaceWritesTheWholeFileAndLeavesNothingBeside) {
    const TempFolder dir;
    dir.Write("glimsy.ini", "old");
    ReplaceFileContents(dir / "glimsy.ini", std::string(100000, 'x'));
    EXPECT_EQ(dir.Read("glimsy.ini"), std::string(100000, 'x'));
    EXPECT_FALSE(std::filesystem::exists(dir / "glimsy.ini.new"));
}

TEST(QtFileSystem, ReplaceRefusalsNameTheFileAndKeepIt) {
    const TempFolder dir;
    dir.Write("locked.ini", "kept");
    ::chmod((dir / "locked.ini").c_str(), 0444);
    // Renaming a new file over an old one needs rights on the folder only, so the read-only mode
    // of the file itself has to be respected for this to be refused.
    const std::string locked = MessageOf<EOSError>([&] { ReplaceFileContents(dir / "locked.ini", "new"); });
    // The slash binds tighter than the plus signs, so the path is joined first and then quoted.
    EXPECT_EQ(locked, "Can't save \"" + dir / "locked.ini" + "\": Permission denied");
    EXPECT_EQ(dir.Read("locked.ini"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "locked.ini.new"));

    // The folder \"no\" doesn't exist, and it isn't created on the way.
    const std::string missing = MessageOf<EOSError>([&] { ReplaceFileContents(dir / "no/such.ini", "new"); });
    EXPECT_EQ(missing, "Can't save \"" + dir / "no/such.ini" + "\": No such file or directory");
}

TEST(QtFileSystem, ReadErrorsNameTheFileAndTheReason) {
    const TempFolder dir;
    dir.Write("big.bmp", std::string(10, 'b'));
    std::filesystem::create_directory(dir / "faces");
    struct Case {
        std::string name, expected;
    };
    // Linux lets a folder be opened for reading and fails only at the read, so the second case
    // covers an error after a successful open.
    const Case cases[] = {
        {"none.bmp", "Cannot open file \"" + dir / "none.bmp" + "\". No such file or directory"},
        {"faces", "Cannot open file \"" + dir / "faces" + "\". Is a directory"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf<EFOpenError>([&] { ReadFileBytes(dir / c.name); }), c.expected) << c.name;
    // The limit is inclusive: ten bytes are refused at 9 and read at 10.
    EXPECT_EQ(MessageOf<EFileTooLarge>([&] { ReadFileBytes(dir / "big.bmp", 9); }),
              "Cannot read file \"" + dir / "big.bmp" + "\". It holds 10 bytes, more than the 9 it may have");
    EXPECT_EQ(ReadFileBytes(dir / "big.bmp", 10).size(), 10u);
}

TEST(QtFileSystem, RenameNeverReplacesAndDeleteSaysWhy) {
    const TempFolder dir;
    dir.Write("1.bmp", "one");
    dir.Write("2.bmp", "two");
    // The plain POSIX rename would silently replace 2.bmp. Here a taken name is an error, and both
    // files keep their contents.
    EXPECT_FALSE(RenameFile(dir / "1.bmp", dir / "2.bmp"));
    EXPECT_EQ(LastSystemErrorText(), "File exists");
    EXPECT_EQ(dir.Read("2.bmp"), "two");
    EXPECT_TRUE(RenameFile(dir / "1.bmp", dir / "3.bmp"));
    EXPECT_EQ(dir.Read("3.bmp"), "one");
    EXPECT_FALSE(FileExists(dir / "1.bmp"));

    // The rename has moved this file away, so there is nothing to delete.
    EXPECT_FALSE(DeleteFile(dir / "1.bmp"));
    EXPECT_EQ(LastSystemErrorText(), "No such file or directory");
    EXPECT_TRUE(DeleteFile(dir / "3.bmp"));
    EXPECT_FALSE(FileExists(dir / "3.bmp"));
    EXPECT_FALSE(FileExists(dir / ""));  // a folder is no file
}

TEST(QtFileSystem, PathsAreJoinedAndSplitAtSlashes) {
    EXPECT_EQ(JoinPath(".", "faces"), "./faces");
    // The folder keeps its final slash, so folder and name together give the path again. Without a
    // slash the folder is empty.
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/share/blinkwood-divo/faces/1.bmp", "/usr/share/blinkwood-divo/faces/"},
        {"glimsy.ini", ""},
        {"/", "/"},
        {"odd\\name.bmp", ""},  // a backslash is a character of the name here
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(ExtractFilePath(path), folder) << path;
}

}  // namespace
