#pragma once
#include <functional>
#include <string>

#include "platform/Types.h"

class TForm;

// One running program per user session: the first start holds the name while the object
// lives; a later start asks it to show its menu, so the user sees where it is.
class TSingleInstance {
public:
    // WindowClassName: the class of the first start's window, by which a later start finds it.
    TSingleInstance(const std::string& Name, const std::string& WindowClassName);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // False when another start of the session holds the name already.
    bool First() const { return FFirst; }
    // A later start: asks the first one to show its menu, without waiting for it; false when
    // it has no window to ask.
    bool AskFirstToShowMenu() const;
    // The first start: from now on a later start's request comes through the form's window
    // and runs OnShowMenu.
    void Answer(TForm& Window, std::function<void()> OnShowMenu);

    // What the backend reports: a later start asked.
    void ShowMenuAsked() const;

private:
    std::string FName, FWindowClassName;
    bool FFirst = false;
    THandle FHandle = 0;  // what the backend holds the name with
    TForm* FWindow = nullptr;
    std::function<void()> FOnShowMenu;
};
