#include "platform/Application.h"

#include "platform/Exception.h"
#include "platform/Native.h"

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
    std::string text = E.what();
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

TPoint TMouse::CursorPos() const { return native::CursorPos(); }
TPoint TMouse::DragDistance() const { return native::DragDistance(); }

void ShowMessage(const std::string& Text) {
    native::MessageBox(Text, Application ? Application->Title : std::string(), TMessageKind::Plain,
                       TMessageButtons::Ok);
}
