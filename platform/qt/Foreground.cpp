#include "platform/Foreground.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Native.h"
#include "platform/qt/Backend.h"

struct TNativeForegroundWatch {
    TForegroundWatch* watch = nullptr;
};

// The window manager's active window (EWMH), through Qt's own connection: the root says which
// one it is; that window says where it is, what it is and whether it fills its monitor.
namespace {

struct TAtoms {
    xcb_atom_t active, state, fullScreen, type, desktop, dock, pid, frame;
};

const TAtoms& Atoms(xcb_connection_t* c) {
    static const TAtoms atoms{qt::XAtom(c, "_NET_ACTIVE_WINDOW"),
                              qt::XAtom(c, "_NET_WM_STATE"),
                              qt::XAtom(c, "_NET_WM_STATE_FULLSCREEN"),
                              qt::XAtom(c, "_NET_WM_WINDOW_TYPE"),
                              qt::XAtom(c, "_NET_WM_WINDOW_TYPE_DESKTOP"),
                              qt::XAtom(c, "_NET_WM_WINDOW_TYPE_DOCK"),
                              qt::XAtom(c, "_NET_WM_PID"),
                              qt::XAtom(c, "_NET_FRAME_EXTENTS")};
    return atoms;
}

// A property's 32-bit values (at most 32), none when the window has it not or is gone.
std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 32), nullptr);
    std::vector<std::uint32_t> values;
    if (r && r->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
        values.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return values;
}

bool Has(const std::vector<std::uint32_t>& values, xcb_atom_t atom) {
    return std::find(values.begin(), values.end(), atom) != values.end();
}

xcb_window_t Active(xcb_connection_t* c) {
    const std::vector<std::uint32_t> v = Values(c, qt::XRoot(c), Atoms(c).active, XCB_ATOM_WINDOW);
    return v.empty() ? xcb_window_t(XCB_WINDOW_NONE) : v[0];
}

bool OneOfOurs(xcb_connection_t* c, xcb_window_t w) {
    const std::vector<std::uint32_t> pid = Values(c, w, Atoms(c).pid, XCB_ATOM_CARDINAL);
    if (!pid.empty() && pid[0] == static_cast<std::uint32_t>(::getpid())) return true;
    const QWindowList windows = QGuiApplication::allWindows();
    // Only windows that have an X window already: asking any other for its id would make one.
    return std::any_of(windows.begin(), windows.end(),
                       [w](const QWindow* q) { return q->handle() && xcb_window_t(q->winId()) == w; });
}

TWindowKind KindOf(xcb_connection_t* c, xcb_window_t w) {
    if (OneOfOurs(c, w)) return TWindowKind::wkOwn;
    const TAtoms& a = Atoms(c);
    const std::vector<std::uint32_t> types = Values(c, w, a.type, XCB_ATOM_ATOM);
    if (Has(types, a.desktop)) return TWindowKind::wkDesktop;
    if (Has(types, a.dock)) return TWindowKind::wkShell;
    return TWindowKind::wkOther;
}

// The window with the frame the window manager put round it, in root coordinates.
std::optional<TRect> FrameRect(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return std::nullopt;
    const int width = g->width + 2 * g->border_width, height = g->height + 2 * g->border_width;
    std::free(g);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, qt::XRoot(c), 0, 0), nullptr);
    if (!t) return std::nullopt;
    TRect r{t->dst_x, t->dst_y, t->dst_x + width, t->dst_y + height};
    std::free(t);
    // left, right, top, bottom
    const std::vector<std::uint32_t> f = Values(c, w, Atoms(c).frame, XCB_ATOM_CARDINAL);
    if (f.size() >= 4) r = {r.Left - int(f[0]), r.Top - int(f[2]), r.Right + int(f[1]), r.Bottom + int(f[3])};
    return r;
}

// Every watch hears the same events: the root's change of active window, and the active
// window's moves, size and state changes, asked of the window itself while it is active.
struct TWatches {
    std::vector<TNativeForegroundWatch*> watches;
    xcb_window_t watched = XCB_WINDOW_NONE;
    std::uint32_t watchedHad = 0;  // what its mask was before: a window of ours keeps Qt's
    bool rootSelected = false;
};

TWatches& State() {
    static TWatches state;
    return state;
}

std::uint32_t MaskOf(xcb_connection_t* c, xcb_window_t w, bool& ok) {
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
    ok = a != nullptr;
    const std::uint32_t mask = a ? a->your_event_mask : 0;
    std::free(a);
    return mask;
}

void SetMask(xcb_connection_t* c, xcb_window_t w, std::uint32_t mask) {
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
}

constexpr std::uint32_t WindowMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

void WatchActive(xcb_connection_t* c) {
    TWatches& s = State();
    const xcb_window_t front = s.watches.empty() ? xcb_window_t(XCB_WINDOW_NONE) : Active(c);
    if (front == s.watched) return;
    // The old one may be gone already: the error that brings is Qt's to ignore.
    if (s.watched != XCB_WINDOW_NONE) SetMask(c, s.watched, s.watchedHad);
    s.watched = XCB_WINDOW_NONE;
    bool ok = false;
    if (front != XCB_WINDOW_NONE) {
        s.watchedHad = MaskOf(c, front, ok);
        if (ok) {
            SetMask(c, front, s.watchedHad | WindowMask);
            s.watched = front;
        }
    }
    xcb_flush(c);
}

void Tell() {
    TWatches& s = State();
    // A handler may stop its own watch, or another's.
    for (TNativeForegroundWatch* w : std::vector<TNativeForegroundWatch*>(s.watches))
        if (std::find(s.watches.begin(), s.watches.end(), w) != s.watches.end())
            qt::Guarded([w] { w->watch->Changed(); });
}

void Heard(const xcb_generic_event_t& e) {
    xcb_connection_t* c = qt::XConnection();
    TWatches& s = State();
    if (!c || s.watches.empty()) return;
    switch (e.response_type & 0x7F) {
        case XCB_PROPERTY_NOTIFY: {
            const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            if (p.window == qt::XRoot(c) && p.atom == Atoms(c).active) {
                WatchActive(c);
                Tell();
            } else if (p.window == s.watched && (p.atom == Atoms(c).state || p.atom == Atoms(c).frame)) {
                Tell();
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<const xcb_configure_notify_event_t&>(e).window == s.watched) Tell();
            break;
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window == s.watched) {
                s.watched = XCB_WINDOW_NONE;
                Tell();
            }
            break;
        default:
            break;
    }
}

}  // namespace

namespace native {

TNativeForegroundWatch* StartForegroundWatch(TForegroundWatch& watch) {
    qt::EnsureApplication();
    TWatches& s = State();
    s.watches.push_back(new TNativeForegroundWatch{&watch});
    xcb_connection_t* c = qt::XConnection();
    // Off X11 nothing is heard, which is no reason to stop the face.
    if (!c) return s.watches.back();
    if (!s.rootSelected) {
        bool ok = false;
        const xcb_window_t root = qt::XRoot(c);
        SetMask(c, root, MaskOf(c, root, ok) | XCB_EVENT_MASK_PROPERTY_CHANGE);
        s.rootSelected = true;
        qt::ListenToWindows(Heard);
    }
    WatchActive(c);
    return s.watches.back();
}

void StopForegroundWatch(TNativeForegroundWatch* w) {
    if (!w) return;
    TWatches& s = State();
    std::erase(s.watches, w);
    delete w;
    // The root keeps its mask: Qt asks for property changes there too.
    if (xcb_connection_t* c = qt::XConnection(); c && s.watches.empty()) WatchActive(c);
}

std::optional<TForegroundWindow> ForegroundWindow() {
    qt::EnsureApplication();
    xcb_connection_t* c = qt::XConnection();
    if (!c) return std::nullopt;
    const xcb_window_t front = Active(c);
    if (front == XCB_WINDOW_NONE) return std::nullopt;
    std::optional<TRect> bounds = FrameRect(c, front);
    if (!bounds) return std::nullopt;
    // Full screen by its own word covers its monitor whatever its size says for the moment.
    if (Has(Values(c, front, Atoms(c).state, XCB_ATOM_ATOM), Atoms(c).fullScreen)) {
        const TRect m = MonitorRect(*bounds);
        bounds = TRect{std::min(m.Left, bounds->Left), std::min(m.Top, bounds->Top), std::max(m.Right, bounds->Right),
                       std::max(m.Bottom, bounds->Bottom)};
    }
    return TForegroundWindow{*bounds, KindOf(c, front)};
}

// X11 has no shell that tells of full-screen programs or presentations: the window says it itself.
TShellState ShellState() { return TShellState::Normal; }

}  // namespace native
