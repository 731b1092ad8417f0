#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Component.h"
#include "platform/Surface.h"

class TForm;

// A visible element of a form. Graphic controls are painted by their form, in creation order.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TForm* Parent() const { return FParent; }
    std::int32_t Left() const { return FBounds.Left; }
    std::int32_t Top() const { return FBounds.Top; }
    // The size as given: the bounds' far edges saturate, the size does not shrink with them.
    std::int32_t Width() const { return FWidth; }
    std::int32_t Height() const { return FHeight; }
    bool Visible() const { return FVisible; }
    TRect BoundsRect() const { return FBounds; }

    void SetLeft(std::int32_t v) { SetBounds(v, Top(), Width(), Height()); }
    void SetTop(std::int32_t v) { SetBounds(Left(), v, Width(), Height()); }
    void SetWidth(std::int32_t v) { SetBounds(Left(), Top(), v, Height()); }
    void SetHeight(std::int32_t v) { SetBounds(Left(), Top(), Width(), v); }
    virtual void SetBounds(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h);
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    std::string Hint;
    bool ShowHint = false;
    TMouseEvent OnMouseDown;

    // Whether a mouse press at this form point lands on the control.
    virtual bool HitTest(std::int32_t x, std::int32_t y) const { return FVisible && FBounds.Contains(x, y); }
    // Paints the part of the control inside clip; clip lies within the control's bounds.
    virtual void Paint(TSurface& surface, const TRect& clip) const;
    // Graphic controls draw into the form's back buffer; the others are the system's own windows.
    virtual bool IsGraphic() const { return true; }

protected:
    void Invalidate() const;
    virtual void VisibleChanged() {}
    virtual void BoundsChanged() {}

private:
    TForm* FParent = nullptr;
    TRect FBounds;
    std::int32_t FWidth = 0, FHeight = 0;
    bool FVisible = true;
};

class TPicture {
public:
    // Replaces the picture with the file's bitmap, within LoadBitmapFile's limits; on any error the old
    // picture stays.
    void LoadFromFile(const std::string& fileName);
    // Replaces the picture with one of the program's own picture resources.
    void LoadFromResourceName(const std::string& name);
    void Assign(TBitmap bmp);
    const TBitmap& Bitmap() const { return FBitmap; }
    std::int32_t Width() const { return FBitmap.Width; }
    std::int32_t Height() const { return FBitmap.Height; }
    std::function<void()> OnChange;

private:
    TBitmap FBitmap;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    TPicture Picture;
    bool AutoSize = false;
    bool Transparent = false;
    void Paint(TSurface& surface, const TRect& clip) const override;

private:
    void PictureChanged();
};

enum class TShapeType { stRectangle, stEllipse };

class TShape : public TControl {
public:
    explicit TShape(TComponent* AOwner) : TControl(AOwner) {}
    TShapeType Shape = TShapeType::stRectangle;
    TColor BrushColor = clWhite;
    TColor PenColor = clBlack;
    std::int32_t PenWidth = 1;
    void Paint(TSurface& surface, const TRect& clip) const override;
};

class TStrings {
public:
    int Count() const { return static_cast<int>(FLines.size()); }
    const std::string& operator[](int i) const { return FLines[static_cast<size_t>(i)]; }
    void Add(const std::string& s);
    void Clear();
    // Reads the whole file as 8-bit text, one entry per line (CRLF, LF or CR).
    void LoadFromFile(const std::string& fileName);
    std::string Text() const;
    std::function<void()> OnChange;

private:
    std::vector<std::string> FLines;
};

struct TNativeControl;  // the backend's child window
struct TNativeControlDeleter {
    void operator()(TNativeControl* c) const;
};

struct TFont {
    std::string Name = "MS Sans Serif";
    std::int32_t Height = 13;  // pixels
    bool Bold = false;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;
};

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Text drawn by its form over the pictures, in creation order. Only a label with a handler
// takes the mouse: the others leave it to what lies beneath.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner) : TControl(AOwner) {}
    std::string Caption;
    TFont Font;
    TAlignment Alignment = TAlignment::taLeftJustify;
    bool Transparent = false;
    TNotifyEvent OnClick;  // a left press on the label
    bool HitTest(std::int32_t x, std::int32_t y) const override {
        return (OnClick || OnMouseDown) && TControl::HitTest(x, y);
    }
};

// A control that is a window of the system's own: the form creates it with its own window.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner) : TControl(AOwner) {}
    ~TWinControl() override;
    bool IsGraphic() const override { return false; }
    bool HitTest(std::int32_t, std::int32_t) const override { return false; }
    TFont Font;
    int TabOrder = 0;
    TNotifyEvent OnClick;
    // What the user did to the system's control, as the backend reports it.
    virtual void Click();
    // Whether the control has the keyboard; SetFocus gives it, raising Exception when the control
    // has no window yet (its form not shown) or is hidden.
    bool Focused() const;
    void SetFocus();
    void HandleNeeded();
    TNativeControl* NativeControl() const { return FNative.get(); }

protected:
    // Hands the current state to the system's control, once it exists.
    void Changed();
    void VisibleChanged() override { Changed(); }
    void BoundsChanged() override { Changed(); }

private:
    std::unique_ptr<TNativeControl, TNativeControlDeleter> FNative;
};

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner) : TWinControl(AOwner) {}
    std::string Caption;
    bool Default = false;
    int ModalResult = mrNone;
    void Click() override;  // also ends its modal form with ModalResult
};

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {}
    std::string Caption;
    bool Checked() const { return FChecked; }
    // Selecting takes the selection from the siblings and, only when it was not selected
    // before, runs OnClick.
    void SetChecked(bool v);
    void Click() override { SetChecked(true); }

private:
    bool FChecked = false;
};

// A slider along a range of whole numbers.
class TTrackBar : public TWinControl {
public:
    explicit TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {}
    int Position() const { return FPosition; }
    // The range, and a position within it; the program's own setting runs no OnChange.
    void SetRange(int Min, int Max);
    void SetPosition(int v);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    TNotifyEvent OnChange;
    // Where the user moved the slider, as the backend reports it: runs OnChange when it differs.
    void UserChanged(int v);

private:
    int FMin = 0, FMax = 10, FPosition = 0;
};

// A box that turns over its check at each click.
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {}
    std::string Caption;
    bool Checked() const { return FChecked; }
    // The program's own setting runs no OnClick: that is for the user's clicks.
    void SetChecked(bool v);
    void Click() override;

private:
    bool FChecked = false;
};

// A single-line text box.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner) : TWinControl(AOwner) {}
    const std::string& Text() const { return FText; }
    // Runs OnChange when the text differs; the program may set more than MaxLength.
    void SetText(const std::string& v);
    int MaxLength = 0;  // how many characters the user may type; 0 (or less): no limit
    TNotifyEvent OnChange;
    // What the user made of the text, as the backend reports it: runs OnChange when it differs.
    void UserChanged(const std::string& v);

private:
    std::string FText;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    TStrings Lines;
    bool WordWrap = true;
    bool ReadOnly = false;
    bool VerticalScrollBar = false;
};
