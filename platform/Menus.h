#pragma once
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Component.h"

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
    ~TMenuItem() override;  // leaves its parent's list
    std::string Caption;    // "&" marks the access key; "-" alone makes a separator
    bool RadioItem = false;
    int GroupIndex = 0;
    std::intptr_t Tag = 0;
    bool Enabled = true;
    bool Visible = true;  // a hidden item is left out of the menu
    TBitmap Bitmap;       // drawn beside the caption, its Alpha saying what shows; empty for none
    TNotifyEvent OnClick;

    bool Checked() const { return FChecked; }
    // Ticking a radio item takes the tick from the others of its group.
    void SetChecked(bool v);

    void Add(TMenuItem* item);
    void Insert(int Index, TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int i) const { return FItems[static_cast<size_t>(i)]; }
    TMenuItem* Parent() const { return FParent; }
    bool IsSeparator() const { return Caption == "-"; }
    void Click();

private:
    bool FChecked = false;
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* AOwner);
    TMenuItem* Items() const { return FItems; }
    TNotifyEvent OnPopup;  // just before the menu opens, wherever it is opened from
    // Opens at the screen point, returns once the menu has closed, then runs the chosen item's OnClick.
    void Popup(std::int32_t X, std::int32_t Y);
    bool Showing() const { return FShowing; }

private:
    TMenuItem* FItems;
    bool FShowing = false;
};
