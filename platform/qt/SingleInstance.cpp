#include "platform/SingleInstance.h"

// A stand-in until the local socket comes: every start is the first.
TSingleInstance::TSingleInstance(const std::string& Name, const std::string& WindowClassName)
    : FName(Name), FWindowClassName(WindowClassName), FFirst(true) {}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::AskFirstToShowMenu() const { return false; }

void TSingleInstance::Answer(TForm& Window, std::function<void()> OnShowMenu) {
    FWindow = &Window;
    FOnShowMenu = std::move(OnShowMenu);
}
