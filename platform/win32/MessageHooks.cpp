/*
 * Keeps at most one hook for each pair of window and message in one shared map, where a message is
 * looked up and its hook run; hooks go by owner or by window.
 */
#include "platform/win32/Win.h"

#include <map>
#include <utility>

#include "platform/win32/Backend.h"

namespace win32 {

namespace {
struct THook {
    const void* owner;
    TMessageHook hook;
};
std::map<std::pair<HWND, UINT>, THook>& Hooks() {
    static std::map<std::pair<HWND, UINT>, THook> hooks;
    return hooks;
}
}  // namespace

void SetMessageHook(HWND wnd, UINT msg, const void* owner, TMessageHook hook) {
    // A second hook for the same pair replaces the first, even another owner's.
    Hooks()[{wnd, msg}] = THook{owner, std::move(hook)};
}

void RemoveMessageHooks(const void* owner) {
    // The owner is only an address to compare, never dereferenced.
    std::erase_if(Hooks(), [owner](const auto& h) { return h.second.owner == owner; });
}

// The system reuses window handles: a hook left behind would answer for a later window.
void RemoveWindowHooks(HWND wnd) {
    std::erase_if(Hooks(), [wnd](const auto& h) { return h.first.first == wnd; });
}

bool MessageHooked(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    const auto it = Hooks().find({wnd, msg});
    if (it == Hooks().end()) return false;
    // A copy: what the hook does (a menu's loop, say) may change the hooks meanwhile.
    const TMessageHook hook = it->second.hook;
    Guarded([&] { hook(wp, lp); });
    // True says only that a hook was found; the hook has no say in it.
    return true;
}

}  // namespace win32
