#pragma once
// The headless machine's state, shared by the backend's files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "platform/Foreground.h"
#include "platform/Forms.h"
#include "platform/Menus.h"
#include "platform/PixelMask.h"
#include "platform/Timers.h"
#include "platform/headless/Headless.h"

struct TNativeWindow {
    TForm* form = nullptr;
    THandle handle = 0;
    TRect bounds;
    bool visible = false;
    std::vector<TRect> dirty;
    std::optional<TPixelMask> region;
    std::string hint;  // what the hint window shows
    bool hintsActive = true;
    std::uint8_t alpha = 255;
    bool clickThrough = false;
    bool sessionNotified = false;  // the system tells it of the session's lock and unlock
};

struct TNativeTimer {
    TTimer* timer = nullptr;
    std::uint32_t interval = 0;
    std::uint64_t due = 0;
};

struct TNativeTrayIcon;
struct TNativeForegroundWatch {
    TForegroundWatch* watch = nullptr;
};
class TSingleInstance;

namespace Headless {

struct Machine {
    std::vector<std::string> log;
    TPoint screen{1024, 768};
    TRect desktop{0, 0, 1024, 768};
    TPoint cursor{0, 0};
    bool cursorAvailable = true;
    bool mouseMovesReported = false;  // the program asked to hear of every move of the mouse
    std::uint64_t cursorReads = 0;
    std::uint64_t timerEvents = 0;  // the program's wake-ups
    std::string exeName = "C:\\Program Files\\Blinkwood Divo\\divo.exe";
    std::uint64_t now = 0;
    std::uint32_t timerLatency = 0;  // how late a timer started now fires first
    std::uint64_t painted = 0;
    THandle nextHandle = 0x1000;
    bool appVisible = false;
    std::map<THandle, TNativeWindow*> windows;
    std::vector<TNativeTimer*> timers;
    std::function<TMenuItem*(TPopupMenu&, TPoint)> popupChoice;
    std::function<void(const std::string&, const std::string&)> messageBoxHook;
    int messageBoxAnswer = mrNo;  // what the user answers a box that asks
    std::function<void(TForm&)> modalHandler;
    bool trayAccepted = true;                 // whether the shell takes icons
    std::vector<TNativeTrayIcon*> trayIcons;  // every tray icon's, live objects
    TNativeTrayIcon* trayShown = nullptr;     // the icon the shell shows
    std::string trayTip;                      // its tip, as the shell took it
    bool refuseShapes = false;                // the system refuses every window shape
    std::size_t shapePointLimit = SIZE_MAX;   // and those of more polygon points in all
    std::set<std::string> vendorKeys;         // "vendor/product", in lower case
    TAutoStartEntry autoStart;
    std::optional<TProgramFolders> folders;  // set by a test: where a Linux start keeps its files
    std::optional<std::pair<std::string, std::string>> failNextReplace;  // file (empty: any), reason
    std::optional<std::string> failNextDelete;
    int killAtFileStep = 0;  // counts down to the step at which the program is killed
    std::optional<std::pair<std::filesystem::path, std::string>> failReads;  // the file, and why reads fail
    std::string lastError;                    // the system's text for the last failed call
    std::vector<TSingleInstance*> instances;  // live objects, the first of a name first
    TNativeWindow* capture = nullptr;         // the window that has the mouse
    std::vector<TRect> workAreas;             // empty: the desktop is one monitor's
    std::vector<TRect> monitors;              // the same, for the monitors' whole rectangles
    std::optional<TForegroundWindow> foreground;
    TShellState shellState = TShellState::Normal;
    std::vector<TNativeForegroundWatch*> foregroundWatches;  // live objects
    std::int32_t dpi = 96;                                   // every monitor's
    TWinControl* focused = nullptr;                          // the control that has the keyboard
    std::map<std::string, TBitmap> decodedPictures;
    std::function<std::optional<std::string>(TOpenDialog&)>
        openDialogHandler;  // what the system's decoder gives, by file name
};

Machine& M();
constexpr THandle AppHandle = 0x10;
std::string Lower(std::string s);
void Record(std::string entry);
// Runs an event as the message loop would: an escaping error gets the default report.
void Deliver(const std::function<void()>& event);
// The hint window follows the mouse.
void MouseMoved(TNativeWindow& w, std::int32_t x, std::int32_t y);

}  // namespace Headless
