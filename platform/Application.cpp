#include "platform/Application.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/Exception.h"
#include "platform/Native.h"
#include "platform/WakeSchedule.h"

TApplication* Application = nullptr;
static TScreen ScreenObject;
static TMouse MouseObject;
TScreen* Screen = &ScreenObject;
TMouse* Mouse = &MouseObject;

TApplication::TApplication() : TComponent(nullptr) {
    if (!Application) Application = this;
}

TApplication::~TApplication() {
    DestroyComponents();
    if (Application == this) Application = nullptr;
    native::FinalizeApplication(FComInitialized);
}

void TApplication::Initialize() { FComInitialized = native::InitializeApplication(); }

void TApplication::Run() {
    if (MainForm) {
        try {
            MainForm->Show();
        } catch (const std::exception& e) {
            ShowException(e);
        }
    }
    native::RunMessageLoop(*this);
}

void TApplication::Terminate() {
    FTerminated = true;
    native::WakeMessageLoop();
}

void TApplication::ProcessMessages() { native::ProcessMessages(); }

int TApplication::MessageBox(const std::string& Text, const std::string& Caption) {
    return MessageBox(Text, Caption, TMessageKind::Plain, TMessageButtons::Ok);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, TMessageKind Kind,
                             TMessageButtons Buttons) {
    return native::MessageBox(Text, Caption, Kind, Buttons);
}

void TApplication::ShowException(const std::exception& E) {
    // The library's own text for it ("std::bad_alloc") tells a user nothing.
    std::string text = dynamic_cast<const std::bad_alloc*>(&E) ? "Not enough memory" : E.what();
    if (!text.empty() && text.back() != '.') text += '.';
    native::MessageBox(text, Title, TMessageKind::Error, TMessageButtons::Ok);
}

void TApplication::HandleException() {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

bool TApplication::HideTaskbarButton() { return native::HideApplicationWindow(); }
THandle TApplication::Handle() const { return native::ApplicationHandle(); }
THandle TApplication::Icon() const { return native::ApplicationIcon(); }
std::string TApplication::ExeName() const { return native::ExeName(); }

std::int32_t TScreen::Width() const { return native::ScreenSize().x; }
std::int32_t TScreen::Height() const { return native::ScreenSize().y; }
TRect TScreen::DesktopRect() const { return native::DesktopRect(); }
std::vector<TRect> TScreen::WorkAreas() const { return native::MonitorWorkAreas(); }
std::int32_t TScreen::DpiAt(const TRect& r) const { return native::MonitorDpi(r); }
TRect TScreen::MonitorRect(const TRect& r) const { return native::MonitorRect(r); }
std::optional<TForegroundWindow> TScreen::Foreground() const { return native::ForegroundWindow(); }
TShellState TScreen::ShellState() const { return native::ShellState(); }

namespace {
int busyDepth = 0;
}

TBusyCursor::TBusyCursor() {
    if (busyDepth++ == 0) native::ShowBusyCursor(true);
}

TBusyCursor::~TBusyCursor() {
    if (--busyDepth == 0) native::ShowBusyCursor(false);
}

// A poll still running at exit belongs to a backend already gone: it is left to the system.
TMouse::~TMouse() {
    if (FPoll && FPoll->Enabled()) (void)FPoll.release();
}

TPoint TMouse::CursorPos() const { return native::CursorPos(); }

std::optional<TPoint> TMouse::TryCursorPos() const {
    try {
        return native::CursorPos();
    } catch (const EOSError&) {
        return std::nullopt;  // a locked workstation hides the cursor: it comes back by itself
    }
}

TPoint TMouse::DragDistance() const { return native::DragDistance(); }

TMouse::TWatch TMouse::WatchMoves(std::function<void(TPoint)> OnMove) {
    const std::uint32_t id = FNextId++;
    FWatches.emplace_back(id, std::move(OnMove));
    if (!FTold && !FPoll) FTold = native::WatchCursor([this] { Poll(); });
    if (FTold) return TWatch(id);
    if (!FPoll) {
        FPoll = std::make_unique<TTimer>(nullptr);
        FPoll->SetEnabled(false);
        FPoll->SetInterval(CursorPaceMs);
        FPoll->SetOnTimer([this](TObject*) { Poll(); });
    }
    if (FWatches.size() == 1) FLastMove = MonotonicNow();  // a first look comes at the 20 ms pace
    Pace();
    return TWatch(id);
}

void TMouse::Unwatch(std::uint32_t Id) {
    std::erase_if(FWatches, [Id](const auto& w) { return w.first == Id; });
    if (!FWatches.empty()) return;
    if (FTold) {
        native::UnwatchCursor();
        FTold = false;
    } else {
        Pace();  // stops the poll, which is kept: the last watch may end from inside a poll
    }
    FLast.reset();  // no one has watched since: what was seen is stale
}

std::optional<TPoint> TMouse::Poll() {
    const std::optional<TPoint> at = TryCursorPos();
    if (at && at != FLast) {
        FLast = at;
        FLastMove = MonotonicNow();
        // A handler may end its own watch, or another's: each is called by its id, from a copy.
        // The ids of the few watches there are sit on the stack, so that a move allocates nothing.
        std::array<std::uint32_t, 4> few{};
        std::vector<std::uint32_t> many;
        const std::size_t n = FWatches.size();
        std::uint32_t* ids = few.data();
        if (n > few.size()) {
            many.resize(n);
            ids = many.data();
        }
        for (std::size_t i = 0; i < n; ++i) ids[i] = FWatches[i].first;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t id = ids[i];
            const auto w =
                std::find_if(FWatches.begin(), FWatches.end(), [id](const auto& e) { return e.first == id; });
            if (w == FWatches.end()) continue;
            const std::function<void(TPoint)> handler = w->second;
            handler(*at);
        }
    }
    if (FPoll) Pace();
    return at;
}

void TMouse::Moved() {
    // Reports still queued when they were called off change nothing.
    if (!FMovesReported) return;
    FLastMove = MonotonicNow();
    Poll();
}

void TMouse::Pace() {
    if (FWatches.empty()) {
        FPoll->SetEnabled(false);
        ReportMoves(false);
        return;
    }
    TWakeState state;
    state.Now = MonotonicNow();
    state.CursorStillFor = state.Now - std::min(FLastMove, state.Now);
    FPoll->SetInterval(static_cast<std::uint32_t>(NextWake(state).At - state.Now));
    FPoll->SetEnabled(true);
    // While the mouse moves its reports come a thousand times a second: only the first is wanted.
    ReportMoves(CursorResting(*state.CursorStillFor));
}

void TMouse::ReportMoves(bool Report) {
    if (Report == FMovesReported) return;
    FMovesReported = Report;
    native::ReportMouseMoves(Report);
}

TMouse::TWatch& TMouse::TWatch::operator=(TWatch&& Other) noexcept {
    if (this != &Other) {
        if (FId && Mouse) Mouse->Unwatch(FId);
        FId = std::exchange(Other.FId, 0);
    }
    return *this;
}

TMouse::TWatch::~TWatch() {
    if (FId && Mouse) Mouse->Unwatch(FId);
}

void ShowMessage(const std::string& Text) {
    native::MessageBox(Text, Application ? Application->Title : std::string(), TMessageKind::Plain,
                       TMessageButtons::Ok);
}
