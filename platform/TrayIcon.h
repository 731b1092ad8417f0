#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/Component.h"

class TForm;
struct TNativeTrayIcon;  // the backend's icon
struct TNativeTrayIconDeleter {
    void operator()(TNativeTrayIcon* t) const;
};

using TTrayMouseEvent = std::function<void(TObject* Sender, TMouseButton Button)>;

// The program's icon in the notification area. Its owner is a form: the system tells that
// form's window about the icon.
class TTrayIcon : public TComponent {
public:
    explicit TTrayIcon(TComponent* AOwner);
    ~TTrayIcon() override;

    std::string Hint;  // the tip while the mouse rests on the icon
    THandle Icon = 0;
    TTrayMouseEvent OnMouseDown;  // a button pressed on the icon

    // Whether the program wants the icon on show; the shell may not have it yet.
    bool Visible() const { return FVisible; }
    // False when the shell refused it (still starting at log-on, say): it comes when the shell announces itself.
    bool Show();
    void Hide();
    // A new tip, told to the shell at once while the icon is on show.
    void SetHint(const std::string& Tip);

    // What the backend reports.
    void MouseDown(TMouseButton Button);
    // A new shell knows no icons: the one on show goes back.
    void ShellRestarted();

    TNativeTrayIcon* NativeTrayIcon() const { return FNative.get(); }

private:
    TNativeTrayIcon* Native();
    bool FVisible = false;
    std::unique_ptr<TNativeTrayIcon, TNativeTrayIconDeleter> FNative;
};
