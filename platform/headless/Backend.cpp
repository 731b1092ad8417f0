#include <algorithm>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Menus.h"
#include "platform/Native.h"
#include "platform/headless/Headless.h"
#include "platform/headless/ShellLinkRecorder.h"
#include "platform/headless/State.h"

bool DivoEmbeddedResource(const char* name, const unsigned char** data, std::size_t* size);

namespace Headless {

Machine& M() {
    static Machine machine;
    return machine;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Record(std::string entry) { M().log.push_back(std::move(entry)); }

void Deliver(const std::function<void()>& event) {
    try {
        event();
    } catch (const std::exception& e) {
        if (!Application) throw;
        Application->ShowException(e);
    }
}

void Reset() {
    Machine& m = M();
    // Windows and timers belong to live objects; keep them, reset the rest.
    auto windows = std::move(m.windows);
    auto timers = std::move(m.timers);
    m = Machine();
    m.windows = std::move(windows);
    m.timers = std::move(timers);
    ShellLinks::Reset();
}

const std::vector<std::string>& Log() { return M().log; }
void ClearLog() { M().log.clear(); }
void SetScreenSize(std::int32_t w, std::int32_t h) {
    M().screen = {w, h};
    M().desktop = {0, 0, w, h};
}
void SetDesktopRect(const TRect& r) { M().desktop = r; }
void SetCursorPos(std::int32_t x, std::int32_t y) { M().cursor = {x, y}; }
void SetCursorAvailable(bool available) { M().cursorAvailable = available; }
void SetExeName(const std::string& path) { M().exeName = path; }
std::uint64_t Now() { return M().now; }

void AdvanceTime(std::uint32_t ms) {
    Machine& m = M();
    const std::uint64_t end = m.now + ms;
    for (;;) {
        TNativeTimer* next = nullptr;
        for (TNativeTimer* t : m.timers)
            if (t->due <= end && (!next || t->due < next->due)) next = t;
        if (!next) break;
        m.now = next->due;
        next->due += next->interval;
        TTimer* timer = next->timer;
        Deliver([timer] { timer->Fire(); });
        PaintPending();
    }
    m.now = end;
}

void PaintPending() {
    for (auto& [handle, w] : M().windows) {
        if (!w->visible) {
            w->dirty.clear();
            continue;
        }
        auto dirty = std::move(w->dirty);
        w->dirty.clear();
        for (const TRect& r : dirty) {
            w->form->PaintRect(r);
            M().painted += std::uint64_t(r.Width()) * std::uint64_t(r.Height());
        }
    }
}

std::uint64_t PaintedPixels() { return M().painted; }
void ResetPaintedPixels() { M().painted = 0; }

static TNativeWindow* Find(THandle wnd) {
    auto it = M().windows.find(wnd);
    return it == M().windows.end() ? nullptr : it->second;
}

bool WindowVisible(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    return w && w->visible;
}
TRect WindowBounds(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    return w ? w->bounds : TRect{};
}
const TPixelMask* WindowRegion(THandle wnd) {
    const TNativeWindow* w = Find(wnd);
    return w && w->region ? &*w->region : nullptr;
}
bool ApplicationWindowVisible() { return M().appVisible; }

bool Press(TForm& form, TMouseButton button, std::int32_t x, std::int32_t y) {
    const TNativeWindow* w = form.NativeWindow();
    if (!w || !w->visible || x < 0 || y < 0 || x >= form.Width() || y >= form.Height()) return false;
    if (w->region && !w->region->Contains(x, y)) return false;
    Deliver([&] { form.MouseDown(button, 0, x, y); });
    if (button == TMouseButton::mbRight) Deliver([&] { form.ContextPopup(form.Left() + x, form.Top() + y); });
    PaintPending();
    return true;
}

void Send(TForm& form, TMessage m) {
    Deliver([&] { form.Dispatch(m); });
    PaintPending();
}

void SetPopupChoice(std::function<TMenuItem*(TPopupMenu&, TPoint)> choose) { M().popupChoice = std::move(choose); }
void SetMessageBoxHook(std::function<void(const std::string&, const std::string&)> hook) {
    M().messageBoxHook = std::move(hook);
}
void SetNotifyIconResult(bool ok) { M().notifyOk = ok; }
void SetModalHandler(std::function<void(TForm&)> handler) { M().modalHandler = std::move(handler); }
void Click(TWinControl& control) {
    Deliver([&] { control.Click(); });
    PaintPending();
}
bool TrayIconPresent() { return M().trayPresent; }
const TNotifyIconData& TrayIconData() { return M().tray; }
void FailNextReplace(const std::string& reason) { M().failNextReplace = reason; }
void FailNextDelete(const std::string& reason) { M().failNextDelete = reason; }

}  // namespace Headless

using namespace Headless;

void TNativeRegionDeleter::operator()(TNativeRegion* r) const { delete r; }

struct TNativeControl {
    TWinControl* control;
};

namespace native {

TNativeWindow* CreateFormWindow(TForm& form) {
    auto* w = new TNativeWindow;
    w->form = &form;
    w->handle = M().nextHandle++;
    M().windows[w->handle] = w;
    return w;
}

void DestroyFormWindow(TNativeWindow* w) {
    if (!w) return;
    M().windows.erase(w->handle);
    delete w;
}

THandle FormHandle(const TNativeWindow* w) { return w->handle; }
void SetFormBounds(TNativeWindow* w, const TRect& r) { w->bounds = r; }
void SetFormVisible(TNativeWindow* w, bool visible) {
    w->visible = visible;
    if (visible) w->dirty = {TRect{0, 0, w->bounds.Width(), w->bounds.Height()}};
}

void InvalidateFormRect(TNativeWindow* w, const TRect& r) {
    // Merge with what overlaps, as the system's update region would.
    TRect merged = r;
    for (bool again = true; again;) {
        again = false;
        for (auto it = w->dirty.begin(); it != w->dirty.end(); ++it) {
            if (!merged.Intersect(*it).IsEmpty()) {
                merged = merged.Union(*it);
                w->dirty.erase(it);
                again = true;
                break;
            }
        }
    }
    w->dirty.push_back(merged);
}

void FormDefaultHandler(TForm&, TMessage& m) { m.Result = 0; }

TNativeControl* CreateControl(TWinControl& control, TNativeWindow*) { return new TNativeControl{&control}; }
void DestroyControl(TNativeControl* c) { delete c; }
void UpdateControl(TNativeControl*, TWinControl&) {}

void RunModal(TForm& form) {
    Record("ShowModal " + form.Caption);
    if (M().modalHandler) M().modalHandler(form);
    PaintPending();
    if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);  // the user closed it
}

void CenterFormWindow(TNativeWindow* w) {
    const TRect r = w->form->BoundsRect();
    w->form->SetBounds((M().screen.x - r.Width()) / 2, (M().screen.y - r.Height()) / 2, r.Width(), r.Height());
}

TNativeTimer* StartTimer(TTimer& timer, std::uint32_t intervalMs) {
    auto* t = new TNativeTimer{&timer, intervalMs, M().now + intervalMs};
    M().timers.push_back(t);
    return t;
}

void StopTimer(TNativeTimer* t) {
    if (!t) return;
    std::erase(M().timers, t);
    delete t;
}

TMenuItem* TrackPopupMenu(TPopupMenu& menu, std::int32_t x, std::int32_t y) {
    Record("Popup " + std::to_string(x) + "," + std::to_string(y));
    return M().popupChoice ? M().popupChoice(menu, {x, y}) : nullptr;
}

bool InitializeApplication() { return false; }
void FinalizeApplication(bool) {}
THandle ApplicationHandle() { return AppHandle; }
void ShowApplicationWindow(const std::string&) { M().appVisible = true; }
bool ApplicationWindowVisible() { return M().appVisible; }
void HideApplicationWindow() { M().appVisible = false; }
THandle ApplicationIcon() { return 0x20; }
std::string ExeName() { return M().exeName; }
void RunMessageLoop(TApplication&) { PaintPending(); }
void WakeMessageLoop() { Record("Terminate"); }
void ProcessMessages() { PaintPending(); }

int MessageBox(const std::string& text, const std::string& caption, unsigned) {
    Record("MessageBox " + caption + "|" + text);
    if (M().messageBoxHook) M().messageBoxHook(text, caption);
    return 1;
}

TColor SystemColor(TColor c) {
    if (c == clBtnFace) return 0xF0F0F0;
    if (c == clWindowText) return clBlack;
    return c;
}

TPoint ScreenSize() { return M().screen; }
TRect DesktopRect() { return M().desktop; }
TPoint CursorPos() {
    if (!M().cursorAvailable) throw EOSError("Can't read the cursor position: Access is denied");
    return M().cursor;
}

std::vector<std::uint8_t> LoadResourceBytes(const std::string& name) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!DivoEmbeddedResource(name.c_str(), &data, &size)) throw EFOpenError("Resource " + name + " not found");
    return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace native
