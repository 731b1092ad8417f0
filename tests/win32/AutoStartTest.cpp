// The auto-start entry on Windows: the shortcut in the Startup folder that the registry names,
// written and read through the real shell.
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Application.h"
#include "platform/AutoStart.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/win32/ShellLink.h"
#include "platform/win32/ShellLinkObject.h"
#include "tests/win32/TempFolder.h"

namespace {

const char* const ShellFolders = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char* const Notepad = "C:\\windows\\system32\\notepad.exe";
const char* const NotepadFolder = "C:\\windows\\system32\\";

// The registry's "Startup" value: nothing when it is missing.
struct TStoredValue {
    // The type is kept beside the bytes so that a value of another type, such as one with
    // variables to expand, goes back as it was.
    DWORD Type = REG_SZ;
    std::string Data;
};

// Asks twice: first for the size, then for the data. RRF_NOEXPAND leaves names like %APPDATA% as
// they are stored; expanded, they would be written back changed when the fixture restores the
// value.
std::optional<TStoredValue> ReadStartupValue() {
    DWORD type = 0, size = 0;
    if (::RegGetValueA(HKEY_CURRENT_USER, ShellFolders, "Startup", RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    TStoredValue v{type, std::string(size, '\0')};
    if (::RegGetValueA(HKEY_CURRENT_USER, ShellFolders, "Startup", RRF_RT_ANY | RRF_NOEXPAND, &type, v.Data.data(),
                       &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The second call sets size to the bytes it really delivered, so the string is cut to that.
    // The closing zero stays in Data and is written back with it.
    v.Data.resize(size);
    return v;
}

// Nothing given means that the value is deleted, which is how a missing value is restored. A
// failed ASSERT leaves only this function, not the calling test.
void WriteStartupValue(const std::optional<TStoredValue>& v) {
    HKEY key;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, ShellFolders, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (v)
        ::RegSetValueExA(key, "Startup", 0, v->Type, reinterpret_cast<const BYTE*>(v->Data.data()),
                         static_cast<DWORD>(v->Data.size()));
    else
        ::RegDeleteValueA(key, "Startup");
    ::RegCloseKey(key);
}

// The closing zero is added by hand because the size of a std::string leaves it out, while the
// length stored for a REG_SZ value has to count it.
void WriteStartupFolder(const std::string& folder) { WriteStartupValue(TStoredValue{REG_SZ, folder + '\0'}); }

// One tuple lets a test compare the whole shortcut at once. The link's own path is left out, as it
// is no part of what the shortcut holds.
auto Contents(const TShellLink& l) {
    return std::make_tuple(l.ProgramFile, l.WorkingDirectory, l.Arguments, l.Description, l.IconFile, l.IconIndex,
                           l.HotKey);
}

class AutoStartTest : public ::testing::Test {
protected:
    // The user's own value is saved in the initializer list, before the body points the registry
    // at the temporary folder. The other way round, the destructor would put the temporary folder
    // back.
    AutoStartTest() : FSaved(ReadStartupValue()) {
        app.Initialize();  // COM, as the program's start does
        // Joining an empty name leaves a separator at the end. It is cut off because the tests add
        // their own before a file name.
        Folder = startup / "";
        Folder.pop_back();
        WriteStartupFolder(Folder);
        LinkPath = Folder + "\\Blinkwood Divo.LNK";
        Exe = app.ExeName();
        ExeFolder = ExtractFilePath(Exe);
    }
    // Restoring in the destructor also covers a test that an ASSERT or an exception ended early.
    ~AutoStartTest() override { WriteStartupValue(FSaved); }

    // A shortcut someone else made, with everything a rewrite must keep.
    void Theirs(const std::string& program, const std::string& folder) const {
        TShellLink l(nullptr);
        l.LinkFile = LinkPath;
        l.Arguments = "-quiet";
        l.Description = "Blinkwood";
        l.IconFile = Exe;
        l.IconIndex = 2;
        l.HotKey = 0x0641;
        l.ProgramFile = program;
        l.WorkingDirectory = folder;
        l.Write();
        ASSERT_TRUE(FileExists(LinkPath));
    }
    // What the shortcut holds, as the shell reads it.
    auto Shortcut() const {
        // A new link object reads the file, so the result can't come from fields still held by the
        // one that wrote it.
        TShellLink l(nullptr);
        l.LinkFile = LinkPath;
        l.Read();
        return Contents(l);
    }
    // The raw file, to show that it was left alone: equal fields would not tell that from a
    // rewrite.
    std::string Bytes() const { return startup.Read("Blinkwood Divo.LNK"); }

    TApplication app;
    TempFolder startup;
    std::string Folder, LinkPath, Exe, ExeFolder;
    TAutoStart autoStart{nullptr};

private:
    std::optional<TStoredValue> FSaved;
};

TEST_F(AutoStartTest, TheShortcutLivesInTheFolderTheRegistryNamesElseInTheShellsOwn) {
    // The shell's own answer is the expected fallback, since the folder differs from one machine
    // and user to the next.
    const std::optional<std::string> known = KnownStartupFolder();
    ASSERT_TRUE(known);
    const struct {
        std::optional<std::string> value;
        std::string expected;
    } cases[] = {
        {std::nullopt, *known + "\\Blinkwood Divo.LNK"},
        {"", *known + "\\Blinkwood Divo.LNK"},
        {"D:\\Elsewhere", "D:\\Elsewhere\\Blinkwood Divo.LNK"},
        {"%APPDATA%\\Startup", "%APPDATA%\\Startup\\Blinkwood Divo.LNK"},  // as stored, unexpanded
    };
    for (const auto& c : cases) {
        if (c.value)
            WriteStartupFolder(*c.value);
        else
            WriteStartupValue(std::nullopt);
        // The same object answers for every case, so Location has to read the registry anew at
        // each call and may not keep the first folder.
        EXPECT_EQ(autoStart.Location(), c.expected) << c.value.value_or("(none)");
    }

    // The four bytes of a number under the same name: the type must be refused, not the bytes
    // taken for text.
    const DWORD number = 5;
    WriteStartupValue(TStoredValue{REG_DWORD, std::string(reinterpret_cast<const char*>(&number), sizeof number)});
    try {
        autoStart.Location();
        ADD_FAILURE() << "a number read as a folder";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Invalid data type for 'Startup'");
    }
}

TEST_F(AutoStartTest, OnWritesAFreshShortcutToTheProgramInItsFolderOverWhateverWasThere) {
    // The first round finds no shortcut; the second finds one to Notepad with all fields filled.
    for (const bool present : {false, true}) {
        if (present) Theirs(Notepad, NotepadFolder);
        // This object has never read the old shortcut, so On has nothing to carry over and the
        // extra fields come out empty. Had Target been called first, they would be kept, as a
        // later test shows.
        TAutoStart fresh(nullptr);
        // A shortcut to another program counts as on too: what matters is that it is there.
        EXPECT_EQ(fresh.IsOn(), present);
        fresh.On(Exe, ExeFolder);
        ASSERT_TRUE(fresh.IsOn());
        EXPECT_EQ(Shortcut(),
                  std::make_tuple(Exe, ExeFolder, std::string(), std::string(), std::string(), 0u, std::uint16_t(0)));
    }
}

TEST_F(AutoStartTest, ARefreshRewritesOnlyAShortcutToAnotherCopyAndKeepsWhatItHeld) {
    Theirs(Exe, ExeFolder);
    const std::string matching = Bytes();
    // Program and folder already match, so Refresh reports false and must not touch the file.
    EXPECT_FALSE(autoStart.Refresh(Exe, ExeFolder));
    EXPECT_EQ(Bytes(), matching);

    Theirs(Notepad, NotepadFolder);
    // Here both differ. They are replaced, while the other five fields come through unchanged.
    EXPECT_TRUE(autoStart.Refresh(Exe, ExeFolder));
    EXPECT_EQ(Shortcut(), std::make_tuple(Exe, ExeFolder, std::string("-quiet"), std::string("Blinkwood"), Exe, 2u,
                                          std::uint16_t(0x0641)));
}

TEST_F(AutoStartTest, AShortcutReadOnceIsWrittenBackAfterRemovalWithWhatItHeld) {
    Theirs(Notepad, NotepadFolder);
    // This reading is what makes the later On keep the fields: the object holds them while the
    // file is gone.
    const TAutoStartTarget target = autoStart.Target();
    EXPECT_EQ(target.Program, Notepad);
    EXPECT_EQ(target.Folder, NotepadFolder);
    // Off tells whether it removed something, so the second call below gives false.
    ASSERT_TRUE(autoStart.Off());
    EXPECT_FALSE(autoStart.IsOn());
    EXPECT_FALSE(autoStart.Off()) << "nothing left to remove";
    autoStart.On(Exe, ExeFolder);
    EXPECT_EQ(Shortcut(), std::make_tuple(Exe, ExeFolder, std::string("-quiet"), std::string("Blinkwood"), Exe, 2u,
                                          std::uint16_t(0x0641)));
}

TEST_F(AutoStartTest, AStartupFolderMissingOnDiskLeavesTheEntryOffWithoutAnError) {
    WriteStartupFolder(Folder + "\\Missing");
    // The folder is not there, so the shortcut can't be written. On must neither throw, which
    // would fail the test here, nor create the folder.
    autoStart.On(Exe, ExeFolder);
    EXPECT_FALSE(autoStart.IsOn());
    EXPECT_FALSE(FileExists(Folder + "\\Missing\\Blinkwood Divo.LNK"));
}

}  // namespace
