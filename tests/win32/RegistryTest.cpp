/*
 * Checks how text values are read and how the program's own key is created, against the real
 * HKEY_CURRENT_USER hive. The fixture deletes one subtree before and after each test, so a test
 * starts without the key. Values are planted with raw registry calls, which lets a test choose the
 * type and the exact byte count, and are then read back through TRegistry. A test that opens the
 * key without asking for its creation must therefore store something first.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/win32/Registry.h"

namespace {

// The vendor key test passes the last two parts of this path to EnsureVendorKey as separate
// strings, so they must be changed together. The whole subtree gets deleted, so the path must not
// name a key that holds anything worth keeping.
const std::string Base = "Software\\Tarnwell\\Blinkwood Divo tests";

class RegistryTest : public ::testing::Test {
protected:
    // The result is ignored: the key is normally absent here, and is present only if an
    // interrupted run left it behind.
    RegistryTest() { ::RegDeleteTreeA(HKEY_CURRENT_USER, Base.c_str()); }
    ~RegistryTest() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, Base.c_str()); }

    // Opens without creating, so asking doesn't bring the key into being. A failure to open for
    // some other reason also counts as absent.
    static bool KeyExists(const std::string& path) {
        HKEY key;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        ::RegCloseKey(key);
        return true;
    }
    // Creates the key if it is missing and opens it otherwise. The size is written as given, so it
    // has to count the terminating NUL if the value is to have one. A failed ASSERT_EQ leaves this
    // function but not the test that called it.
    static void Store(const char* name, DWORD type, const void* data, DWORD size) {
        HKEY key;
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, Base.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
};

}  // namespace

TEST_F(RegistryTest, CreatesTheKeyAndReadsAMissingValueAsEmpty) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base, true));
    EXPECT_TRUE(KeyExists(Base));
    EXPECT_EQ(reg.ReadString("Nothing here"), "");
}

TEST_F(RegistryTest, WithoutCreateAMissingKeyStaysMissingAndReadsEmpty) {
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(Base + "\\Missing", false));
    EXPECT_FALSE(KeyExists(Base + "\\Missing"));
    EXPECT_EQ(reg.ReadString("Startup"), "");
}

TEST_F(RegistryTest, ReadsTextAsStoredWithoutExpandingIt) {
    // The explicit lengths count the NUL: C:\Startup is 10 characters, so 11 bytes are stored. The
    // third case stores 3 bytes with no NUL, and the last stores none at all.
    const struct {
        const char* name;
        DWORD type;
        std::string stored, read;
    } cases[] = {
        {"Plain", REG_SZ, std::string("C:\\Startup\0", 11), "C:\\Startup"},
        {"Expandable", REG_EXPAND_SZ, std::string("%APPDATA%\\Startup\0", 18), "%APPDATA%\\Startup"},
        {"Without its end mark", REG_SZ, "abc", "abc"},
        {"Empty", REG_SZ, std::string(), ""},
    };
    for (const auto& c : cases) Store(c.name, c.type, c.stored.data(), DWORD(c.stored.size()));
    TRegistry reg;
    // Separators around the path are tolerated.
    ASSERT_TRUE(reg.OpenKey("\\" + Base + "\\", false));
    for (const auto& c : cases) EXPECT_EQ(reg.ReadString(c.name), c.read) << c.name;
}

TEST_F(RegistryTest, AValueThatIsNotTextIsAnErrorNamingIt) {
    const DWORD number = 7;
    Store("Count", REG_DWORD, &number, sizeof number);
    Store("Blob", REG_BINARY, "\x01\x02", 2);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base, false));
    for (const char* name : {"Count", "Blob"}) {
        try {
            reg.ReadString(name);
            ADD_FAILURE() << name << " read as text";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid data type for '" + std::string(name) + "'");
        }
    }
}

TEST_F(RegistryTest, TheVendorKeyIsCreatedEmptyAndAnExistingOneKeepsItsValues) {
    TApplication app;
    app.EnsureVendorKey("Tarnwell", "Blinkwood Divo tests");
    ASSERT_TRUE(KeyExists(Base));
    HKEY key;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, Base.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    // Starts at a number that can't pass for the expected 0, so a query that left it unwritten
    // would show.
    DWORD values = 99;
    EXPECT_EQ(::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                                 nullptr, nullptr),
              ERROR_SUCCESS);
    ::RegCloseKey(key);
    EXPECT_EQ(values, 0u);

    // The 2 bytes are the letter and its NUL. Had the second EnsureVendorKey emptied the key, this
    // value would read back as an empty string.
    Store("Kept", REG_SZ, "x", 2);
    app.EnsureVendorKey("Tarnwell", "Blinkwood Divo tests");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Base, false));
    EXPECT_EQ(reg.ReadString("Kept"), "x");
}
