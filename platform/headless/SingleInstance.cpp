#include "platform/SingleInstance.h"

#include <algorithm>

#include "platform/Forms.h"
#include "platform/headless/State.h"

using namespace Headless;

TSingleInstance::TSingleInstance(const std::string& Name, const std::string& WindowClassName)
    : FName(Name), FWindowClassName(WindowClassName) {
    FFirst = std::none_of(M().instances.begin(), M().instances.end(),
                          [&](const TSingleInstance* i) { return i->FName == Name; });
    M().instances.push_back(this);
    Record("Instance " + Name + (FFirst ? " first" : " already running"));
}

TSingleInstance::~TSingleInstance() { std::erase(M().instances, this); }

namespace {
// Whether the form is still there with a window of the class; it may be gone before the instance.
bool HasWindow(const TForm* form, const std::string& windowClass) {
    return std::any_of(M().windows.begin(), M().windows.end(),
                       [&](const auto& w) { return w.second->form == form && form->WindowClassName == windowClass; });
}
}  // namespace

// Delivered at once: the headless machine has one process, which stands for both starts.
bool TSingleInstance::AskFirstToShowMenu() const {
    Record("Ask " + FName + " to show the menu");
    for (const TSingleInstance* i : M().instances) {
        if (i->FName != FName || !HasWindow(i->FWindow, FWindowClassName)) continue;
        Deliver([i] { i->ShowMenuAsked(); });
        PaintPending();
        return true;
    }
    return false;
}

void TSingleInstance::Answer(TForm& Window, std::function<void()> OnShowMenu) {
    FWindow = &Window;
    FOnShowMenu = std::move(OnShowMenu);
}
