/*
 * Gathers the small system services that the rest of the platform layer leans on: error texts and
 * their reporting, window classes, mouse capture, and monitor geometry and DPI. Failures take two
 * ways. Registering a class throws with the system's own text, whereas the monitor queries fall
 * back step by step to a coarser answer. Error reporting is the last stop and lets no exception
 * out.
 */
#include "platform/win32/Win.h"

#include <vector>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace win32 {

HINSTANCE Instance() { return ::GetModuleHandleA(nullptr); }

std::string SystemErrorText(DWORD code) {
    char* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and writes its address into buffer, which
    // is why a pointer to the pointer is passed and LocalFree follows. Inserts are ignored because
    // there are no arguments to fill them.
    const DWORD n =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    // A code without a system text still yields something readable, such as "System error 12345".
    // On failure buffer stays null, which LocalFree accepts.
    std::string text = n ? std::string(buffer, n) : "System error " + std::to_string(code);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Reads the calling thread's last error, so no other system call should come between the failure
// and this one.
void ThrowLastError(const std::string& what) { throw EOSError(what + ": " + SystemErrorText(::GetLastError())); }

void RegisterWindowClass(const char* name, WNDPROC proc, UINT style, HICON icon, HICON smallIcon) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // Makes repeated calls harmless, but the first registration wins: a later call with another
    // procedure, style or icon under the same name changes nothing.
    if (::GetClassInfoExA(Instance(), name, &existing)) return;
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.style = style;
    c.lpfnWndProc = proc;
    c.hInstance = Instance();
    c.hIcon = icon;
    c.hIconSm = smallIcon;
    c.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    c.lpszClassName = name;
    if (!::RegisterClassExA(&c)) ThrowLastError(std::string("Can't register the window class ") + name);
}

void ReportException(const std::exception& e) noexcept {
    try {
        // The message box runs its own message loop, so timers kept by the program's loop must
        // move to the system timer until it closes. This stands inside the try because starting
        // that timer can throw.
        const TForeignLoop foreign;
        if (Application) {
            Application->ShowException(e);
        } else {
            ::MessageBoxA(nullptr, e.what(), "Error", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        }
    } catch (...) {
        // The report itself failed (no memory for its text, say): there is nobody left to tell.
    }
}

}  // namespace win32

namespace native {

void SetMouseCapture(TNativeWindow* w, bool capture) {
    if (capture)
        ::SetCapture(w->window.Get());
    else if (::GetCapture() == w->window.Get())
        ::ReleaseCapture();
}

TPoint DragDistance() { return {::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG)}; }

namespace {
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM areas) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // TRUE continues the enumeration, so a monitor that cannot be queried is left out without
    // losing the ones after it.
    if (!::GetMonitorInfoA(monitor, &info)) return TRUE;
    auto& list = *reinterpret_cast<std::vector<TRect>*>(areas);
    const TRect r{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
    // The primary monitor goes to the front whatever the order of enumeration: second, primary,
    // third ends as primary, second, third.
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        list.insert(list.begin(), r);
    else
        list.push_back(r);
    return TRUE;
}
}  // namespace

std::vector<TRect> MonitorWorkAreas() {
    std::vector<TRect> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    // With no monitor listed, the primary work area stands in; if that fails too, the result is
    // empty.
    if (areas.empty()) {
        RECT work;
        if (::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
            areas.push_back({work.left, work.top, work.right, work.bottom});
    }
    return areas;
}

TRect MonitorRect(const TRect& r) {
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // Nearest means that a rectangle outside all screens still gets a monitor. The result is the
    // full monitor area, taskbar included, unlike the work areas above.
    if (!::GetMonitorInfoA(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &info)) return DesktopRect();
    return {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
}

// GetDpiForMonitor came with Windows 8.1; before it, and where it fails, the system's one DPI.
std::int32_t MonitorDpi(const TRect& r) {
    using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // Looked up once, at the first call. The library is never freed, since the kept function
    // pointer is valid only while it stays loaded.
    static const auto getDpi = [] {
        HMODULE shcore = ::LoadLibraryA("shcore.dll");
        return shcore ? reinterpret_cast<TGetDpiForMonitor>(
                            reinterpret_cast<void*>(::GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    UINT x = 0, y = 0;
    if (getDpi &&
        SUCCEEDED(getDpi(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), 0 /* MDT_EFFECTIVE_DPI */, &x, &y)) && x > 0)
        return static_cast<std::int32_t>(x);
    HDC dc = ::GetDC(nullptr);
    const int dpi = dc ? ::GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ::ReleaseDC(nullptr, dc);
    // 96 is the DPI of 100% scaling, so a caller dividing by it gets 1 when nothing better is
    // known, and 1.5 for 144.
    return dpi > 0 ? dpi : 96;
}

// The Windows build polls the cursor, as it always has.
bool WatchCursor(std::function<void()>) { return false; }
void UnwatchCursor() {}

}  // namespace native
