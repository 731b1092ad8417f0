/*
 * Runs the dialog in which a picture becomes a face with two eyes. Both Prepare overloads show the
 * picture through ShowFace, which lays out the whole form, and then clear the eyes with
 * StartAgainClick. A change to the cut goes through Recut, which rebuilds FPrepared and shows it
 * again. FEyes counts the eyes placed: below two, left clicks place eyes; at two, FFace holds
 * their sizes, and the whites and pupils are drawn from it. Clicks and sizes are kept in the
 * face's own pixels, and FZoom turns them into the form's.
 */
#include "newface/NewFaceForm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "config/Settings.h"
#include "eyes/Blink.h"
#include "eyes/Pupils.h"
#include "newface/EyeWhites.h"
#include "platform/Application.h"
#include "platform/DpiLayout.h"
#include "platform/Exception.h"
#include "platform/Keys.h"

namespace {

constexpr std::int32_t MinClientWidth = 420;
constexpr std::int32_t Margin = 8;
constexpr TColor OutlineColor = 0x0060FF;  // a blue the eye finds on skin and on the checkers

constexpr std::int32_t ZoomTo = 200;       // a smaller picture is shown larger, by a whole factor
constexpr std::int32_t ColumnWidth = 170;  // the cut-out choices beside the picture
// The slider ends at 8 + 90 + 30 = 128, so a row moved in ShowFace may need a new height here.
constexpr std::int32_t ColumnHeight = 128;
constexpr std::int32_t TextHeight = 28;  // two lines

// Rounds down where C++ division rounds toward zero: FloorDiv(-1, 3) is -1, not 0, so a point just
// left of the picture is not taken for its first column. b must be positive.
std::int32_t FloorDiv(std::int32_t a, std::int32_t b) { return a / b - (a % b != 0 && a < 0); }

// Inside the outline the picture, each pixel a Zoom x Zoom block; outside it a checkered ground,
// as the desktop will show through there, and a line around the outline.
TBitmap OutlinePreview(const TBitmap& face, const TPixelMask& fill, std::int32_t zoom) {
    TBitmap out;
    out.Width = face.Width * zoom;
    out.Height = face.Height * zoom;
    out.Pixels.resize(std::size_t(out.Width) * std::size_t(out.Height));
    // Takes zoomed coordinates. The neighbours of a border pixel may be at -1 or just past the far
    // side, which is why it rounds down.
    auto in = [&](std::int32_t x, std::int32_t y) { return fill.Contains(FloorDiv(x, zoom), FloorDiv(y, zoom)); };
    for (std::int32_t y = 0; y < out.Height; ++y)
        for (std::int32_t x = 0; x < out.Width; ++x) {
            std::uint32_t& p = out.Pixels[size_t(y) * size_t(out.Width) + size_t(x)];
            // The line is drawn on ground pixels that share a side with the face, so it hides
            // nothing of the face and stays one pixel thick at any zoom. Where the face reaches
            // the picture's border there is no ground left for it.
            if (in(x, y))
                p = face.Pixel(x / zoom, y / zoom);
            else if (in(x - 1, y) || in(x + 1, y) || in(x, y - 1) || in(x, y + 1))
                p = OutlineColor;
            else
                p = ((x / 8 + y / 8) % 2) ? 0xD8D8D8 : 0xFFFFFF;
        }
    return out;
}

}  // namespace

TNewFaceForm::TNewFaceForm(TComponent* AOwner) : TForm(AOwner) {
    Caption = NewFaceCaption;
    BorderStyle = TBorderStyle::bsDialog;
    Position = TPosition::poDesktopCenter;
    // Lets the form see a key before the focused control does, so Page Up and Page Down size the
    // eyes even while a name is being typed.
    KeyPreview = true;
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    CreateControls();
}

// The order of creation is the order of the layers: the picture, then the whites, then the pupils
// on top of them.
void TNewFaceForm::CreateControls() {
    Picture = Create<TImage>(this);
    Picture->Name = "Picture";
    Picture->AutoSize = true;
    // A press on the picture or a pupil comes in the control's coordinates: make them the form's.
    const TMouseEvent forward = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        const auto* c = static_cast<const TControl*>(s);
        FormMouseDown(this, b, sh, x + c->Left(), y + c->Top());
    };
    Picture->OnMouseDown = forward;
    CreateWhites(forward);
    auto pupil = [&](const char* name) {
        TShape* s = Create<TShape>(this);
        s->Name = name;
        s->Shape = TShapeType::stEllipse;
        s->BrushColor = clBlack;
        s->PenColor = clBlack;
        s->OnMouseDown = forward;
        s->Hide();
        return s;
    };
    Pupil1 = pupil("Pupil1");
    Pupil2 = pupil("Pupil2");
    auto label = [&](const char* name) {
        TLabel* l = Create<TLabel>(this);
        l->Name = name;
        return l;
    };
    Instructions = label("Instructions");
    Notice = label("Notice");
    Notice->Caption = PiecesLeftOutText;
    NameLabel = label("NameLabel");
    NameLabel->Caption = "&Name:";

    NameEdit = Create<TEdit>(this);
    NameEdit->Name = "NameEdit";
    NameEdit->MaxLength = static_cast<int>(MaxFaceNameLength);
    NameEdit->TabOrder = 0;
    ExpressionsBox = Create<TCheckBox>(this);
    ExpressionsBox->Name = "ExpressionsBox";
    ExpressionsBox->Caption = "Show &expressions";
    ExpressionsBox->TabOrder = 1;
    auto button = [&](const char* name, const char* caption, int tab, TNotifyEvent click) {
        TButton* b = Create<TButton>(this);
        b->Name = name;
        b->Caption = caption;
        b->TabOrder = tab;
        b->OnClick = std::move(click);
        return b;
    };
    OKButton = button("OKButton", "OK", 2, [this](TObject* s) { OKClick(s); });
    OKButton->Default = true;
    StartAgainButton = button("StartAgainButton", "&Start again", 3, [this](TObject* s) { StartAgainClick(s); });
    // Needs no handler, since its ModalResult closes the dialog. OK has to check first, so OKClick
    // sets the result itself.
    CancelButton = button("CancelButton", "Cancel", 4, nullptr);
    CancelButton->ModalResult = mrCancel;
    CreateCutOutControls();
}

// These controls stay hidden until ShowFace is called with CutOut true, that is, when there is a
// source picture to cut again.
void TNewFaceForm::CreateCutOutControls() {
    auto radio = [&](const char* name, const char* caption, int tab) {
        TRadioButton* r = Create<TRadioButton>(this);
        r->Name = name;
        r->Caption = caption;
        r->TabOrder = tab;
        r->OnClick = [this](TObject*) { CutOutChanged(); };
        r->Hide();
        return r;
    };
    CutBackground = radio("CutBackground", "Cut away the &background", 5);
    CutOval = radio("CutOval", "An &oval", 6);
    CutWhole = radio("CutWhole", "The &whole picture", 7);
    ToleranceLabel = Create<TLabel>(this);
    ToleranceLabel->Name = "ToleranceLabel";
    ToleranceLabel->Hide();
    Tolerance = Create<TTrackBar>(this);
    Tolerance->Name = "Tolerance";
    Tolerance->TabOrder = 8;
    Tolerance->SetRange(0, MaxTolerance);
    // Set before OnChange is, so the starting value can't call CutOutChanged.
    Tolerance->SetPosition(DefaultTolerance);
    Tolerance->OnChange = [this](TObject*) { CutOutChanged(); };
    Tolerance->Hide();
}

std::string KeptText(std::int32_t Percent) {
    return "The outline keeps " + std::to_string(Percent) + "% of the face: the rest did not fit a window's outline.";
}
std::string EnlargedText(std::int32_t Factor) {
    return "The picture is small: it was enlarged " + std::to_string(Factor) + "x.";
}

void TNewFaceForm::Prepare(const TBitmap& Face, const TPixelMask& Fill, bool PiecesLeftOut,
                           const std::string& FaceName) {
    // With no source, CutOutChanged and ToggleRegion return at once: the outline given here is
    // final.
    FSource = {};
    ShowFace(Face, Fill, PiecesLeftOut ? PiecesLeftOutText : "", false);
    NameEdit->SetText(FaceName);
    FFace = TNewFace{};
    StartAgainClick(this);
}

// The first cut runs outside any try, so its Exception goes to the caller; Recut turns later ones
// into a notice. Source is moved from only after the cut has read it.
void TNewFaceForm::Prepare(TBitmap Source, const std::string& FileName, const std::string& FaceName) {
    const TCutOutStart start = StartingCutOut(Source);
    FChoice = TCutOutChoice{start.Shape, DefaultTolerance, {}};
    // The cache is handed to every cut of one picture, so a new picture starts with an empty one.
    FOutlines = {};
    FPrepared = PrepareFacePicture(Source, FChoice, FileName, &FOutlines);
    FSource = std::move(Source);  // kept for recutting; a large picture is not held twice
    FFileName = FileName;
    FStartWhy = start.Why;
    FProblem.clear();
    // Set before any handler is given a chance to recut.
    const TNotifyEvent changed = CutBackground->OnClick;
    for (TRadioButton* r : {CutBackground, CutOval, CutWhole}) r->OnClick = nullptr;
    (start.Shape == TCutOut::Oval ? CutOval : CutBackground)->SetChecked(true);
    // The three buttons share one handler, so the one taken from CutBackground serves them all.
    for (TRadioButton* r : {CutBackground, CutOval, CutWhole}) r->OnClick = changed;
    Tolerance->SetPosition(FChoice.Tolerance);
    // Fills FNameWords, which ShowCut puts into the notice, so it has to come first.
    NameEdit->SetText(SavedName(FaceName, FNameWords));
    ShowCut();
    FFace = TNewFace{};
    StartAgainClick(this);
}

// The name the face would be saved under, and what was changed to get it.
std::string TNewFaceForm::SavedName(const std::string& Typed, std::string& Words) const {
    // Without a UniqueName function the clean name is used as it is.
    const std::string clean = CleanFaceName(Typed);
    const std::string saved = UniqueName ? UniqueName(clean) : clean;
    // Spaces at either end are left out of the comparison: "  Cat " cleaned to "Cat" is not worth
    // a message. A name of spaces alone is compared as an empty one.
    const std::size_t first = Typed.find_first_not_of(' '), last = Typed.find_last_not_of(' ');
    const std::string trimmed = first == std::string::npos ? std::string() : Typed.substr(first, last + 1 - first);
    std::vector<std::string> words;
    if (clean != trimmed && trimmed.size() > MaxFaceNameLength)
        words.push_back("The name is cut to " + std::to_string(MaxFaceNameLength) + " characters.");
    else if (clean != trimmed)
        words.push_back("The name is cleaned to \"" + clean + "\".");
    if (saved != clean) words.push_back("\"" + clean + "\" is taken: it is saved as \"" + saved + "\".");
    Words.clear();
    for (const std::string& w : words) Words.append(Words.empty() ? "" : " ").append(w);
    return saved;
}

void TNewFaceForm::CutOutChanged() {
    if (FSource.Empty()) return;
    const TCutOut shape = CutOval->Checked()    ? TCutOut::Oval
                          : CutWhole->Checked() ? TCutOut::Whole
                                                : TCutOut::Background;
    // Moving the tolerance alone keeps the words on why this cut was the first one offered.
    if (shape != FChoice.Shape) FStartWhy.clear();  // the user's own choice now
    FChoice.Shape = shape;
    FChoice.Tolerance = Tolerance->Position();
    Recut();
}

void TNewFaceForm::ToggleRegion(TPoint At) {
    if (FSource.Empty() || FChoice.Shape != TCutOut::Background) return;
    // Kept as a pixel of the source, because the next cut may crop or scale the picture
    // differently. SourcePixel needs the cut the user clicked on, so it runs before Recut replaces
    // FPrepared. The list grows until Prepare starts a new one, and each cut is given all of it.
    FChoice.Toggles.push_back(SourcePixel(FPrepared, At));
    Recut();
}

void TNewFaceForm::Recut() {
    // The old place and size are copied now: shown refers into FPrepared, which the cut below
    // overwrites.
    const TRect before = FPrepared.Source;
    const TBitmap& shown = FPrepared.Picture;
    const std::int32_t width = shown.Width, height = shown.Height;
    try {
        // If this throws, the assignment doesn't happen and FPrepared is still the last good cut,
        // while FChoice already holds the new choice.
        FPrepared = PrepareFacePicture(FSource, FChoice, FFileName, &FOutlines);
        FProblem.clear();
    } catch (const Exception& e) {
        // The last face that could be one stays shown, and OK says why it can't be this one.
        FProblem = e.Message();
        // Notice is two lines high, so the message is made to run on as one text.
        std::replace(FProblem.begin(), FProblem.end(), '\n', ' ');
    }
    ShowCut();
    // Eyes placed on another picture would be somewhere else on this one.
    if (FEyes > 0 &&
        (before != FPrepared.Source || width != FPrepared.Picture.Width || height != FPrepared.Picture.Height))
        StartAgainClick(this);
}

void TNewFaceForm::ShowCut() {
    std::string notes = FProblem;
    const auto add = [&](const std::string& s) { notes += (notes.empty() ? "" : " ") + s; };
    // A problem stands alone: the other notes would describe the cut still shown, not the one that
    // failed.
    if (FProblem.empty()) {
        if (!FStartWhy.empty()) add(FStartWhy);
        if (!FNameWords.empty()) add(FNameWords);
        if (FPrepared.LineArt) add(LineArtText);
        if (FPrepared.Enlarged > 1) add(EnlargedText(FPrepared.Enlarged));
        // Below 98 percent the loss is told in any case; at 98 or 99 only when pieces were left
        // out.
        if (FPrepared.KeptPercent < 100 && (FPrepared.Outline.PiecesLeftOut || FPrepared.KeptPercent < 98))
            add(KeptText(FPrepared.KeptPercent));
    }
    ShowFace(FPrepared.Picture, FPrepared.Fill, notes, true);
}

// Places everything from the zoomed picture's size downwards, so it can run again after each cut,
// whatever size that has.
void TNewFaceForm::ShowFace(const TBitmap& Face, const TPixelMask& Fill, const std::string& Notes, bool CutOut) {
    FFill = Fill;
    const auto S = [this](std::int32_t v) { return ScaleForLayout(v, Dpi); };
    const std::int32_t longer = std::max(Face.Width, Face.Height);
    // Rounds up, so the longer side reaches at least ZoomTo: 60 x 45 gives (200 + 59) / 60 = 4 and
    // is shown as 240 x 180. From 200 pixels on this part is 1, and the factor for the DPI may
    // still be larger.
    FZoom = std::max(PictureFactorForDpi(Dpi), longer > 0 && longer < ZoomTo ? (ZoomTo + longer - 1) / longer : 1);
    if (Dpi != 96)
        for (TControl* c : Controls()) {
            // Scaled from a default font's height and not from the label's own, or each call would
            // enlarge the text further.
            if (auto* l = dynamic_cast<TLabel*>(c)) l->Font.Height = S(TFont{}.Height);
            if (auto* w = dynamic_cast<TWinControl*>(c)) w->Font.Height = S(TFont{}.Height);
        }
    Picture->Picture.Assign(OutlinePreview(Face, Fill, FZoom));
    const std::int32_t margin = S(Margin), columnWidth = S(ColumnWidth);
    const std::int32_t shownWidth = Face.Width * FZoom, column = shownWidth + margin;
    // At 96 DPI a picture shown 240 wide needs 240 + 8 + 170 + 8 = 426, just over the minimum of
    // 420.
    const std::int32_t w = std::max(S(MinClientWidth), CutOut ? column + columnWidth + margin : shownWidth);
    const bool background = CutOut && FChoice.Shape == TCutOut::Background;
    CutBackground->SetBounds(column, margin, columnWidth, S(20));
    CutOval->SetBounds(column, margin + S(22), columnWidth, S(20));
    CutWhole->SetBounds(column, margin + S(44), columnWidth, S(20));
    ToleranceLabel->Caption = "Tolerance: " + std::to_string(FChoice.Tolerance);
    ToleranceLabel->SetBounds(column + S(4), margin + S(74), columnWidth - S(4), S(16));
    Tolerance->SetBounds(column, margin + S(90), columnWidth, S(30));
    for (TControl* c : std::initializer_list<TControl*>{CutBackground, CutOval, CutWhole}) c->SetVisible(CutOut);
    // The tolerance is offered for the background cut alone.
    ToleranceLabel->SetVisible(background);
    Tolerance->SetVisible(background);
    InvalidateRect(ToleranceLabel->BoundsRect());
    const std::int32_t textHeight = S(TextHeight), gap = S(4);
    // The text starts below the taller of the picture and the column beside it, so a flat picture
    // doesn't pull it up over the slider.
    const std::int32_t top = std::max(Face.Height * FZoom, CutOut ? S(ColumnHeight) : 0) + margin;
    Instructions->SetBounds(margin, top, w - 2 * margin, textHeight);
    Notice->Caption = Notes;
    Notice->SetBounds(margin, top + textHeight + gap, w - 2 * margin, textHeight);
    Notice->SetVisible(!Notes.empty());
    // Without a notice the rows below close up: at 96 DPI the name is 32 below top, with a notice
    // 64.
    const std::int32_t row = top + textHeight + gap + (Notes.empty() ? 0 : textHeight + gap);
    NameLabel->SetBounds(margin, row + S(3), S(44), S(16));
    NameEdit->SetBounds(margin + S(48), row, S(170), S(22));
    ExpressionsBox->SetBounds(margin + S(230), row + S(2), w - 2 * margin - S(230), S(18));
    const std::int32_t buttons = row + S(34), bw = S(80), bh = S(25);
    // The buttons are placed from the right edge: at 96 DPI and w = 420 Cancel is at 332, Start
    // again at 244 and OK at 156.
    CancelButton->SetBounds(w - margin - bw, buttons, bw, bh);
    StartAgainButton->SetBounds(w - 2 * margin - 2 * bw, buttons, bw, bh);
    OKButton->SetBounds(w - 3 * margin - 3 * bw, buttons, bw, bh);
    SetClientSize(w, buttons + bh + margin);
    InvalidateRect({0, 0, w, buttons + bh + margin});
}

void TNewFaceForm::Say(const std::string& Text) {
    Instructions->Caption = Text;
    InvalidateRect(Instructions->BoundsRect());
}

// Takes back the eyes alone; the cut, the name and the expressions box stay as they are.
void TNewFaceForm::StartAgainClick(TObject*) {
    FEyes = 0;
    // Ends the calls to PlacePupilsAt, which are of use only while both eyes are placed.
    FCursorWatch = {};
    FWhiteDrag.Active = false;
    White1->Hide();
    White2->Hide();
    Pupil1->Hide();
    Pupil2->Hide();
    Say(ClickLeftEye);
}

void TNewFaceForm::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // Tried before the picture's bounds are checked, as the edge of a white can be grabbed from a
    // little outside the picture too.
    if (Button == TMouseButton::mbLeft && FEyes == 2 && GrabWhite(X, Y)) return;
    if (Button == TMouseButton::mbRight && Picture->BoundsRect().Contains(X, Y)) return ToggleRegion(PictureAt(X, Y));
    if (Button != TMouseButton::mbLeft || FEyes == 2 || !Picture->BoundsRect().Contains(X, Y)) return;
    const TPoint at = PictureAt(X, Y);
    if (!FFill.Contains(at.x, at.y)) return Say(OnBackground);
    // The eyes share one height in a face's section: what keeps them apart is the distance across.
    if (FEyes == 1 && std::abs(at.x - FClicks[0].x) < LeastEyeDistance()) return Say(TooClose);
    // FEyes is both count and index: the clicks go to FClicks[0] and FClicks[1], and a third can't
    // get here because FEyes == 2 has returned above.
    FClicks[FEyes++] = at;
    if (FEyes == 1) {
        // The first eye shows where it was put until the second is, in the middle of its block.
        Pupil1->SetBounds(Picture->Left() + at.x * FZoom + FZoom / 2 - 2, Picture->Top() + at.y * FZoom + FZoom / 2 - 2,
                          5, 5);
        Pupil1->Show();
        return Say(ClickRightEye);
    }
    // Has to come before the whites and pupils are placed, since both are drawn from FFace.
    SuggestEyes(FClicks[0], FClicks[1], FFace);
    PlaceWhites();
    Pupil2->Show();
    // Puts the pupils in place now; the watch alone would leave them until the cursor next moves.
    if (const std::optional<TPoint> cursor = Mouse->TryCursorPos()) PlacePupilsAt(*cursor);
    FCursorWatch = Mouse->WatchMoves([this](TPoint cursor) { PlacePupilsAt(cursor); });
    Say(EyesPlacedText);
}

// Width and height stop separately, so a pupil already at the least width may still lose height.
void TNewFaceForm::ResizePupils(std::int32_t Step) {
    if (FEyes < 2) return;
    // Each side stops at the least; a size the whites can't hold is not offered.
    ResizeEyes(std::max(LeastPupil, FFace.PupW + Step), std::max(LeastPupil, FFace.PupH + Step), FFace.EyeW,
               FFace.EyeH);
}

void TNewFaceForm::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState Shift) {
    // "+" and "-" may be typed into the name; Page Up and Page Down never are.
    const bool typing = NameEdit->Focused();
    // The main keyboard's "+" takes Shift on many layouts: with it, it still sizes the pupils.
    const bool whites = (Shift & ssShift) != 0 && Key != vkOemPlus && Key != vkOemMinus;
    std::int32_t step = 0;
    if (Key == vkPrior || (!typing && (Key == vkAdd || Key == vkOemPlus)))
        step = 1;
    else if (Key == vkNext || (!typing && (Key == vkSubtract || Key == vkOemMinus)))
        step = -1;
    if (!step) return;
    // The key is used up even when no eyes are placed, so the focused control, such as the slider,
    // doesn't act on it as well.
    Key = 0;
    if (!whites) return ResizePupils(step);
    // Adds the same step to both sides, so unlike a drag it doesn't keep the shape: 20 x 10
    // becomes 21 x 11.
    if (FEyes == 2) ResizeEyes(FFace.PupW, FFace.PupH, FFace.EyeW + step, FFace.EyeH + step);
}

// With the picture at 0 and a zoom of 4, X from 40 to 43 gives column 10 and X = -1 gives column
// -1. Points outside the picture are not clamped: FormMouseDown checks the bounds itself, and
// PlacePupilsAt needs the far ones.
TPoint TNewFaceForm::PictureAt(std::int32_t X, std::int32_t Y) const {
    return {FloorDiv(X - Picture->Left(), FZoom), FloorDiv(Y - Picture->Top(), FZoom)};
}

void TNewFaceForm::PlacePupilsAt(TPoint Cursor) {
    // The cursor as it would be beside the face at its own size, so the pupils go as on the desktop.
    const TPoint origin = ClientOrigin();
    // At a zoom of 4, a cursor 400 form pixels from the picture's corner counts as 100 face
    // pixels. The pupils' places come back in face pixels and are multiplied by the zoom in place.
    const TPoint at = PictureAt(Cursor.x - origin.x, Cursor.y - origin.y);
    const TPupilPlacement p = PlacePupils(origin.x + at.x, origin.y + at.y, origin.x + Picture->Left(),
                                          origin.y + Picture->Top(), EyesOf(FFace));
    const auto place = [&](TShape* pupil, std::int32_t left, std::int32_t top) {
        pupil->SetBounds(Picture->Left() + left * FZoom, Picture->Top() + top * FZoom, FFace.PupW * FZoom,
                         FFace.PupH * FZoom);
    };
    place(Pupil1, p.Left1, p.Top1);
    place(Pupil2, p.Left2, p.Top2);
}

// Each check that fails says why and returns, leaving the dialog open; mrOk is set only after all
// of them.
void TNewFaceForm::OKClick(TObject*) {
    if (!FProblem.empty()) return Say(FProblem);
    if (FEyes < 2) return Say(EyesFirst);
    // A name that would be saved otherwise is shown first, and a second OK takes it.
    std::string words;
    if (const std::string saved = SavedName(NameEdit->Text(), words); saved != NameEdit->Text()) {
        NameEdit->SetText(saved);
        return Say(words);
    }
    // The name and the tick are read from the controls only now, so Chosen() is complete once mrOk
    // is set.
    FFace.Name = NameEdit->Text();
    FFace.Expressions = ExpressionsBox->Checked();
    SetModalResult(mrOk);
}

void TNewFaceForm::CreateWhites(const TMouseEvent& Forward) {
    auto white = [&](const char* name) {
        TShape* s = Create<TShape>(this);
        s->Name = name;
        s->Shape = TShapeType::stEllipse;
        s->BrushColor = WhiteColor;
        s->PenColor = WhiteRimColor;
        // A press on a white reaches FormMouseDown in the form's coordinates, where GrabWhite
        // measures it.
        s->OnMouseDown = Forward;
        s->Hide();
        return s;
    };
    White1 = white("White1");
    White2 = white("White2");
    // A drag on a white's edge: the mouse is the form's until the button comes up.
    OnMouseMove = [this](TObject*, TShiftState, int x, int y) {
        if (FWhiteDrag.Active) DragWhite(x, y);
    };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (FWhiteDrag.Active) SetMouseCapture(false);
        FWhiteDrag.Active = false;
    };
    // The capture can go without a button coming up here. A drag left active would then resize the
    // whites on the next plain move.
    OnCaptureLost = [this](TObject*) { FWhiteDrag.Active = false; };
}

// Doesn't move the pupils: whoever changes the sizes calls PlacePupilsAt afterwards.
void TNewFaceForm::PlaceWhites() {
    const TFaceGeometry g = EyesOf(FFace);
    for (int eye = 0; eye < 2; ++eye) {
        TShape* white = eye == 0 ? White1 : White2;
        const TRect box = EyeBox(g, eye);
        // The rim grows with the zoom, so it looks as thick against the enlarged face as at the
        // face's own size.
        white->PenWidth = FZoom * WhiteRim;
        white->SetBounds(Picture->Left() + box.Left * FZoom, Picture->Top() + box.Top * FZoom, box.Width() * FZoom,
                         box.Height() * FZoom);
        white->Show();
    }
}

bool TNewFaceForm::ResizeEyes(std::int32_t PupW, std::int32_t PupH, std::int32_t EyeW, std::int32_t EyeH) {
    // Remembered because SizeEyes works on FFace itself; the comparison below tells a change of
    // the whites from one of the pupils alone.
    const std::int32_t eyeW = FFace.EyeW, eyeH = FFace.EyeH;
    // A refused size redraws nothing, and the false lets DragWhite try the next one.
    if (!SizeEyes(FClicks[0], FClicks[1], FFace, PupW, PupH, EyeW, EyeH)) return false;
    if (FFace.EyeW != eyeW || FFace.EyeH != eyeH) Say(WhitesSizedText);
    PlaceWhites();
    // The pupils take their size from FFace only in PlacePupilsAt, so they are placed again even
    // if the cursor is still.
    if (const std::optional<TPoint> cursor = Mouse->TryCursorPos()) PlacePupilsAt(*cursor);
    return true;
}

namespace {
// How far a form point is from the middle of a box, in its half sizes: 1 on its ellipse.
double EllipseReach(const TRect& b, std::int32_t X, std::int32_t Y) {
    // The 0.5 stands for the middle of the pixel. In a box 40 x 20 at the origin, the point (39,
    // 9) gives dx = 19.5 / 20 and dy = -0.5 / 10, a reach of about 0.98. The least divisor of 0.5
    // keeps an empty box from dividing by zero.
    const double dx = (X + 0.5 - (b.Left + b.Right) / 2.0) / std::max(b.Width() / 2.0, 0.5);
    const double dy = (Y + 0.5 - (b.Top + b.Bottom) / 2.0) / std::max(b.Height() / 2.0, 0.5);
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

// White1 is tried first, so it wins where the edges of both are in reach.
bool TNewFaceForm::GrabWhite(std::int32_t X, std::int32_t Y) {
    // Within a few pixels of either white's edge, as the window shows it.
    for (const TShape* white : {White1, White2}) {
        const TRect box = white->BoundsRect();
        const double reach = EllipseReach(box, X, Y);
        // Four pixels as a share of the shorter half side: a 40 x 20 white gives 4 / 10 = 0.4, so
        // a reach from 0.6 to 1.4 grabs it. For a white 80 across that would be 0.1, and the 0.15
        // below takes over.
        const double band = 4.0 / std::max(1.0, std::min(box.Width(), box.Height()) / 2.0);
        if (std::abs(reach - 1) > std::max(band, 0.15)) continue;
        // The box and sizes are kept as they were at the grab, so each move is measured from there
        // and rounding doesn't add up. A tiny white can be grabbed near its middle, so the reach
        // is kept from zero, as DragWhite divides by it.
        FWhiteDrag = {true, box, std::max(reach, 0.01), FFace.EyeW, FFace.EyeH};
        SetMouseCapture(true);
        return true;
    }
    return false;
}

void TNewFaceForm::DragWhite(std::int32_t X, std::int32_t Y) {
    // Both whites grow or shrink together, keeping their shape, with the edge under the mouse.
    // Past a size not offered they stop at the last one that is.
    const double k = EllipseReach(FWhiteDrag.Box, X, Y) / FWhiteDrag.From;
    // Whites grow no wider than the eyes are apart: the search starts there at most.
    const std::int32_t widest = std::max(FFace.EyeW, std::abs(FClicks[1].x - FClicks[0].x));
    // Grabbed at a reach of 1 and dragged to 1.25, a white 20 wide is wanted 25 wide.
    const auto wanted = std::min(widest, static_cast<std::int32_t>(std::lround(FWhiteDrag.EyeW * k)));
    // The search goes from the wanted width back towards the present one and takes the first that
    // ResizeEyes accepts: from 20 to a wanted 25 it tries 25, 24, 23 and so on. When both are
    // equal there is nothing to do.
    const std::int32_t step = wanted < FFace.EyeW ? 1 : -1;
    for (std::int32_t w = wanted; w != FFace.EyeW; w += step) {
        // The height follows the shape at the grab, not the present one: 20 x 10 grabbed and w =
        // 24 gives 12.
        const auto h = static_cast<std::int32_t>(std::lround(double(FWhiteDrag.EyeH) * w / FWhiteDrag.EyeW));
        if (ResizeEyes(FFace.PupW, FFace.PupH, w, h)) return;
    }
}
