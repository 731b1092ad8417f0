/*
 * Opens real popup menus through native::TrackPopupMenu and compares what the system holds and
 * draws with the toolkit's items. The call blocks in the menu's own loop, so a test acts from a
 * timer that fires inside it: it finds the menu's window, reads the items, then posts keys or ends
 * the menu, and the call returns the chosen item or null. The last test also counts pixels on the
 * screen, to see that a changed picture replaces the one kept.
 */
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/Timers.h"

namespace {

struct TItemSeen {
    std::string caption;
    UINT type = 0, state = 0;
    bool submenu = false;
};

// Reads by position, so separators get entries too. The menu must still be open: its handles are
// dead once it has closed.
std::vector<TItemSeen> Describe(HMENU menu) {
    std::vector<TItemSeen> items;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        // The size of the buffer going in, the length of the text coming out; the record is
        // therefore made afresh for each item.
        info.cch = sizeof text;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({text, info.fType, info.fState, info.hSubMenu != nullptr});
    }
    return items;
}

// A menu like the face window's: a submenu of radio items, a separator, a greyed item.
class MenuTest : public ::testing::Test {
protected:
    // The tests rely on this order: Select is at 0, Move at 1, the separator at 2, Help at 3 and
    // Exit at 4.
    MenuTest() {
        menu = TComponent::Create<TPopupMenu>(&app);
        select = Add(menu->Items(), "&Select");
        alpha = Add(select, "&Alpha");
        beta = Add(select, "&Beta");
        for (TMenuItem* i : {alpha, beta}) i->RadioItem = true;
        alpha->SetChecked(true);
        move = Add(menu->Items(), "&Move");
        Add(menu->Items(), "-");
        help = Add(menu->Items(), "&Help");
        help->Enabled = false;
        quit = Add(menu->Items(), "&Exit");
    }
    TMenuItem* Add(TMenuItem* parent, std::string caption) {
        TMenuItem* i = TComponent::Create<TMenuItem>(menu);
        i->Caption = std::move(caption);
        parent->Add(i);
        return i;
    }
    // Opens the menu; once it shows, runs the user's part from a timer inside the menu's loop.
    TMenuItem* Track(std::function<void(HWND menuWindow)> user) {
        TTimer* t = TComponent::Create<TTimer>(&app);
        t->SetInterval(20);
        t->SetOnTimer([this, t, user](TObject*) {
            // The system's own window class for menus. Until such a window is visible the handler
            // just returns, and the next tick looks again.
            const HWND open = ::FindWindowA("#32768", nullptr);
            if (!open || !::IsWindowVisible(open)) return;
            // Stopped before the user's part runs, as the menu may stay open for further ticks and
            // the part must run once.
            t->SetEnabled(false);
            shown = Describe(reinterpret_cast<HMENU>(::SendMessageA(open, MN_GETHMENU, 0, 0)));
            user(open);
        });
        return native::TrackPopupMenu(*menu, 100, 100);
    }

    TApplication app;
    TPopupMenu* menu;
    TMenuItem *select, *alpha, *beta, *move, *help, *quit;
    std::vector<TItemSeen> shown;
};

// Posted, so the menu's loop handles the keys after the timer's handler has returned. "sb" opens
// Select with its s, then chooses Beta with its b.
void Type(HWND menuWindow, const std::string& keys) {
    for (char c : keys) ::PostMessageA(menuWindow, WM_CHAR, static_cast<WPARAM>(c), 0);
}

}  // namespace

TEST_F(MenuTest, ShowsTheItemsAsTheToolkitDescribesThem) {
    EXPECT_EQ(Track([](HWND) { ::EndMenu(); }), nullptr) << "dismissed";
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].caption, "&Select");
    EXPECT_TRUE(shown[0].submenu);
    EXPECT_EQ(shown[1].caption, "&Move");
    EXPECT_FALSE(shown[1].submenu);
    EXPECT_TRUE(shown[2].type & MFT_SEPARATOR);
    EXPECT_EQ(shown[3].caption, "&Help");
    EXPECT_TRUE(shown[3].state & MFS_GRAYED);
    EXPECT_FALSE(shown[4].state & (MFS_GRAYED | MFS_CHECKED));
}

TEST_F(MenuTest, ReturnsTheItemChosenInTheMenuOrASubmenu) {
    EXPECT_EQ(Track([](HWND w) { Type(w, "m"); }), move);
    EXPECT_EQ(Track([&](HWND w) { Type(w, "sb"); }), beta);
}

TEST_F(MenuTest, MarksRadioItemsAndTheirTick) {
    HMENU seenSub = nullptr;
    std::vector<TItemSeen> sub;
    Track([&](HWND w) {
        seenSub = ::GetSubMenu(reinterpret_cast<HMENU>(::SendMessageA(w, MN_GETHMENU, 0, 0)), 0);
        sub = Describe(seenSub);
        ::EndMenu();
    });
    ASSERT_EQ(sub.size(), 2u);
    EXPECT_EQ(sub[0].caption, "&Alpha");
    EXPECT_TRUE(sub[0].type & MFT_RADIOCHECK);
    EXPECT_TRUE(sub[0].state & MFS_CHECKED);
    EXPECT_TRUE(sub[1].type & MFT_RADIOCHECK);
    EXPECT_FALSE(sub[1].state & MFS_CHECKED);
    EXPECT_FALSE(::IsMenu(seenSub)) << "the menu is gone once it has closed";
}

// The item with a picture is ours to draw, and still the system's to choose by its key.
TEST_F(MenuTest, AnItemWithAPictureKeepsItsCaptionAndKey) {
    beta->Bitmap.Width = 40;
    beta->Bitmap.Height = 32;
    beta->Bitmap.Pixels.assign(40 * 32, 0xE03020);
    beta->Bitmap.Alpha.assign(40 * 32, 255);
    std::vector<TItemSeen> sub;
    EXPECT_EQ(Track([&](HWND w) {
                  sub = Describe(::GetSubMenu(reinterpret_cast<HMENU>(::SendMessageA(w, MN_GETHMENU, 0, 0)), 0));
                  Type(w, "sb");
              }),
              beta);
    ASSERT_EQ(sub.size(), 2u);
    EXPECT_FALSE(sub[0].type & MFT_OWNERDRAW);
    EXPECT_TRUE(sub[1].type & MFT_OWNERDRAW);
    EXPECT_TRUE(sub[1].type & MFT_RADIOCHECK);
    EXPECT_EQ(sub[1].caption, "&Beta");
}

namespace {

TBitmap Solid(std::uint32_t colour) {
    TBitmap b;
    b.Width = b.Height = 32;
    b.Pixels.assign(32 * 32, colour);
    b.Alpha.assign(32 * 32, 255);
    return b;
}

// How many pixels of the item's box in the open submenu's window have the colour.
int PixelsOf(HWND window, HMENU sub, UINT item, COLORREF colour) {
    // The system gives the box in screen coordinates, while GetPixel needs the window's own. The
    // -1 for a box that can't be had fails a check for many pixels and a check for none alike.
    RECT r{};
    if (!::GetMenuItemRect(nullptr, sub, item, &r)) return -1;
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    const HDC dc = ::GetDC(window);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += ::GetPixel(dc, x, y) == colour;
    ::ReleaseDC(window, dc);
    return n;
}

}  // namespace

// The pictures are kept from one opening to the next: a picture changed meanwhile shows anew.
TEST_F(MenuTest, AnItemsNewPictureShowsAtTheNextOpening) {
    // A COLORREF has red in its lowest byte, the bitmap's pixels have blue there: 0xE03020 in the
    // bitmap is RGB(0xE0, 0x30, 0x20) here.
    constexpr COLORREF red = RGB(0xE0, 0x30, 0x20), blue = RGB(0x20, 0x30, 0xE0);
    auto seen = [&](COLORREF colour) {
        int n = -1;
        Track([&](HWND w) {
            Type(w, "s");
            // The posted key is handled only after this handler returns, so the submenu can't be
            // looked for here; a second timer waits for it.
            TTimer* poll = TComponent::Create<TTimer>(&app);
            poll->SetInterval(20);
            int ticks = 0;  // once the submenu shows, one more for it to be drawn
            // w, poll and ticks are copied, as the handler that holds them has returned by the
            // time this one runs; n may be a reference, since seen is still waiting in Track.
            poll->SetOnTimer([&, w, poll, ticks](TObject*) mutable {
                const HMENU sub = ::GetSubMenu(reinterpret_cast<HMENU>(::SendMessageA(w, MN_GETHMENU, 0, 0)), 0);
                HWND open = nullptr;
                // The menu and its submenu have windows of the same class, so the search goes on
                // until one shows the submenu's handle; it ends with null if none does.
                while ((open = ::FindWindowExA(nullptr, open, "#32768", nullptr)))
                    if (::IsWindowVisible(open) &&
                        reinterpret_cast<HMENU>(::SendMessageA(open, MN_GETHMENU, 0, 0)) == sub)
                        break;
                // The first tick that finds the submenu has ticks at 0 and returns; the next has 1
                // and counts the pixels.
                if (!open || ticks++ < 1) return;
                poll->SetEnabled(false);
                n = PixelsOf(open, sub, 1, colour);
                ::EndMenu();
            });
        });
        return n;
    };
    beta->Bitmap = Solid(0xE03020);
    // The picture has 32 x 32 = 1024 pixels, so this asks for about half of them.
    EXPECT_GT(seen(red), 500);
    EXPECT_GT(seen(red), 500) << "the kept picture";
    beta->Bitmap = Solid(0x2030E0);
    EXPECT_GT(seen(blue), 500);
    EXPECT_EQ(seen(red), 0);
}
