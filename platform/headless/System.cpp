// The headless machine's state, and how its backend records and delivers what happens.
#include <algorithm>
#include <cctype>

#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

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

}  // namespace Headless

using namespace Headless;

namespace {
std::int64_t Area(const TRect& r) { return r.IsEmpty() ? 0 : std::int64_t(r.Width()) * r.Height(); }
std::int64_t Gap(std::int32_t v, std::int32_t from, std::int32_t to) {
    return v < from ? std::int64_t(from) - v : v >= to ? std::int64_t(v) - to + 1 : 0;
}
}  // namespace

namespace native {

// As the system does, the window that loses the mouse is told so.
void SetMouseCapture(TNativeWindow* w, bool capture) {
    TNativeWindow* had = M().capture;
    if (capture == (had == w)) return;
    M().capture = capture ? w : nullptr;
    TNativeWindow* loser = capture ? had : w;
    if (!loser) return;
    // The window that takes the mouse is never the one that loses it.
    TForm& form = *loser->form;
    Deliver([&] { form.CaptureLost(); });
}

TPoint DragDistance() { return {4, 4}; }  // the system's default

std::vector<TRect> MonitorWorkAreas() {
    return M().workAreas.empty() ? std::vector<TRect>{M().desktop} : M().workAreas;
}

std::int32_t MonitorDpi(const TRect&) { return M().dpi; }

TRect MonitorRect(const TRect& r) {
    const std::vector<TRect> monitors = M().monitors.empty() ? std::vector<TRect>{M().desktop} : M().monitors;
    // The most of r, else the nearest to its top-left corner.
    const auto most = std::max_element(monitors.begin(), monitors.end(), [&](const TRect& a, const TRect& b) {
        return Area(a.Intersect(r)) < Area(b.Intersect(r));
    });
    if (Area(most->Intersect(r)) > 0) return *most;
    return *std::min_element(monitors.begin(), monitors.end(), [&](const TRect& a, const TRect& b) {
        return Gap(r.Left, a.Left, a.Right) + Gap(r.Top, a.Top, a.Bottom) <
               Gap(r.Left, b.Left, b.Right) + Gap(r.Top, b.Top, b.Bottom);
    });
}

// The simulated cursor tells nobody when a test moves it: the poll sees it.
bool WatchCursor(std::function<void()>) { return false; }
void UnwatchCursor() {}

}  // namespace native
