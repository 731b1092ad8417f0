#include "platform/Menus.h"

#include "platform/Native.h"

void TMenuItem::SetChecked(bool v) {
    FChecked = v;
    if (!v || !RadioItem || !FParent) return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex) sibling->FChecked = false;
}

void TMenuItem::Add(TMenuItem* item) {
    item->FParent = this;
    FItems.push_back(item);
}

void TMenuItem::Click() {
    if (Enabled && OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(TComponent::Create<TMenuItem>(this)) {}

void TPopupMenu::Popup(std::int32_t X, std::int32_t Y) {
    // The shell can report a click on the icon while the menu is still open.
    if (FShowing) return;
    FShowing = true;
    TMenuItem* chosen = nullptr;
    try {
        chosen = native::TrackPopupMenu(*this, X, Y);
    } catch (...) {
        FShowing = false;
        throw;
    }
    FShowing = false;
    if (chosen) chosen->Click();
}
