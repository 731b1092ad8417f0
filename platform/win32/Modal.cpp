#include "platform/win32/Win.h"

#include <algorithm>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace {

// The dialog manager walks the controls in window order: put them in TabOrder.
std::vector<TWinControl*> InTabOrder(const TForm& form) {
    std::vector<TWinControl*> controls;
    for (TControl* c : form.Controls())
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->NativeControl()) controls.push_back(w);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const TWinControl* a, const TWinControl* b) { return a->TabOrder < b->TabOrder; });
    for (TWinControl* c : controls)
        ::SetWindowPos(c->NativeControl()->window.Get(), HWND_BOTTOM, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return controls;
}

// A key for the form or one of its controls, shown to the form first when it asks: true when
// swallowed. A key the form changed goes on changed.
bool Previewed(TForm& form, HWND wnd, MSG& msg) {
    if (msg.message != WM_KEYDOWN || !form.KeyPreview || (msg.hwnd != wnd && !::IsChild(wnd, msg.hwnd))) return false;
    auto key = static_cast<TKey>(msg.wParam);
    bool swallowed = false;
    win32::Guarded([&] { swallowed = form.PreviewKeyDown(key, win32::KeyShift()); });
    msg.wParam = key;
    return swallowed;
}

bool Ended(const TForm& form) {
    return form.ModalResult() != mrNone || !form.Visible() || (Application && Application->Terminated());
}

}  // namespace

namespace win32 {

TDisabledWindows::TDisabledWindows(HWND modal) : FModal(modal) {
    ::EnumThreadWindows(::GetCurrentThreadId(), Disable, reinterpret_cast<LPARAM>(this));
}

TDisabledWindows::~TDisabledWindows() {
    for (HWND w : FDisabled) ::EnableWindow(w, TRUE);
}

BOOL CALLBACK TDisabledWindows::Disable(HWND w, LPARAM self) {
    auto* me = reinterpret_cast<TDisabledWindows*>(self);
    if (w != me->FModal && ::IsWindowVisible(w) && ::IsWindowEnabled(w)) {
        ::EnableWindow(w, FALSE);
        me->FDisabled.push_back(w);
    }
    return TRUE;
}

}  // namespace win32

namespace native {

void RunModal(TForm& form) {
    const HWND wnd = reinterpret_cast<HWND>(form.Handle());
    const std::vector<TWinControl*> tabs = InTabOrder(form);
    const HWND previous = win32::UsersForeground();
    {
        const win32::TDisabledWindows others(wnd);
        const win32::TForeignLoop foreign;
        ::SetForegroundWindow(wnd);
        for (TWinControl* c : tabs)
            if (c->Visible()) {
                ::SetFocus(c->NativeControl()->window.Get());
                break;
            }
        MSG msg;
        while (!Ended(form)) {
            const BOOL got = ::GetMessageA(&msg, nullptr, 0, 0);
            if (got == 0) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // the outer loop must see it too
                break;
            }
            if (got == -1) win32::ThrowLastError("Can't read the message queue");
            // Before the dialog manager, which gives Enter to the default button and the rest to the focus.
            if (Previewed(form, wnd, msg) || ::IsDialogMessageA(wnd, &msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Before the dialog hides: the system would otherwise activate its owner, the face.
    if (previous != wnd) win32::RestoreForeground(previous);
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
}

void CenterFormWindow(TNativeWindow* w) {
    RECT work;
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        work = RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    TForm& form = *w->form;
    RECT outer;
    ::GetWindowRect(w->window.Get(), &outer);
    const LONG width = outer.right - outer.left, height = outer.bottom - outer.top;
    form.SetBounds(work.left + (work.right - work.left - width) / 2, work.top + (work.bottom - work.top - height) / 2,
                   form.Width(), form.Height());
}

}  // namespace native
