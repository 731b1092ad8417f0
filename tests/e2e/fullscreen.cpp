// A helper for the e2e runs: another program's borderless window covering the primary monitor,
// in front, as a film or a game would be. Wine raises no foreground event by itself: the window
// announces itself as the system would. It ends without a word, as a killed program does.
//   fullscreen SECONDS    shows the window, prints "front", keeps it that long
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) {
        RECT r;
        ::GetClientRect(wnd, &r);
        HBRUSH brush = ::CreateSolidBrush(RGB(0x80, 0x20, 0x20));
        ::FillRect(reinterpret_cast<HDC>(wp), &r, brush);
        ::DeleteObject(brush);
        return 1;
    }
    return ::DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fullscreen SECONDS\n");
        return 2;
    }
    WNDCLASSA c{};
    c.lpfnWndProc = Proc;
    c.hInstance = ::GetModuleHandleA(nullptr);
    c.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    c.lpszClassName = "FullScreenTestWindow";
    if (!::RegisterClassA(&c)) return 1;
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    HWND wnd = ::CreateWindowExA(0, c.lpszClassName, "Full screen", WS_POPUP, 0, 0, w, h, nullptr, nullptr, c.hInstance,
                                 nullptr);
    if (!wnd) {
        std::fprintf(stderr, "can't create the window: error %lu\n", ::GetLastError());
        return 1;
    }
    ::ShowWindow(wnd, SW_SHOW);
    ::SetForegroundWindow(wnd);
    ::NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, wnd, OBJID_WINDOW, CHILDID_SELF);
    std::printf("front %s\n", ::GetForegroundWindow() == wnd ? "yes" : "no");
    std::fflush(stdout);
    ::SetTimer(wnd, 1, static_cast<UINT>(std::atoi(argv[1])) * 1000u, nullptr);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        ::DispatchMessageA(&msg);
    }
    return 0;
}
