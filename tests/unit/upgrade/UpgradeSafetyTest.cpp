// The upgrade applied to a folder when it fails or is killed half way, and how much of the
// pictures it holds at once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <new>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IniFiles.h"
#include "platform/headless/Headless.h"
#include "upgrade/Upgrade.h"

namespace {

// Every allocation of the test program is counted, so that a test can see the most the upgrade
// held at once.
std::size_t live = 0, peak = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t n) {
    void* block = std::malloc(n + kHeader);
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = n;
    live += n;
    peak = std::max(peak, live);
    return static_cast<char*>(block) + kHeader;
}

void Release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    live -= *static_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

namespace fs = std::filesystem;

const std::string Shipped =
    "[Settings]\r\nGuy=0\r\nNames=Wide,Oval,Tall\r\n\r\n[Wide]\r\nSep=9\r\n\r\n[Oval]\r\nSep=6\r\n\r\n[Tall]\r\nSep="
    "5\r\n";
// Every kind of change at once: shipped faces replaced, the user's renumbered up and down, a
// face without a picture over another's old one, old pictures beyond the new catalogue, and a
// left-over where a picture lands.
const std::string Installed = "[Settings]\nGuy=3\nNames=Cat,Oval,Dog,Bird,Tall,Fox\n[Cat]\n[Dog]\n[Bird]\n[Fox]\n";
const std::map<std::string, std::string> InstalledPictures = {
    {"0.bmp", "cat"},
    {"1.bmp", "old oval"},
    {"2.bmp", "dog"},
    {"4.bmp", "old tall"},
    {"5.bmp", "fox"},
    {"6.bmp", "left over"},
    {"unused face 6.bmp", "earlier"},
};
// Wide, Oval, Tall, Cat, Dog, Bird, Fox.
const std::map<std::string, std::string> Upgraded = {
    {"faces/0.bmp", "wide"},          {"faces/1.bmp", "oval"},
    {"faces/2.bmp", "tall"},          {"faces/3.bmp", "cat"},
    {"faces/4.bmp", "dog"},           {"faces/6.bmp", "fox"},
    {"unused face 6.bmp", "earlier"}, {"unused face 6 (2).bmp", "left over"},
};

void Install(const Headless::TTempFolder& f) {
    f.Write("new/glimsy.ini", Shipped);
    const char* shipped[] = {"wide", "oval", "tall"};
    for (int n = 0; n < 3; ++n) f.Write("new/faces/" + std::to_string(n) + ".bmp", shipped[n]);
    f.Write("old/glimsy.ini", Installed);
    for (const auto& [name, bytes] : InstalledPictures)
        f.Write(name.starts_with("unused") ? "old/" + name : "old/faces/" + name, bytes);
}

// Every file of the installed folder but the settings file, with its bytes.
std::map<std::string, std::string> Files(const Headless::TTempFolder& f) {
    std::map<std::string, std::string> files;
    const fs::path root = fs::path(f.Path()) / "old";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().filename() == "glimsy.ini") continue;
        const std::string name = fs::relative(e.path(), root).generic_string();
        files[name] = f.Read("old/" + name);
    }
    return files;
}

std::string Names(const Headless::TTempFolder& f) {
    return IniText::Find(f.Read("old/glimsy.ini"), "Settings", "Names").value_or("");
}

class UpgradeSafetyTest : public ::testing::Test {
public:
    UpgradeSafetyTest() {
        Headless::Reset();
        Install(folder);
    }
    std::string Old() const { return folder.Path() + "/old"; }
    std::string New() const { return folder.Path() + "/new"; }
    Headless::TTempFolder folder;
};

TEST_F(UpgradeSafetyTest, EachPictureEndsUnderItsFacesNumber) {
    UpgradeFolder(Old(), New());
    EXPECT_EQ(Names(folder), "Wide,Oval,Tall,Cat,Dog,Bird,Fox");
    EXPECT_EQ(Files(folder), Upgraded);
}

// Whatever step fails, the installed folder is as it was, byte for byte.
TEST_F(UpgradeSafetyTest, AFailureAtAnyStepLeavesTheOldFolderAsItWas) {
    const std::map<std::string, std::string> before = Files(folder);
    const struct {
        std::string what;
        std::function<void(const UpgradeSafetyTest&)> fail;
    } cases[] = {
        {"a picture of the user's can't be read",
         [](const UpgradeSafetyTest& t) { Headless::FailReads(t.Old() + "/faces/5.bmp", "Access is denied."); }},
        {"a shipped picture can't be read",
         [](const UpgradeSafetyTest& t) { Headless::FailReads(t.New() + "/faces/2.bmp", "Access is denied."); }},
        {"the disk is full while copying",
         [](const UpgradeSafetyTest& t) {
             Headless::FailNextReplace("No space left on device", t.Old() + "/faces/4.bmp.upgrade");
         }},
        {"the settings file can't be replaced, after every picture was renamed",
         [](const UpgradeSafetyTest& t) {
             Headless::FailNextReplace("No space left on device", t.Old() + "/glimsy.ini");
         }},
    };
    for (const auto& c : cases) {
        Headless::Reset();
        c.fail(*this);
        EXPECT_THROW(UpgradeFolder(Old(), New()), Exception) << c.what;
        Headless::Reset();
        EXPECT_EQ(folder.Read("old/glimsy.ini"), Installed) << c.what;
        EXPECT_EQ(Files(folder), before) << c.what;
    }
}

// Killed at any step, the next upgrade completes or undoes what was begun before its own merge;
// the end is that of an upgrade never killed, and nothing of the user's is lost, whether the
// catalogue changes or stays the same.
TEST(UpgradeKilled, AKillAtAnyStepIsSettledByTheNextUpgrade) {
    const struct {
        std::string what, installed;
        std::map<std::string, std::string> pictures, upgraded;
        std::string names;
    } cases[] = {
        {"the user's faces renumbered", Installed, InstalledPictures, Upgraded, "Wide,Oval,Tall,Cat,Dog,Bird,Fox"},
        {"the shipped set again, new pictures",
         Shipped,
         {{"0.bmp", "old wide"}, {"1.bmp", "old oval"}, {"2.bmp", "old tall"}},
         {{"faces/0.bmp", "wide"}, {"faces/1.bmp", "oval"}, {"faces/2.bmp", "tall"}},
         "Wide,Oval,Tall"},
    };
    for (const auto& c : cases) {
        for (int step = 1;; ++step) {
            Headless::Reset();
            Headless::TTempFolder f;
            Install(f);
            f.Write("old/glimsy.ini", c.installed);
            for (const auto& [name, bytes] : InstalledPictures) {
                const std::string path = f.Path() + (name.starts_with("unused") ? "/old/" : "/old/faces/") + name;
                if (!c.pictures.contains(name)) fs::remove(path);
            }
            for (const auto& [name, bytes] : c.pictures)
                f.Write(name.starts_with("unused") ? "old/" + name : "old/faces/" + name, bytes);
            Headless::KillAtFileStep(step);
            bool killed = false;
            try {
                UpgradeFolder(f.Path() + "/old", f.Path() + "/new");
            } catch (const Headless::TKilled&) {
                killed = true;
            }
            Headless::KillAtFileStep(0);
            if (!killed) break;
            UpgradeFolder(f.Path() + "/old", f.Path() + "/new");
            EXPECT_EQ(Files(f), c.upgraded) << c.what << ": killed at step " << step;
            EXPECT_EQ(Names(f), c.names) << c.what << ": killed at step " << step;
        }
    }
}

// Hundreds of faces, one picture held at a time: the peak stays near that of a few pictures
// however many there are (an upgrade that read them all first held them all).
TEST(UpgradeMemory, PicturesAreCopiedOneAtATime) {
    Headless::Reset();
    Headless::TTempFolder f;
    constexpr int faces = 100;
    constexpr std::size_t size = 256 << 10;
    f.Write("new/glimsy.ini", Shipped);
    for (int n = 0; n < 3; ++n) f.Write("new/faces/" + std::to_string(n) + ".bmp", std::string(size, char('a' + n)));
    std::string names = "Oval";
    for (int k = 1; k < faces; ++k) {
        names += ",Face " + std::to_string(k);
        f.Write("old/faces/" + std::to_string(k) + ".bmp", std::string(size, char(k)));
    }
    f.Write("old/faces/0.bmp", std::string(size, 'o'));
    f.Write("old/glimsy.ini", "[Settings]\nNames=" + names + "\n");
    const std::size_t base = live;
    peak = live;
    const TUpgradePlan p = UpgradeFolder(f.Path() + "/old", f.Path() + "/new");
    const std::size_t held = peak - base;
    ASSERT_EQ(p.Names.size(), std::size_t(faces + 2));
    EXPECT_EQ(f.Read("old/faces/101.bmp"), std::string(size, char(99)));
    EXPECT_LT(held, 4 * size) << "held " << held << " bytes for " << faces << " pictures of " << size;
}

}  // namespace
