/*
 * Keeps the wish to show a tray icon apart from the backend's icon, which the first Show or Hide
 * creates and later calls reuse. FVisible stays true even when the shell refuses the icon, so
 * ShellRestarted knows to add it again.
 */
#include "platform/TrayIcon.h"

#include "platform/Exception.h"
#include "platform/Forms.h"
#include "platform/Native.h"

void TNativeTrayIconDeleter::operator()(TNativeTrayIcon* t) const { native::DestroyTrayIcon(t); }

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner) {}

TTrayIcon::~TTrayIcon() = default;

TNativeTrayIcon* TTrayIcon::Native() {
    if (!FNative) {
        auto* window = dynamic_cast<TForm*>(Owner());
        // An icon without an owner ends here too: dynamic_cast turns null into null.
        if (!window) throw Exception("The tray icon " + Name + " has no form to tell about it");
        FNative.reset(native::CreateTrayIcon(*this, *window));
    }
    return FNative.get();
}

bool TTrayIcon::Show() {
    FVisible = true;
    return native::AddTrayIcon(Native());
}

// Asked of the shell even when it never took the icon: it answers that it has none.
void TTrayIcon::Hide() {
    FVisible = false;
    native::RemoveTrayIcon(Native());
}

void TTrayIcon::SetHint(const std::string& Tip) {
    if (Tip == Hint) return;
    Hint = Tip;
    // While hidden, the tip is only stored.
    if (FVisible && FNative) native::ModifyTrayIcon(FNative.get());
}

void TTrayIcon::MouseDown(TMouseButton Button) {
    if (OnMouseDown) OnMouseDown(this, Button);
}

void TTrayIcon::ShellRestarted() {
    if (FVisible) native::AddTrayIcon(FNative.get());
}
