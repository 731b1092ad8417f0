#include "platform/win32/Win.h"

#include "platform/win32/Backend.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/ScopeGuard.h"

namespace {

constexpr char ApplicationClass[] = "BlinkwoodDivoApplication";

struct TApplicationWindow {
    TWindowHandle window;
    TIconHandle smallIcon;
};

TApplicationWindow& State() {
    static TApplicationWindow state;
    return state;
}

// The taskbar's close command arrives here; it closes the program as its main form would.
void ApplicationClose() {
    if (Application && Application->MainForm) Application->MainForm->Close();
}

LRESULT CALLBACK ApplicationProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        win32::Guarded(ApplicationClose);
        return 0;
    }
    // The mouse's moves come here while no main form has a window.
    if (msg == WM_INPUT && Mouse) win32::Guarded([] { Mouse->Moved(); });
    return ::DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

namespace win32 {

HICON LargeIcon() {
    static const HICON icon = [] {
        // Icons loaded this way are the system's to free.
        HICON i = ::LoadIconA(Instance(), "MAINICON");
        return i ? i : ::LoadIconA(nullptr, IDI_APPLICATION);
    }();
    return icon;
}

HWND ApplicationWindow() {
    TApplicationWindow& s = State();
    if (!s.window) {
        const HICON small = reinterpret_cast<HICON>(native::ApplicationIcon());
        RegisterWindowClass(ApplicationClass, ApplicationProc, 0, LargeIcon(), small);
        const std::string title = Application ? Application->Title : std::string();
        const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
        // A tool window that cannot be minimised: no taskbar button, and nothing can minimise it
        // and so hide every window it owns (openbox minimises a dialog's owner with the dialog).
        s.window.Reset(::CreateWindowExA(WS_EX_TOOLWINDOW, ApplicationClass, title.c_str(), WS_POPUP | WS_SYSMENU,
                                         screen.right / 2, screen.bottom / 2, 0, 0, nullptr, nullptr, Instance(),
                                         nullptr));
        if (!s.window) ThrowLastError("Can't create the application window");
    }
    return s.window.Get();
}

HWND OwnerWindow() {
    if (Application && Application->MainForm && Application->MainForm->HandleAllocated())
        return reinterpret_cast<HWND>(Application->MainForm->Handle());
    return ApplicationWindow();
}

bool UnderWine() {
    static const bool wine = ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

void RestoreForeground(HWND previous) {
    if (previous && ::IsWindow(previous) && ::IsWindowVisible(previous) && ::GetForegroundWindow() != previous)
        ::SetForegroundWindow(previous);
}

namespace {
// SetThreadDpiAwarenessContext came with Windows 10 1607; older systems (and maybe Wine) lack it.
using TSetContext = void*(WINAPI*)(void*);
TSetContext SetContext() {
    static const auto set = reinterpret_cast<TSetContext>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
    return set;
}
}  // namespace

TSystemAwareScope::TSystemAwareScope(bool wanted) {
    if (wanted && SetContext()) FPrevious = SetContext()(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
}

TSystemAwareScope::~TSystemAwareScope() {
    if (FPrevious) SetContext()(FPrevious);
}

}  // namespace win32

namespace native {

namespace {
// Efficiency mode (Windows 10 1709 and later): the system may run the process slowly and on
// its thriftiest cores, which a face that mostly sleeps never notices.
void AskForEfficiency() {
    using TSetProcessInformation = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
    const auto set = reinterpret_cast<TSetProcessInformation>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "SetProcessInformation")));
    PROCESS_POWER_THROTTLING_STATE throttling{PROCESS_POWER_THROTTLING_CURRENT_VERSION,
                                              PROCESS_POWER_THROTTLING_EXECUTION_SPEED,
                                              PROCESS_POWER_THROTTLING_EXECUTION_SPEED};
    if (set) set(::GetCurrentProcess(), ProcessPowerThrottling, &throttling, sizeof throttling);
}
}  // namespace

bool InitializeApplication() {
    AskForEfficiency();
    const bool com = SUCCEEDED(::CoInitialize(nullptr));
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    return com;
}

void FinalizeApplication(bool comInitialized) {
    if (comInitialized) ::CoUninitialize();
}

THandle ApplicationHandle() { return reinterpret_cast<THandle>(win32::ApplicationWindow()); }

void ShowApplicationWindow(const std::string& title) {
    const HWND wnd = win32::ApplicationWindow();
    ::SetWindowTextA(wnd, title.c_str());
    ::ShowWindow(wnd, SW_SHOWNOACTIVATE);
}

bool ApplicationWindowVisible() { return ::IsWindowVisible(win32::ApplicationWindow()) != 0; }

bool HideApplicationWindow() { return ::ShowWindow(win32::ApplicationWindow(), SW_HIDE) != 0; }

THandle ApplicationIcon() {
    TIconHandle& small = State().smallIcon;
    if (!small) {
        small.Reset(
            static_cast<HICON>(::LoadImageA(win32::Instance(), "MAINICON", IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                            ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
        if (!small) return reinterpret_cast<THandle>(::LoadIconA(nullptr, IDI_APPLICATION));
    }
    return reinterpret_cast<THandle>(small.Get());
}

std::string ExeName() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) win32::ThrowLastError("Can't read the program's file name");
        if (n < path.size()) return path.substr(0, n);
        path.resize(path.size() * 2);
    }
}

namespace {

// Messages that come many a second and never begin a loop of their own.
bool Frequent(UINT msg) {
    switch (msg) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_MOUSELEAVE:
        case WM_NCMOUSELEAVE:
        case WM_INPUT:
        case WM_PAINT:
        case WM_TIMER:
        case WM_NULL:
            return true;
        default:
            return false;
    }
}

void Dispatch(MSG& msg) {
    if (win32::DispatchTimer(msg)) return;
    // Only keys become characters: the many other messages are spared the call.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ::TranslateMessage(&msg);
    if (Frequent(msg.message) || !win32::LoopKeepsTimersTime()) {
        ::DispatchMessageA(&msg);
    } else {
        // A click or a key may open a menu or move a window, in a loop of the system's.
        const win32::TForeignLoop foreign;
        ::DispatchMessageA(&msg);
    }
}

}  // namespace

void RunMessageLoop(TApplication& app) {
    MSG msg;
    if (!win32::LoopKeepsTimersTime()) {
        while (!app.Terminated()) {
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) break;
            if (got == -1) win32::ThrowLastError("Can't read the message queue");
            Dispatch(msg);
        }
        return;
    }
    const TScopeGuard ended([] { win32::StopKeepingTimersTime(); });
    // As GetMessage does, the queue is looked at before each wait that follows messages: a wait
    // reads the window system's events first, ahead of messages already queued (after a message
    // box at start, Wine then kept the face's place at an old position, and clicks on it went
    // nowhere). With the cursor over a window of ours, where clicks and keys come, the loop
    // leaves the order to GetMessage and the timers to the system's.
    bool look = true, onlyNew = false;
    while (!app.Terminated()) {
        if (win32::CursorNearOwnWindow()) {
            win32::StopKeepingTimersTime();
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) break;
            if (got == -1) win32::ThrowLastError("Can't read the message queue");
            Dispatch(msg);
            look = true;
            continue;
        }
        if (look) {
            // A wake-up for what no look finds (a message for another window's filter) waits for the next.
            onlyNew = true;
            while (!app.Terminated() && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) return;
                onlyNew = false;
                Dispatch(msg);
                win32::FireDueTimers();  // a stream of messages holds no timer back
            }
            if (app.Terminated()) return;
        }
        look = win32::WaitForMessage(onlyNew);
    }
}

// A message of no meaning: a blocked GetMessage returns and the loop looks at the terminate flag.
void WakeMessageLoop() { ::PostMessageA(win32::ApplicationWindow(), WM_NULL, 0, 0); }

void ProcessMessages() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (Application) Application->Terminate();
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    win32::FireDueTimers();  // called from a handler, the message loop may be keeping their time
}

int MessageBox(const std::string& text, const std::string& caption, TMessageKind kind, TMessageButtons buttons) {
    UINT flags = buttons == TMessageButtons::YesNo ? MB_YESNO : MB_OK;
    switch (kind) {
        case TMessageKind::Plain:
            break;
        case TMessageKind::Error:
            flags |= MB_ICONERROR;
            break;
        case TMessageKind::Information:
            flags |= MB_ICONINFORMATION;
            break;
        case TMessageKind::Question:
            flags |= MB_ICONQUESTION;
            break;
    }
    const win32::TForeignLoop foreign;
    switch (::MessageBoxA(win32::OwnerWindow(), text.c_str(), caption.c_str(), flags | MB_SETFOREGROUND)) {
        case IDOK:
            return mrOk;
        case IDYES:
            return mrYes;
        case IDNO:
            return mrNo;
        case IDCANCEL:
            return mrCancel;
        default:
            return mrNone;  // the system could not show it
    }
}

TPoint ScreenSize() { return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)}; }

TRect DesktopRect() {
    const int x = ::GetSystemMetrics(SM_XVIRTUALSCREEN), y = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {x, y, x + ::GetSystemMetrics(SM_CXVIRTUALSCREEN), y + ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

TPoint CursorPos() {
    POINT p;
    if (!::GetCursorPos(&p)) win32::ThrowLastError("Can't read the cursor position");
    win32::CursorSeen(p);
    return {p.x, p.y};
}

// Raw input of the mouse (usage page 1, usage 2), to the main form's window even while another
// program has the keyboard; one registration per process and device kind.
void ReportMouseMoves(bool on) {
    RAWINPUTDEVICE device{1, 2, DWORD(on ? RIDEV_INPUTSINK : RIDEV_REMOVE), on ? win32::OwnerWindow() : nullptr};
    // Refused, the cursor is still read every 250 ms.
    ::RegisterRawInputDevices(&device, 1, sizeof device);
}

// The work runs without the message loop, so no WM_SETCURSOR puts the class's arrow back meanwhile.
void ShowBusyCursor(bool busy) {
    static HCURSOR before = nullptr;
    if (busy)
        before = ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    else
        ::SetCursor(before ? before : ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}

std::vector<std::uint8_t> LoadResourceBytes(const std::string& name) {
    const HRSRC info = ::FindResourceA(nullptr, name.c_str(), RT_RCDATA);
    const HGLOBAL data = info ? ::LoadResource(nullptr, info) : nullptr;
    const auto* bytes = data ? static_cast<const std::uint8_t*>(::LockResource(data)) : nullptr;
    if (!bytes) throw EFOpenError("Resource " + name + " not found");
    return std::vector<std::uint8_t>(bytes, bytes + ::SizeofResource(nullptr, info));
}

}  // namespace native
