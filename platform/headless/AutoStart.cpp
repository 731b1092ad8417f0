/*
 * Simulates the autostart entry on the headless machine. The entry lives in M().autoStart, not in
 * the object, so every TAutoStart sees the same one. The other operations call Location first, so
 * a set LookupError throws before they record or change anything.
 */
#include "platform/AutoStart.h"

#include <cerrno>
#include <cstring>

#include "platform/Exception.h"
#include "platform/headless/Headless.h"
#include "platform/headless/State.h"

using namespace Headless;

// Nothing of its own: the entry is the machine's.
struct TNativeAutoStart {};

void TNativeAutoStartDeleter::operator()(TNativeAutoStart* a) const { delete a; }

TAutoStart::TAutoStart(TComponent* AOwner) : TComponent(AOwner), FNative(new TNativeAutoStart) {}

const TAutoStartWords& TAutoStart::Words() { return WindowsAutoStartWords; }

std::string TAutoStart::Location() {
    const TAutoStartEntry& e = M().autoStart;
    if (!e.LookupError.empty()) throw Exception(e.LookupError);
    return e.Location;
}

// An empty location reads as off, even with Present set.
bool TAutoStart::IsOn() { return !Location().empty() && M().autoStart.Present; }

void TAutoStart::On(const std::string& Program, const std::string& Folder) {
    Location();
    Record("AutoStart on " + Program + "|" + Folder);
    TAutoStartEntry& e = M().autoStart;
    if (!e.AccessError.empty()) throw Exception(e.AccessError);
    // A failed write returns quietly, already recorded but with the entry unchanged; a caller
    // finds out only by reading it back.
    if (e.WriteFails) return;
    e.Present = true;
    e.Program = Program;
    e.Folder = Folder;
}

bool TAutoStart::Off() {
    Location();
    Record("AutoStart off");
    TAutoStartEntry& e = M().autoStart;
    // Removing an absent entry fails as well, with ENOENT's text in lastError; OffFails supplies
    // the text only when the entry is present.
    if (!e.OffFails.empty() || !e.Present) {
        M().lastError = e.Present ? e.OffFails : std::strerror(ENOENT);
        return false;
    }
    e.Present = false;
    e.Program.clear();
    e.Folder.clear();
    return true;
}

TAutoStartTarget TAutoStart::Target() {
    Location();
    Record("AutoStart read");
    const TAutoStartEntry& e = M().autoStart;
    if (!e.AccessError.empty()) throw Exception(e.AccessError);
    return {e.Program, e.Folder};
}

namespace Headless {
TAutoStartEntry& AutoStartEntry() { return M().autoStart; }
}  // namespace Headless
