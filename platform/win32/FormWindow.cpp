#include "platform/win32/Win.h"

#include <cstring>
#include <memory>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace {

TNativeWindow* WindowOf(HWND wnd) {
    auto* w = reinterpret_cast<TNativeWindow*>(::GetWindowLongPtrA(wnd, GWLP_USERDATA));
    // Until the form has taken the new window (and after it let it go) the system handles it.
    return w && w->form->NativeWindow() == w ? w : nullptr;
}

TShiftState MouseShift(WPARAM wp) {
    TShiftState shift = win32::KeyShift() & ssAlt;  // the only key the message leaves out
    if (wp & MK_SHIFT) shift |= ssShift;
    if (wp & MK_CONTROL) shift |= ssCtrl;
    if (wp & MK_LBUTTON) shift |= ssLeft;
    if (wp & MK_RBUTTON) shift |= ssRight;
    if (wp & MK_MBUTTON) shift |= ssMiddle;
    return shift;
}

// The messages that are the form's events; true when nothing more is done with the message.
bool FormEvent(TForm& form, HWND wnd, TMessage& m) {
    const std::int32_t x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    switch (m.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            form.MouseDown(TMouseButton::mbLeft, MouseShift(m.WParam), x, y);
            return true;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            form.MouseDown(TMouseButton::mbRight, MouseShift(m.WParam), x, y);
            return true;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            form.MouseDown(TMouseButton::mbMiddle, MouseShift(m.WParam), x, y);
            return true;
        case WM_MOUSEMOVE:
            form.MouseMove(MouseShift(m.WParam), x, y);
            return false;  // the hint follows it
        case WM_LBUTTONUP:
            form.MouseUp(TMouseButton::mbLeft, MouseShift(m.WParam), x, y);
            return true;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(m.LParam) != wnd) form.CaptureLost();
            return true;
        case WM_CONTEXTMENU:
            // From the keyboard (Shift+F10, the menu key) the message carries no point.
            if (m.LParam == -1)
                form.ContextPopupFromKeyboard();
            else
                form.ContextPopup(x, y);
            return true;
        case WM_CLOSE:
            form.CloseRequest();
            return true;
        case WM_KEYDOWN: {
            auto key = static_cast<TKey>(m.WParam);
            return form.KeyDown(key, win32::KeyShift());
        }
        case WM_QUERYENDSESSION:
            m.Result = TRUE;
            return true;
        case WM_ENDSESSION:
            form.EndSession(m.WParam != 0);
            return true;
        case WM_DISPLAYCHANGE:
            form.DisplayChange();
            return false;
        case WM_WTSSESSION_CHANGE:
            if (m.WParam == WTS_SESSION_LOCK || m.WParam == WTS_SESSION_UNLOCK)
                form.SessionLock(m.WParam == WTS_SESSION_LOCK);
            return true;
        case WM_INPUT:
            if (Mouse) Mouse->Moved();
            return false;  // the system frees the input's record
        case WM_DPICHANGED: {
            const RECT& r = *reinterpret_cast<const RECT*>(m.LParam);
            form.DpiChange(LOWORD(m.WParam), TRect{r.left, r.top, r.right, r.bottom});
            return false;
        }
        default:
            return false;
    }
}

void DefaultHandler(TForm& form, TMessage& m);

LRESULT CALLBACK FormProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    TNativeWindow* w = WindowOf(wnd);
    if (!w) return ::DefWindowProcA(wnd, msg, wp, lp);
    if (win32::MessageHooked(wnd, msg, wp, lp)) return 0;
    TMessage m{msg, wp, lp, 0};
    win32::Guarded([&] {
        if (!FormEvent(*w->form, wnd, m)) DefaultHandler(*w->form, m);
    });
    return m.Result;
}

DWORD Style(const TForm& form) {
    if (form.BorderStyle == TBorderStyle::bsDialog)
        return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
    return WS_POPUP | WS_CLIPCHILDREN;
}

// A borderless form on top of everything (the face) never takes the keyboard from the user's
// window on a click, and shows in neither the taskbar nor the task switcher.
bool Unfocusable(const TForm& form) {
    return form.BorderStyle == TBorderStyle::bsNone && form.FormStyle == TFormStyle::fsStayOnTop;
}

DWORD ExStyle(const TForm& form) {
    DWORD ex = form.BorderStyle == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT : 0;
    if (form.FormStyle == TFormStyle::fsStayOnTop) ex |= WS_EX_TOPMOST;
    if (Unfocusable(form)) ex |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
    if (form.AlphaBlend() < 255 || form.ClickThrough()) ex |= WS_EX_LAYERED;
    if (form.ClickThrough()) ex |= WS_EX_TRANSPARENT;
    return ex;
}

// A dialog belongs to the main form: it stays above it, gets no taskbar button, and whatever
// minimises it leaves the main form on screen. Other forms belong to the application's window.
HWND OwnerOf(const TForm& form) {
    return form.BorderStyle == TBorderStyle::bsDialog ? win32::OwnerWindow() : win32::ApplicationWindow();
}

HWND Wnd(const TNativeWindow& w) { return w.window.Get(); }

bool HasLabels(const TForm& form, const TRect& r) {
    for (const TControl* c : form.Controls())
        if (dynamic_cast<const TLabel*>(c) && c->Visible() && !c->BoundsRect().Intersect(r).IsEmpty()) return true;
    return false;
}

BITMAPINFO TopDown(std::int32_t width, std::int32_t height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// Labels are text that the system draws: over a copy of the rectangle, then onto the screen at once.
void PaintWithLabels(TForm& form, HDC target, const TRect& r) {
    const BITMAPINFO bi = TopDown(r.Width(), r.Height());
    void* bits = nullptr;
    const TBitmapHandle bitmap(::CreateDIBSection(target, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    const TMemoryDC dc(::CreateCompatibleDC(target));
    if (!bitmap || !dc) win32::ThrowLastError("Can't paint the window \"" + form.Caption + "\"");
    const TSurface& surface = form.Surface();
    for (std::int32_t y = 0; y < r.Height(); ++y)
        std::memcpy(static_cast<std::uint32_t*>(bits) + std::size_t(y) * std::size_t(r.Width()),
                    surface.Row(r.Top + y) + r.Left, std::size_t(r.Width()) * 4);
    const TSelection selected(dc.Get(), bitmap.Get());
    ::SetViewportOrgEx(dc.Get(), -r.Left, -r.Top, nullptr);
    win32::DrawLabels(form, dc.Get(), RECT{r.Left, r.Top, r.Right, r.Bottom});
    ::BitBlt(target, r.Left, r.Top, r.Width(), r.Height(), dc.Get(), r.Left, r.Top, SRCCOPY);
}

// The rows of the rectangle as a top-down DIB of their own: Surface pixels are BGRA in memory.
void DrawSurface(const TForm& form, HDC target, const TRect& r) {
    const TSurface& surface = form.Surface();
    const BITMAPINFO bi = TopDown(surface.Width(), r.Height());
    ::SetDIBitsToDevice(target, r.Left, r.Top, static_cast<DWORD>(r.Width()), static_cast<DWORD>(r.Height()), r.Left, 0,
                        0, static_cast<UINT>(r.Height()), surface.Row(r.Top), &bi, DIB_RGB_COLORS);
}

void Paint(TForm& form, HWND wnd) {
    const TPaintScope paint(wnd);
    const RECT& rc = paint.Rect();
    const TRect r = TRect{rc.left, rc.top, rc.right, rc.bottom}.Intersect(form.Surface().Bounds());
    if (r.IsEmpty()) return;
    form.PaintRect(r);
    if (HasLabels(form, r))
        PaintWithLabels(form, paint.DC(), r);
    else
        DrawSurface(form, paint.DC(), r);
}

void MouseMove(TNativeWindow& w, const TMessage& m) {
    win32::MouseMoved(w, POINT{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
}

}  // namespace

namespace native {

TNativeWindow* CreateFormWindow(TForm& form) {
    // A device context of the window's own, kept, draws outside a paint without asking the system
    // for the update and visible regions each time (under Wine, server round trips at each move).
    win32::RegisterWindowClass(form.WindowClassName.c_str(), FormProc, CS_DBLCLKS | CS_OWNDC, win32::LargeIcon(),
                               reinterpret_cast<HICON>(ApplicationIcon()));
    const HWND owner = OwnerOf(form);
    auto w = std::make_unique<TNativeWindow>();
    w->form = &form;
    {
        // A dialog is laid out in pixels: the system scales it for the monitor it is on.
        const win32::TSystemAwareScope systemAware(form.BorderStyle == TBorderStyle::bsDialog);
        w->window.Reset(::CreateWindowExA(ExStyle(form), form.WindowClassName.c_str(), form.Caption.c_str(),
                                          Style(form), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                          owner, nullptr, win32::Instance(), nullptr));
    }
    if (!w->window) win32::ThrowLastError("Can't create the window \"" + form.Caption + "\"");
    win32::CreateHintWindow(*w);
    ::SetWindowLongPtrA(Wnd(*w), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w.get()));
    win32::FormWindowCreated(Wnd(*w));
    if (::GetClassLongA(Wnd(*w), GCL_STYLE) & CS_OWNDC) w->ownDC = ::GetDC(Wnd(*w));
    // Without it, a locked session shows only as a cursor that can't be read.
    if (form.OnSessionLock) w->sessionNotified = ::WTSRegisterSessionNotification(Wnd(*w), NOTIFY_FOR_THIS_SESSION);
    if (ExStyle(form) & WS_EX_LAYERED) SetFormLayering(w.get());
    return w.release();
}

// The window's region still cuts a layered window: only the outline's inside shows, at the alpha.
void SetFormLayering(TNativeWindow* w) {
    const HWND wnd = Wnd(*w);
    const TForm& form = *w->form;
    const LONG before = ::GetWindowLongA(wnd, GWL_EXSTYLE);
    const LONG layering = WS_EX_LAYERED | WS_EX_TRANSPARENT;
    const LONG ex = (before & ~layering) | (ExStyle(form) & layering);
    if (ex != before) ::SetWindowLongA(wnd, GWL_EXSTYLE, ex);
    if (ex & WS_EX_LAYERED) {
        ::SetLayeredWindowAttributes(wnd, 0, form.AlphaBlend(), LWA_ALPHA);
    } else if (before & WS_EX_LAYERED) {
        // No longer layered: the system forgets the picture it had, and the window draws again.
        ::RedrawWindow(wnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

void DestroyFormWindow(TNativeWindow* w) {
    if (!w) return;
    win32::RemoveWindowHooks(Wnd(*w));
    win32::FormWindowDestroyed(Wnd(*w));
    if (w->sessionNotified) ::WTSUnRegisterSessionNotification(Wnd(*w));
    ::SetWindowLongPtrA(Wnd(*w), GWLP_USERDATA, 0);
    delete w;
}

THandle FormHandle(const TNativeWindow* w) { return reinterpret_cast<THandle>(Wnd(*w)); }

// The bounds' size is the client area's, which a dialog's frame surrounds.
TPoint FormClientOrigin(TNativeWindow* w) {
    POINT p{0, 0};
    ::ClientToScreen(Wnd(*w), &p);
    return {p.x, p.y};
}

void SetFormBounds(TNativeWindow* w, const TRect& r) {
    const HWND wnd = Wnd(*w);
    RECT outer{0, 0, r.Width(), r.Height()};
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(wnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongA(wnd, GWL_EXSTYLE)));
    ::SetWindowPos(wnd, nullptr, r.Left, r.Top, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetFormVisible(TNativeWindow* w, bool visible) { ::ShowWindow(Wnd(*w), visible ? SW_SHOWNA : SW_HIDE); }

void BringFormToFront(TNativeWindow* w) {
    const HWND wnd = Wnd(*w);
    if (::IsIconic(wnd))
        ::ShowWindow(wnd, SW_RESTORE);
    else if (!::IsWindowVisible(wnd))
        ::ShowWindow(wnd, SW_SHOW);
    else if (win32::UnderWine())
        // Wine keeps to itself that the window manager iconified a window without a minimise box
        // (openbox iconifies a dialog, and its owner with it, whatever its hints say); a state
        // change (Wine's SWP_STATECHANGED) has it map the window again.
        ::SetWindowPos(wnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | win32::WineStateChanged);
    ::SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetForegroundWindow(wnd);
}

THandle ActivateForm(TNativeWindow* w) {
    const HWND previous = win32::TakeKeyboard(Wnd(*w));
    return reinterpret_cast<THandle>(previous == Wnd(*w) ? nullptr : previous);
}

void RestoreForeground(THandle previous) { win32::ReturnKeyboard(reinterpret_cast<HWND>(previous)); }

void InvalidateFormRect(TNativeWindow* w, const TRect& r) {
    const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::InvalidateRect(Wnd(*w), &rc, FALSE);
}

// The surface is whole at every moment: one blit of it is as free of flicker as a paint.
bool PaintFormRectNow(TNativeWindow* w, const TRect& r) {
    TForm& form = *w->form;
    if (!w->ownDC || !::IsWindowVisible(Wnd(*w)) || HasLabels(form, r)) return false;
    form.PaintRect(r);
    DrawSurface(form, w->ownDC, r);
    return true;
}

}  // namespace native

namespace {

// What the system does with the messages that are no event of the form's, or not only one.
void DefaultHandler(TForm& form, TMessage& m) {
    TNativeWindow* w = form.NativeWindow();
    if (!w) return;
    switch (m.Msg) {
        case WM_ERASEBKGND:
            m.Result = 1;
            return;  // the paint covers everything: never flicker
        case WM_PAINT:
            Paint(form, Wnd(*w));
            return;
        case WM_MOUSEMOVE:
            MouseMove(*w, m);
            break;
        case WM_MOUSEACTIVATE:
            // The system's default activates the window under a click, even one that asked not to be.
            if (::GetWindowLongA(Wnd(*w), GWL_EXSTYLE) & WS_EX_NOACTIVATE) {
                m.Result = MA_NOACTIVATE;
                return;
            }
            break;
        case WM_COMMAND:
            if (win32::ControlCommand(form, m.WParam, m.LParam)) return;
            break;
        case WM_HSCROLL:
            if (win32::ControlScroll(form, m.LParam)) return;
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            if (win32::ControlColors(form, m)) return;
            break;
        case WM_NOTIFY:
            if (win32::HintNotify(*w, *reinterpret_cast<const NMHDR*>(m.LParam), m.Result)) return;
            break;
        default:
            break;
    }
    m.Result = ::DefWindowProcA(Wnd(*w), m.Msg, m.WParam, m.LParam);
}

}  // namespace

namespace win32 {

TShiftState KeyShift() {
    TShiftState shift = 0;
    if (::GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (::GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (::GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

}  // namespace win32
