/*
 * Answers the toolkit's native calls from the simulated machine's state, M(), instead of a real
 * desktop. Some calls only leave a record or set a flag there, and nothing here waits for input:
 * the message loop paints what is pending and returns.
 */
#include <utility>

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/headless/State.h"

bool DivoEmbeddedResource(const char* name, const unsigned char** data, std::size_t* size);

using namespace Headless;

namespace native {

bool InitializeApplication() { return false; }
void FinalizeApplication(bool) {}
THandle ApplicationHandle() { return AppHandle; }
void ShowApplicationWindow(const std::string&) { M().appVisible = true; }
bool ApplicationWindowVisible() { return M().appVisible; }
// Yields the visibility from before the call, so a second hide in a row gives false.
bool HideApplicationWindow() { return std::exchange(M().appVisible, false); }
THandle ApplicationIcon() { return 0x20; }
std::string ExeName() { return M().exeName; }
void RunMessageLoop(TApplication&) { PaintPending(); }
void WakeMessageLoop() { Record("Terminate"); }
void ProcessMessages() { PaintPending(); }

int MessageBox(const std::string& text, const std::string& caption, TMessageKind, TMessageButtons buttons) {
    Record("MessageBox " + caption + "|" + text);
    // The hook runs before the answer is read, so it can still choose the answer to this very box.
    if (M().messageBoxHook) M().messageBoxHook(text, caption);
    return buttons == TMessageButtons::Ok ? mrOk : M().messageBoxAnswer;
}

TPoint ScreenSize() { return M().screen; }
TRect DesktopRect() { return M().desktop; }
TPoint CursorPos() {
    // Counted before the check, so that refused reads count too.
    ++M().cursorReads;
    if (!M().cursorAvailable) throw EOSError("Can't read the cursor position: Access is denied");
    return M().cursor;
}

void ReportMouseMoves(bool on) { M().mouseMovesReported = on; }

void ShowBusyCursor(bool busy) { Record(busy ? "cursor busy" : "cursor normal"); }

std::vector<std::uint8_t> LoadResourceBytes(const std::string& name) {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // A missing resource throws, so an empty result means the resource itself has no bytes.
    if (!DivoEmbeddedResource(name.c_str(), &data, &size)) throw EFOpenError("Resource " + name + " not found");
    return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace native
