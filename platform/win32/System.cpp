#include "platform/win32/Win.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/win32/Backend.h"

namespace win32 {

HINSTANCE Instance() { return ::GetModuleHandleA(nullptr); }

std::string SystemErrorText(DWORD code) {
    char* buffer = nullptr;
    const DWORD n =
        ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = n ? std::string(buffer, n) : "System error " + std::to_string(code);
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

void ThrowLastError(const std::string& what) { throw EOSError(what + ": " + SystemErrorText(::GetLastError())); }

void RegisterWindowClass(const char* name, WNDPROC proc, UINT style, HICON icon, HICON smallIcon) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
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
