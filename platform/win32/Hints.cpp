/*
 * Shows a form's hints through one tooltip control that covers the whole window. The control holds
 * no text: it asks by notification, and HintNotify answers with what the form gives for the
 * cursor's place. MouseMoved compares the hint under the pointer with the last one, kept in the
 * window's hint field, and stirs the control only when it changes.
 */
#include "platform/win32/Win.h"

#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace {

TTTOOLINFOA WholeWindowTool(HWND wnd) {
    TTTOOLINFOA tool{};
    // The older size: common controls 5 and 6 both take it.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    // The tool is the window itself, named by its handle in uId, and the control subclasses it to
    // see its mouse messages.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = wnd;
    tool.uId = reinterpret_cast<UINT_PTR>(wnd);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    return tool;
}

std::string HintAtCursor(const TNativeWindow& w) {
    POINT p;
    if (!::GetCursorPos(&p) || !::ScreenToClient(w.window.Get(), &p)) return std::string();
    return w.form->HintAt(p.x, p.y);
}

}  // namespace

namespace win32 {

void CreateHintWindow(TNativeWindow& w) {
    const HWND wnd = w.window.Get();
    // TTS_ALWAYSTIP shows hints while the window is inactive, and TTS_NOPREFIX keeps an ampersand
    // in the text.
    w.tooltip.Reset(::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, wnd, nullptr,
                                      Instance(), nullptr));
    if (!w.tooltip) ThrowLastError("Can't create the hint window of \"" + w.form->Caption + "\"");
    TTTOOLINFOA tool = WholeWindowTool(wnd);
    if (!::SendMessageA(w.tooltip.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool)))
        throw EOSError("Can't add the hint of \"" + w.form->Caption + "\" to its hint window");
}

void MouseMoved(TNativeWindow& w, POINT client) {
    std::string hint = w.form->HintAt(client.x, client.y);
    if (hint == w.hint) return;
    // Stored before the message goes out, since TTM_UPDATE can come back through HintNotify, which
    // writes the same field.
    w.hint = std::move(hint);
    ::SendMessageA(w.tooltip.Get(), w.hint.empty() ? TTM_POP : TTM_UPDATE, 0, 0);
}

bool HintNotify(TNativeWindow& w, const NMHDR& header, LRESULT& result) {
    if (header.hwndFrom != w.tooltip.Get()) return false;
    if (header.code == TTN_GETDISPINFOA) {
        auto& info = const_cast<NMTTDISPINFOA&>(reinterpret_cast<const NMTTDISPINFOA&>(header));
        // The control reads the text through the pointer after this returns, so it must live in
        // the window's record, not in a local.
        w.hint = HintAtCursor(w);
        info.lpszText = const_cast<char*>(w.hint.c_str());
        info.hinst = nullptr;
    } else if (header.code == TTN_GETDISPINFOW) {
        // A tooltip that speaks Unicode to us: the hint fits its short buffer, as hints do.
        auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
        w.hint = HintAtCursor(w);
        const int n = ::MultiByteToWideChar(CP_ACP, 0, w.hint.c_str(), -1, info.szText, 80);
        // A hint too long for the 80 places makes the conversion fail, perhaps with no terminator
        // written, so the last place gets one.
        if (n == 0) info.szText[79] = L'\0';
        info.lpszText = info.szText;
        info.hinst = nullptr;
    } else {
        return false;
    }
    result = 0;
    return true;
}

}  // namespace win32

namespace native {

void HideHint(TNativeWindow* w) {
    // The stored hint stays, so MouseMoved sends nothing while the text under the pointer is the
    // same.
    if (w && w->tooltip) ::SendMessageA(w->tooltip.Get(), TTM_POP, 0, 0);
}

void SetHintsActive(TNativeWindow* w, bool active) {
    if (!w || !w->tooltip) return;
    if (!active) ::SendMessageA(w->tooltip.Get(), TTM_POP, 0, 0);
    ::SendMessageA(w->tooltip.Get(), TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

}  // namespace native
