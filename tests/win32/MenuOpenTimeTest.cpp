// How long the face's menu takes to open, up to the moment its loop first waits for the user
// (WM_ENTERIDLE), against the least program: a plain TrackPopupMenu of the same items with
// the same nine owner-drawn pictures. It prints the figures; how fast is the machine's to say,
// so nothing here is timed against a limit.
#include "platform/win32/Win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Menus.h"
#include "window/Divo.h"

namespace {

constexpr int Faces = 9, Side = 32, Opens = 31;

LARGE_INTEGER idleAt{};
int idles = 0;

// The menu's first idle message, wherever it goes: the time is taken and the menu closed.
LRESULT CALLBACK SeeIdle(int code, WPARAM wp, LPARAM lp) {
    const auto& m = *reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m.message == WM_ENTERIDLE && m.wParam == MSGF_MENU) {
        ::QueryPerformanceCounter(&idleAt);
        ++idles;
        ::EndMenu();
    }
    return ::CallNextHookEx(nullptr, code, wp, lp);
}

// A menu that never gets idle must not hold the test.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); }

TBitmap Picture(int i) {
    TBitmap b;
    b.Width = b.Height = Side;
    b.Pixels.assign(Side * Side, 0x102030u * std::uint32_t(i + 1));
    b.Alpha.assign(Side * Side, 255);
    for (int k = 0; k < Side * Side; k += 3) b.Alpha[size_t(k)] = 0;
    return b;
}

// The least program's part: its items, its pictures, its owner window that draws them.
struct TPlainMenu {
    std::vector<HBITMAP> pictures;
    std::vector<std::string> captions;
    HMENU menu = nullptr;
    HWND owner = nullptr;

    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
        auto* self = reinterpret_cast<TPlainMenu*>(::GetWindowLongPtrA(w, GWLP_USERDATA));
        if (msg == WM_MEASUREITEM) {
            auto& m = *reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            m.itemWidth = 160;
            m.itemHeight = Side + 4;
            return TRUE;
        }
        if (msg == WM_DRAWITEM && self) {
            const auto& d = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            ::FillRect(d.hDC, &d.rcItem, ::GetSysColorBrush(d.itemState & ODS_SELECTED ? COLOR_HIGHLIGHT : COLOR_MENU));
            const HDC source = ::CreateCompatibleDC(d.hDC);
            const HGDIOBJ old = ::SelectObject(source, self->pictures[d.itemData]);
            const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            ::GdiAlphaBlend(d.hDC, d.rcItem.left + 20, d.rcItem.top + 2, Side, Side, source, 0, 0, Side, Side, blend);
            ::SelectObject(source, old);
            ::DeleteDC(source);
            RECT r = d.rcItem;
            r.left += 20 + Side + 8;
            ::SetBkMode(d.hDC, TRANSPARENT);
            ::DrawTextA(d.hDC, self->captions[d.itemData].c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
            return TRUE;
        }
        return ::DefWindowProcA(w, msg, wp, lp);
    }

    // The same items as Items shows, each picture made once.
    explicit TPlainMenu(TMenuItem& items) {
        WNDCLASSA c{};
        c.lpfnWndProc = Proc;
        c.hInstance = ::GetModuleHandleA(nullptr);
        c.lpszClassName = "PlainMenuOwner";
        ::RegisterClassA(&c);
        owner = ::CreateWindowExA(WS_EX_TOOLWINDOW, c.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  c.hInstance, nullptr);
        ::SetWindowLongPtrA(owner, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        menu = Build(items);
    }
    ~TPlainMenu() {
        ::DestroyMenu(menu);
        ::DestroyWindow(owner);
        for (HBITMAP b : pictures) ::DeleteObject(b);
    }

    HMENU Build(TMenuItem& parent) {
        const HMENU m = ::CreatePopupMenu();
        for (int i = 0; i < parent.Count(); ++i) {
            TMenuItem& item = *parent.Items(i);
            if (!item.Visible) continue;
            if (item.IsSeparator()) {
                ::AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
            } else if (item.Count() > 0) {
                ::AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(Build(item)), item.Caption.c_str());
            } else if (!item.Bitmap.Empty()) {
                BITMAPINFO info{};
                info.bmiHeader = {sizeof info.bmiHeader, Side, -Side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
                void* bits = nullptr;
                pictures.push_back(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
                std::copy(item.Bitmap.Pixels.begin(), item.Bitmap.Pixels.end(), static_cast<std::uint32_t*>(bits));
                captions.push_back(item.Caption);
                ::AppendMenuA(m, MF_OWNERDRAW | (item.Checked() ? MF_CHECKED : 0u), 100 + pictures.size(),
                              reinterpret_cast<const char*>(pictures.size() - 1));
            } else {
                ::AppendMenuA(m, MF_STRING, 1, item.Caption.c_str());
            }
        }
        return m;
    }
};

// Milliseconds from Open's start to the menu's first idle message, opened as the user's
// window has the foreground: both programs must take it for the menu to close on a click elsewhere.
template <class F>
double OpeningTime(HWND user, F open) {
    ::SetForegroundWindow(user);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::Sleep(20);
    LARGE_INTEGER frequency, start;
    ::QueryPerformanceFrequency(&frequency);
    const int seen = idles;
    const UINT_PTR guard = ::SetTimer(nullptr, 0, 3000, GiveUp);
    ::QueryPerformanceCounter(&start);
    open();
    ::KillTimer(nullptr, guard);
    EXPECT_EQ(idles, seen + 1) << "the menu got idle once";
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    return double(idleAt.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

TEST(MenuOpenTime, TheFacesMenuAgainstAPlainOneWithTheSameItems) {
    TApplication app;
    TForm1* form = TComponent::Create<TForm1>(&app);
    // The faces as the Select menu shows them once their pictures are there.
    for (int i = 0; i < Faces; ++i) {
        TMenuItem* item = TComponent::Create<TMenuItem>(form->Select1);
        item->Caption = "Face " + std::to_string(i);
        item->RadioItem = true;
        item->Bitmap = Picture(i);
        form->Select1->Insert(i, item);
    }
    form->Select1->Items(0)->SetChecked(true);
    TPlainMenu plain(*form->PopupMenu1->Items());
    const HWND user = ::CreateWindowExA(0, "STATIC", "The user's window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 500, 300,
                                        300, 200, nullptr, nullptr, nullptr, nullptr);
    const HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, SeeIdle, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);

    // Taken in turns, so that whatever else the machine does weighs on both alike.
    std::vector<double> divoTimes, plainTimes;
    for (int i = 0; i < Opens; ++i) {
        const int x = 200 + i % 3 * 40, y = 200 + i % 2 * 30;
        divoTimes.push_back(OpeningTime(user, [&] { form->PopupMenu1->Popup(x, y); }));
        plainTimes.push_back(OpeningTime(user, [&] {
            ::SetForegroundWindow(plain.owner);
            ::TrackPopupMenu(plain.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, plain.owner, nullptr);
        }));
    }
    ::DestroyWindow(user);
    const double divo = Median(divoTimes), least = Median(plainTimes);
    ::UnhookWindowsHookEx(hook);
    std::printf("menu opening, median of %d: divo %.2f ms, plain TrackPopupMenu %.2f ms, ratio %.2f\n", Opens, divo,
                least, divo / least);
    RecordProperty("divo_ms", std::to_string(divo));
    RecordProperty("plain_ms", std::to_string(least));
}
