/*
 * Keeps menus as a tree of items and opens them through the native backend. Parent and child point
 * at each other with plain pointers, and an item's destructor undoes both links, so neither side
 * keeps a pointer to it. Popup waits in the backend until the menu has closed and then clicks the
 * chosen item.
 */
#include "platform/Menus.h"

#include <algorithm>

#include "platform/Native.h"
#include "platform/ScopeGuard.h"

void TMenuItem::SetChecked(bool v) {
    FChecked = v;
    if (!v || !RadioItem || !FParent) return;
    for (TMenuItem* sibling : FParent->FItems)
        if (sibling != this && sibling->RadioItem && sibling->GroupIndex == GroupIndex) sibling->FChecked = false;
}

TMenuItem::~TMenuItem() {
    for (TMenuItem* child : FItems) child->FParent = nullptr;
    if (FParent) std::erase(FParent->FItems, this);
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int Index, TMenuItem* item) {
    item->FParent = this;
    FItems.insert(FItems.begin() + Index, item);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    const auto i = std::find(FItems.begin(), FItems.end(), item);
    return i == FItems.end() ? -1 : static_cast<int>(i - FItems.begin());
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
    {
        // Runs on an exception too, and before Click below, so an item's handler finds Showing()
        // false and can open the menu again.
        const TScopeGuard shown([this] { FShowing = false; });
        if (OnPopup) OnPopup(this);
        chosen = native::TrackPopupMenu(*this, X, Y);
    }
    if (chosen) chosen->Click();
}
