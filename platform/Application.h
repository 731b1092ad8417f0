#pragma once
#include <exception>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Forms.h"

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Prepares the application: COM for the user-interface thread among other things.
    void Initialize();
    template <class T>
    void CreateForm(T*& Reference) {
        T* form = TComponent::Create<T>(this);
        Reference = form;
        if (!MainForm) MainForm = form;
        form->DoCreate();
    }
    // Shows the main form, then dispatches messages until a terminate request arrives.
    void Run();
    // Posts a terminate request; it takes effect when control is back in the message loop.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    void ProcessMessages();

    // The system's plain box with one OK button.
    int MessageBox(const std::string& Text, const std::string& Caption);
    // The button pressed, as a modal result: mrOk, mrYes or mrNo.
    int MessageBox(const std::string& Text, const std::string& Caption, TMessageKind Kind, TMessageButtons Buttons);
    void ShowException(const std::exception& E);
    // Reports the exception being handled; for use inside a catch block.
    void HandleException();

    // Hides the application's own window, which carries the program's taskbar button; true
    // when it was visible until then.
    bool HideTaskbarButton();
    THandle Handle() const;
    THandle Icon() const;
    std::string ExeName() const;
    // Makes sure the program's own key among the user's settings in the system exists, creating
    // it when missing; a failure goes unreported. Nothing is kept in it.
    void EnsureVendorKey(const std::string& Vendor, const std::string& Product);
    std::string Title = "Blinkwood Divo";
    TForm* MainForm = nullptr;

private:
    bool FTerminated = false;
    bool FComInitialized = false;
};

class TScreen {
public:
    std::int32_t Width() const;
    std::int32_t Height() const;
    // The rectangle of all monitors together, in screen coordinates.
    TRect DesktopRect() const;
    // Each monitor's work area (what the taskbar leaves free), the primary one first.
    std::vector<TRect> WorkAreas() const;
};

class TMouse {
public:
    // Raises EOSError when the system cannot report the cursor (a locked workstation, say).
    TPoint CursorPos() const;
    // How far the mouse must move with a button down before a press becomes a drag.
    TPoint DragDistance() const;
};

extern TApplication* Application;
extern TScreen* Screen;
extern TMouse* Mouse;

// The plain message dialog: the application's title as caption, one OK button.
void ShowMessage(const std::string& Text);
