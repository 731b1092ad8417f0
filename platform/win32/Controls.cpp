/*
 * Puts a system child window behind a toolkit control and keeps the two in step. CreateControl
 * picks the window class, makes the child inside the form's window and stores the TNativeControl
 * in the child's user data. The child starts hidden and without text, so UpdateControl has to run
 * before it can be seen; it sends down bounds, text, font, state and visibility. What the user
 * does comes back through ControlCommand and ControlScroll, which, like ControlColors, go from the
 * child's handle to its record and from there to the toolkit's object.
 */
#include "platform/win32/Win.h"

#include "platform/Controls.h"

#include <memory>

#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/win32/Backend.h"

namespace {

struct TControlClass {
    const char* name;
    DWORD style, exStyle;
    UINT id;
};

// Ids count up from 1000, clear of IDOK (1) and IDCANCEL (2), which the dialog manager sends by
// itself. The handlers below find a control by its window, not by its id.
TControlClass ClassOf(const TWinControl& control) {
    static UINT nextId = 1000;
    constexpr DWORD common = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;
    if (const auto* b = dynamic_cast<const TButton*>(&control)) {
        // The default button answers Enter: the dialog manager sends IDOK for it.
        if (b->Default) return {"BUTTON", common | BS_DEFPUSHBUTTON, 0, IDOK};
        return {"BUTTON", common | BS_PUSHBUTTON, 0, nextId++};
    }
    // Not the automatic kind: the system reports the click but leaves the mark alone, and
    // UpdateState sets it. The check box below is automatic and flips itself before it reports.
    if (dynamic_cast<const TRadioButton*>(&control)) return {"BUTTON", common | BS_RADIOBUTTON, 0, nextId++};
    if (dynamic_cast<const TCheckBox*>(&control)) return {"BUTTON", common | BS_AUTOCHECKBOX, 0, nextId++};
    if (dynamic_cast<const TTrackBar*>(&control))
        return {TRACKBAR_CLASSA, common | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS, 0, nextId++};
    if (dynamic_cast<const TEdit*>(&control)) return {"EDIT", common | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, nextId++};
    if (const auto* m = dynamic_cast<const TMemo*>(&control)) {
        DWORD style = common | ES_MULTILINE | ES_AUTOVSCROLL;
        if (m->ReadOnly) style |= ES_READONLY;
        if (m->VerticalScrollBar) style |= WS_VSCROLL;
        // In a multiline box ES_AUTOHSCROLL is what turns word wrap off, so long lines need the
        // horizontal bar.
        if (!m->WordWrap) style |= ES_AUTOHSCROLL | WS_HSCROLL;
        return {"EDIT", style, WS_EX_CLIENTEDGE, nextId++};
    }
    throw Exception("The control " + control.Name + " has no system control to stand for it");
}

// A track bar falls through to the empty string, which equals its record's initial text, so
// UpdateControl sends it none.
std::string TextOf(const TWinControl& control) {
    if (const auto* b = dynamic_cast<const TButton*>(&control)) return b->Caption;
    if (const auto* r = dynamic_cast<const TRadioButton*>(&control)) return r->Caption;
    if (const auto* k = dynamic_cast<const TCheckBox*>(&control)) return k->Caption;
    if (const auto* e = dynamic_cast<const TEdit*>(&control)) return e->Text();
    if (const auto* m = dynamic_cast<const TMemo*>(&control)) return m->Lines.Text();
    return std::string();
}

// Null until CreateControl has stored the record: messages sent while CreateWindowExA still runs
// find nothing, and the handlers answer that they are not theirs.
TNativeControl* ControlOf(HWND child) {
    return reinterpret_cast<TNativeControl*>(::GetWindowLongPtrA(child, GWLP_USERDATA));
}

// The check state and the typing limit, which the system keeps apart from the text.
void UpdateState(HWND wnd, const TWinControl& control) {
    if (const auto* r = dynamic_cast<const TRadioButton*>(&control))
        ::SendMessageA(wnd, BM_SETCHECK, r->Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    if (const auto* k = dynamic_cast<const TCheckBox*>(&control))
        ::SendMessageA(wnd, BM_SETCHECK, k->Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    if (const auto* m = dynamic_cast<const TMemo*>(&control)) ::SendMessageA(wnd, EM_SETREADONLY, m->ReadOnly, 0);
    // The range goes before the position, because the bar cuts a position to the range it has.
    // With its initial range of 0 to 100, a position of 150 sent first would become 100. Only the
    // last message asks for a redraw.
    if (const auto* t = dynamic_cast<const TTrackBar*>(&control)) {
        ::SendMessageA(wnd, TBM_SETRANGEMIN, FALSE, t->Min());
        ::SendMessageA(wnd, TBM_SETRANGEMAX, FALSE, t->Max());
        ::SendMessageA(wnd, TBM_SETTICFREQ, 8, 0);
        ::SendMessageA(wnd, TBM_SETPOS, TRUE, t->Position());
    }
    // Zero asks for the system's own largest limit, so a MaxLength of 0 or less leaves typing
    // unrestricted by the toolkit.
    if (const auto* e = dynamic_cast<const TEdit*>(&control))
        ::SendMessageA(wnd, EM_LIMITTEXT, static_cast<WPARAM>(e->MaxLength > 0 ? e->MaxLength : 0), 0);
}

// What the user typed, read back from the system's box.
void EditChanged(TNativeControl& c) {
    // A memo's EN_CHANGE also arrives here and is dropped.
    auto* edit = dynamic_cast<TEdit*>(c.control);
    if (!edit) return;
    // One byte more for the terminating zero: for "hello" the buffer is 6 bytes, the call returns
    // 5 and the resize cuts the zero off again.
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(c.window.Get())) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(c.window.Get(), text.data(), static_cast<int>(text.size()))));
    // Recorded before the control is told: should that lead to UpdateControl, the texts match and
    // the box is not set again, which would move the caret while the user types.
    c.text = text;
    edit->UserChanged(text);
}

}  // namespace

namespace native {

// The parent's window must exist already. The caller owns the record returned and gives it to
// DestroyControl; until the release, an exception frees it together with its window.
TNativeControl* CreateControl(TWinControl& control, TNativeWindow* parent) {
    const TControlClass c = ClassOf(control);
    auto n = std::make_unique<TNativeControl>();
    n->control = &control;
    const TRect b = control.BoundsRect();
    n->window.Reset(::CreateWindowExA(c.exStyle, c.name, "", c.style, b.Left, b.Top, b.Width(), b.Height(),
                                      parent->window.Get(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)),
                                      win32::Instance(), nullptr));
    if (!n->window) win32::ThrowLastError("Can't create the control " + control.Name);
    ::SetWindowLongPtrA(n->window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(n.get()));
    return n.release();
}

void DestroyControl(TNativeControl* c) { delete c; }

void UpdateControl(TNativeControl* c, TWinControl& control) {
    const HWND wnd = c->window.Get();
    const TRect b = control.BoundsRect();
    ::SetWindowPos(wnd, nullptr, b.Left, b.Top, b.Width(), b.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Sent only when it differs from what the system has: setting a text box puts its caret back
    // at the start.
    if (std::string text = TextOf(control); text != c->text) {
        ::SetWindowTextA(wnd, text.c_str());
        c->text = std::move(text);
    }
    // fontGiven is empty at first, so the first update always sends a font. The new font is handed
    // over before the old one is released, so the window never draws with a deleted one.
    if (c->fontGiven != control.Font) {
        TFontHandle font = win32::CreateFontFor(control.Font);
        ::SendMessageA(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), TRUE);
        c->font = std::move(font);
        c->fontGiven = control.Font;
    }
    UpdateState(wnd, control);
    // The control's own style bit, not IsWindowVisible, which is also false while the form is
    // hidden: a control to be hidden would then be skipped and appear together with the form.
    const bool shown = (::GetWindowLongA(wnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (control.Visible() != shown) ::ShowWindow(wnd, control.Visible() ? SW_SHOWNA : SW_HIDE);
}

void FocusControl(TNativeControl* c) { ::SetFocus(c->window.Get()); }
bool ControlFocused(const TNativeControl* c) { return ::GetFocus() == c->window.Get(); }

}  // namespace native

namespace win32 {

bool ControlColors(TForm& form, TMessage& m) {
    const HWND child = reinterpret_cast<HWND>(m.LParam);
    // The parent is checked before the user data is taken for a record, as windows elsewhere may
    // keep something else there.
    TNativeControl* c = ::GetParent(child) == reinterpret_cast<HWND>(form.Handle()) ? ControlOf(child) : nullptr;
    if (!c || c->window.Get() != child) return false;
    const HDC dc = reinterpret_cast<HDC>(m.WParam);
    // A text box is white, read-only or not, as the toolkit's memo always is; the rest take the form's colour.
    const bool memo = dynamic_cast<const TMemo*>(c->control) || dynamic_cast<const TEdit*>(c->control);
    const TColor back = memo ? 0xFF000000u | COLOR_WINDOW : form.Color;
    ::SetTextColor(dc, ColorRef(c->control->Font.Color));
    ::SetBkColor(dc, ColorRef(back));
    // A top byte of 0xFF marks a system colour with its index in the low byte: 0xFF000005 is
    // COLOR_WINDOW, brush 5. Other colours go through the stock DC brush. Both brushes belong to
    // the system, so there is none to delete.
    if ((back & 0xFF000000u) == 0xFF000000u) {
        m.Result = reinterpret_cast<std::intptr_t>(::GetSysColorBrush(static_cast<int>(back & 0xFFu)));
    } else {
        ::SetDCBrushColor(dc, ColorRef(back));
        m.Result = reinterpret_cast<std::intptr_t>(::GetStockObject(DC_BRUSH));
    }
    return true;
}

bool ControlCommand(TForm& form, WPARAM wp, LPARAM lp) {
    const HWND child = reinterpret_cast<HWND>(lp);
    if (!child) {
        // Escape in a dialog: the dialog manager's cancel, with no button behind it.
        if (LOWORD(wp) != IDCANCEL) return false;
        form.Close();
        return true;
    }
    if (::GetParent(child) != reinterpret_cast<HWND>(form.Handle())) return false;
    TNativeControl* c = ControlOf(child);
    if (!c || c->window.Get() != child) return false;
    // Enter comes this way too, as IDOK with the default button's handle. A message carries one
    // code, so c is not read again after Click, whose handler may change the form.
    if (HIWORD(wp) == BN_CLICKED) c->control->Click();
    if (HIWORD(wp) == EN_CHANGE) EditChanged(*c);
    return true;
}

bool ControlScroll(TForm& form, LPARAM lp) {
    const HWND child = reinterpret_cast<HWND>(lp);
    if (!child || ::GetParent(child) != reinterpret_cast<HWND>(form.Handle())) return false;
    TNativeControl* c = ControlOf(child);
    auto* bar = c && c->window.Get() == child ? dynamic_cast<TTrackBar*>(c->control) : nullptr;
    if (!bar) return false;
    // The position is asked of the bar itself, so the kind of scroll message makes no difference.
    bar->UserChanged(static_cast<int>(::SendMessageA(child, TBM_GETPOS, 0, 0)));
    return true;
}

}  // namespace win32
