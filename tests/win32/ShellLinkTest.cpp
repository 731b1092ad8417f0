// The shortcut component against the real shell.
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>
#include <tuple>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/ShellLink.h"
#include "platform/win32/ShellLinkObject.h"

namespace {

namespace fs = std::filesystem;

// WindowState is not part of this tuple: where GetShowCmd reports 1 whatever was saved, a state
// read back would differ from the one written. StoredShowCommand checks that value in the file
// instead.
auto Properties(const TShellLink& l) {
    return std::make_tuple(l.Arguments, l.Description, l.IconFile, l.IconIndex, l.HotKey, l.LinkFile, l.ProgramFile,
                           l.WorkingDirectory);
}

// The show command as the file holds it: the 32-bit value at offset 0x3C of the header.
std::uint32_t StoredShowCommand(const std::string& file) {
    const std::vector<std::uint8_t> b = ReadFileBytes(file);
    // The four bytes at 0x3C to 0x3F need a file of at least 0x40 bytes. They are joined lowest
    // byte first, so 03 00 00 00 gives 3 whatever the host's byte order.
    if (b.size() < 0x40) throw Exception("\"" + file + "\" is too short for a shortcut");
    return std::uint32_t(b[0x3C]) | std::uint32_t(b[0x3D]) << 8 | std::uint32_t(b[0x3E]) << 16 |
           std::uint32_t(b[0x3F]) << 24;
}

// Gives each test a temporary folder with a random number in its name, which keeps runs side by
// side apart, and removes it with its contents at the end.
class ShellLinkTest : public ::testing::Test {
protected:
    ShellLinkTest() {
        app.Initialize();  // COM for this thread, as the program's start does
        FFolder = fs::temp_directory_path() / ("divo-shelllink-" + std::to_string(std::random_device()()));
        fs::create_directories(FFolder);
        Folder = FFolder.string();
        // The tests append file names to this string directly, so the separator has to be there
        // already.
        if (Folder.back() != '\\') Folder += '\\';
    }
    ~ShellLinkTest() override {
        // With an error_code a failed removal doesn't throw; an exception leaving a destructor
        // would end the whole run.
        std::error_code ec;
        fs::remove_all(FFolder, ec);
    }

    TApplication app;
    std::string Folder;  // with its trailing backslash
    fs::path FFolder;
};

TEST_F(ShellLinkTest, WriteThenReadGivesBackEveryProperty) {
    const std::string exe = app.ExeName();
    const struct {
        TWindowState state;
        std::uint32_t stored;
        std::uint32_t iconIndex;
    } cases[] = {{TWindowState::wsNormal, 1, 2},
                 {TWindowState::wsMinimized, 6, 0},
                 {TWindowState::wsMaximized, 3, 0xFFFFFFFFu}};  // a resource number, -1 to the shell
    for (const auto& c : cases) {
        TShellLink written(nullptr);
        // The number gives each case a file of its own, such as Divo 6.lnk, so no case can pass on
        // a shortcut left by the one before.
        written.LinkFile = Folder + "Divo " + std::to_string(c.stored) + ".lnk";
        written.Arguments = "--face 2 \"a b\"";
        written.Description = "Blinkwood Divo, to test";
        written.IconFile = exe;
        written.IconIndex = c.iconIndex;
        written.HotKey = 0x0641;  // Ctrl+Alt+A
        written.ProgramFile = exe;
        written.WorkingDirectory = Folder;
        written.WindowState = c.state;
        written.Write();
        ASSERT_TRUE(FileExists(written.LinkFile)) << written.LinkFile;
        // Wine's GetShowCmd reports 1 whatever the file holds: look at the file itself.
        EXPECT_EQ(StoredShowCommand(written.LinkFile), c.stored);

        // A new component with just LinkFile set, so the other values that match can have come
        // only from the saved file.
        TShellLink read(nullptr);
        read.LinkFile = written.LinkFile;
        read.Read();
        EXPECT_EQ(Properties(read), Properties(written));
    }
}

TEST_F(ShellLinkTest, AnEmptyWorkingFolderIsWrittenAsTheTargetsFolder) {
    TShellLink written(nullptr);
    written.LinkFile = Folder + "Divo.lnk";
    written.ProgramFile = app.ExeName();
    written.Write();
    EXPECT_EQ(written.WorkingDirectory, ExtractFilePath(app.ExeName()));

    TShellLink read(nullptr);
    read.LinkFile = written.LinkFile;
    read.Read();
    EXPECT_EQ(read.WorkingDirectory, written.WorkingDirectory);
    EXPECT_EQ(read.ProgramFile, written.ProgramFile);
    // No icon was set, and none comes back: the program's path is not put in its place.
    EXPECT_EQ(read.IconFile, "");
    EXPECT_EQ(read.HotKey, 0);
    EXPECT_EQ(StoredShowCommand(written.LinkFile), 1u);
}

TEST_F(ShellLinkTest, WithoutComTheShellsErrorIsRaisedAndNothingChanges) {
    TShellLink link(nullptr);
    link.LinkFile = Folder + "Divo.lnk";
    link.ProgramFile = app.ExeName();
    const auto before = Properties(link);
    // A new thread has no COM apartment of its own.
    std::thread([&] {
        for (const bool writing : {true, false}) {
            try {
                writing ? link.Write() : link.Read();
                ADD_FAILURE() << "no error";
            } catch (const EOleSysError& e) {
                EXPECT_TRUE(e.Message().starts_with("Can't create the shell-link object: ")) << e.Message();
                // The opening checked above is 36 characters long, its last space included, so a
                // longer message carries text after it.
                EXPECT_GT(e.Message().size(), 36u) << "the system's text is missing";
            }
        }
    }).join();
    // The thread has been joined, so link is no longer in use there. Its WorkingDirectory is still
    // empty, although a Write that succeeded would have filled it.
    EXPECT_EQ(Properties(link), before);
    EXPECT_FALSE(FileExists(link.LinkFile));
}

TEST_F(ShellLinkTest, TheLinkFileReachesTheShellFromTheAnsiCodePage) {
    if (::GetACP() != 1252) GTEST_SKIP() << "the case is written for code page 1252, not " << ::GetACP();
    TShellLink written(nullptr);
    written.LinkFile = Folder + "Divo \x80.lnk";  // the euro sign in 1252, U+0080 if taken as Latin-1
    written.ProgramFile = app.ExeName();
    written.Write();
    // Asks for the file by its UTF-16 name, which goes round the code page conversion being
    // tested. A file saved with U+0080 in its name would not be found.
    EXPECT_NE(::GetFileAttributesW((FFolder / L"Divo \u20AC.lnk").c_str()), INVALID_FILE_ATTRIBUTES);

    TShellLink read(nullptr);
    read.LinkFile = written.LinkFile;
    read.Read();
    EXPECT_EQ(read.ProgramFile, written.ProgramFile);
}

TEST(ShellLinkStartupFolder, TheShellNamesTheFolderTheRegistryRecords) {
    TRegistry registry;  // the current user's
    // The result isn't checked: if the key or the value is missing, ReadString gives an empty
    // string and the comparison below is skipped.
    registry.OpenKey("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\", false);
    const std::string recorded = registry.ReadString("Startup");
    const std::optional<std::string> known = KnownStartupFolder();
    ASSERT_TRUE(known);
    if (!recorded.empty()) {
        EXPECT_EQ(*known, recorded);
    }
    // The folder comes without a closing backslash, so code that appends a file name has to add
    // one.
    EXPECT_NE(known->back(), '\\');
}

}  // namespace
