/*
 * Builds the face window in code: its settings, child controls, timers and menu tree, with each
 * event routed to a TForm1 method by a lambda that captures this. The constructor sets up the
 * window and its handlers, then calls CreateControls and CreateTimersAndMenu, and adds the
 * handlers that need finished controls afterwards. Nothing here reads the settings file or fills
 * in the faces, so the menu ticks show the members' default values.
 */
#include "window/Divo.h"

#include "window/FaceSize.h"

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    BorderStyle = TBorderStyle::bsNone;
    FormStyle = TFormStyle::fsStayOnTop;
    Color = clNone;
    Caption = "Form1";
    Position = TPosition::poDefault;
    // The face's size comes from SizeChoice and MonitorDpi, through FormDpiChange and ApplySize,
    // rather than from the form's own scaling.
    Scaled = false;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    // One handler shared by the form, the images, the pupils and the lids: a press on a child goes
    // to that child, so without it a drag could start only on bare window.
    const TMouseEvent mouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        FormMouseDown(s, b, sh, x, y);
    };
    OnMouseDown = mouseDown;
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    // When another window takes the capture, the button's release may never reach FormMouseUp; the
    // drag has to end here.
    OnCaptureLost = [this](TObject*) { EndDrag(); };
    OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnEndSession = [this](TObject* s) { FormEndSession(s); };
    OnDisplayChange = [this](TObject* s) { FormDisplayChange(s); };
    OnDpiChange = [this](TObject*, int dpi, const TRect&) { FormDpiChange(dpi); };
    OnSessionLock = [this](TObject*, bool locked) { FormSessionLock(locked); };
    WindowClassName = FaceWindowClass;
    CreateControls(mouseDown);
    CreateTimersAndMenu();
    // Attached only after CreateControls, because looking at the cursor moves the pupils and those
    // pointers have no initial value.
    OnBoundsChange = [this](TObject*) { LookAtLastCursor(); };
    FCursorWatch = Mouse->WatchMoves([this](TPoint cursor) { CursorMoved(cursor); });

    AutoStart1 = Create<TAutoStart>(this);
    AutoStart1->Name = "AutoStart1";

    TrayIcon1 = Create<TTrayIcon>(this);
    TrayIcon1->Name = "TrayIcon1";
    TrayIcon1->OnMouseDown = [this](TObject* s, TMouseButton b) { TrayIcon1MouseDown(s, b); };
}

// The face, the overlays and the pupils, back to front, and the hidden catalogue.
void TForm1::CreateControls(const TMouseEvent& mouseDown) {
    auto image = [&](const char* name, bool autoSize, bool transparent, std::int32_t w, std::int32_t h) {
        TImage* i = Create<TImage>(this);
        i->Name = name;
        i->AutoSize = autoSize;
        i->Transparent = transparent;
        i->SetBounds(0, 0, w, h);
        i->OnMouseDown = mouseDown;
        return i;
    };
    // Creation order is stacking order: the face lies at the bottom, the pupils above it, and the
    // lids come last so that a blink covers the pupils.
    Face = image("Face", true, false, 0, 0);
    Elbow2 = image("Elbow2", false, true, 25, 25);
    Mouth1 = image("Mouth1", true, false, 20, 10);
    Mouth2 = image("Mouth2", true, true, 23, 14);
    Mouth3 = image("Mouth3", true, true, 18, 7);
    Elbow1 = image("Elbow1", false, true, 25, 25);
    auto pupil = [&](const char* name, std::int32_t top) {
        TShape* s = Create<TShape>(this);
        s->Name = name;
        s->Shape = TShapeType::stEllipse;
        s->BrushColor = clBlack;
        s->SetBounds(128, top, 9, 17);
        s->OnMouseDown = mouseDown;
        return s;
    };
    Pupil1 = pupil("Pupil1", 32);
    Pupil2 = pupil("Pupil2", 48);
    Reye = image("Reye", true, false, 4, 14);
    Leye = image("Leye", true, false, 3, 14);
    auto lid = [&](const char* name) {
        TEyeLid* l = Create<TEyeLid>(this);
        l->Name = name;
        l->OnMouseDown = mouseDown;
        l->Hide();
        return l;
    };
    Lid1 = lid("Lid1");
    Lid2 = lid("Lid2");
    // Each overlay's Name doubles as the name of its picture resource, so renaming one means
    // renaming the other. Face is left out: its picture comes from a file and changes with the
    // chosen face.
    for (TImage* overlay : {Elbow2, Mouth1, Mouth2, Mouth3, Elbow1, Reye, Leye}) {
        overlay->Hide();
        overlay->Picture.LoadFromResourceName(overlay->Name);
    }
}

void TForm1::CreateTimersAndMenu() {
    MoveTimer = Create<TTimer>(this);
    // Off until move mode needs it; at 50 ms it then ticks 20 times a second.
    MoveTimer->SetEnabled(false);
    MoveTimer->SetInterval(50);
    MoveTimer->SetOnTimer([this](TObject* s) { MoveTimerTimer(s); });
    FaceClock = Create<TDeadline>(this);
    FaceClock->OnTimer = [this](TObject*) { FaceClockDue(); };
    PreviewClock = Create<TDeadline>(this);
    PreviewClock->OnTimer = [this](TObject*) { ShowPendingPreviews(); };
    ForegroundWatch1 = Create<TForegroundWatch>(this);
    ForegroundWatch1->OnChange = [this](TObject*) { CheckFullScreen(); };
    AsideTimer = Create<TTimer>(this);
    AsideTimer->SetEnabled(false);
    AsideTimer->SetInterval(1000);
    AsideTimer->SetOnTimer([this](TObject*) { CheckFullScreen(); });

    PopupMenu1 = Create<TPopupMenu>(this);
    // If the menu opens before PreviewClock fires, the waiting pictures are read now and the clock
    // is disarmed; with none waiting the call returns at once.
    PopupMenu1->OnPopup = [this](TObject*) {
        HideHint();
        ShowPendingPreviews();
    };
    // Items are appended, so the order of the calls below is the order in the menu. Those given
    // nullptr only separate or open a submenu.
    auto item = [&](const char* caption, std::function<void(TObject*)> onClick) {
        TMenuItem* m = Create<TMenuItem>(this);
        m->Caption = caption;
        m->OnClick = std::move(onClick);
        PopupMenu1->Items()->Add(m);
        return m;
    };
    Select1 = item("&Select", nullptr);
    auto selectItem = [&](std::string caption, std::function<void(TObject*)> onClick) {
        TMenuItem* m = Create<TMenuItem>(this);
        m->Caption = std::move(caption);
        m->OnClick = std::move(onClick);
        Select1->Add(m);
        return m;
    };
    // Added while there are no faces, so it starts at index 0. ShowFaceItems inserts the faces
    // before it and takes its index as their count: with three faces they hold 0 to 2 and N2 is at
    // 3.
    N2 = selectItem("-", nullptr);
    AddFace1 = selectItem("&Add a face from a picture...", [this](TObject* s) { AddFace1Click(s); });
    RemoveFace1 = selectItem("&Remove...", [this](TObject* s) { RemoveFace1Click(s); });
    // Hidden until UpdateRemoveItem finds that the current face's section says Added=1.
    RemoveFace1->Visible = false;
    OpenDialog1 = Create<TOpenDialog>(this);
    Size1 = item("Si&ze", nullptr);
    static const char* const sizes[] = {"&Automatic", "&1x", "&2x", "&3x", "&4x"};
    // The index is also the Tag and the choice passed to SizeClick: 0 is Automatic, 3 is 3x. The
    // five captions cover 0 to 4, so a larger MaxFaceScale needs more of them.
    for (std::int32_t size = 0; size <= MaxFaceScale; ++size) {
        TMenuItem* m = Create<TMenuItem>(this);
        m->Caption = sizes[size];
        m->RadioItem = true;
        m->GroupIndex = 1;
        m->Tag = size;
        m->OnClick = [this, size](TObject*) { SizeClick(size); };
        Size1->Add(m);
    }
    // Matches SizeChoice, which starts at 0.
    Size1->Items(0)->SetChecked(true);
    Move1 = item("&Move", [this](TObject* s) { Move1Click(s); });
    Autoload1 = item(TAutoStart::Words().Caption.c_str(), [this](TObject* s) { Autoload1Click(s); });
    Opacity1 = item("O&pacity", nullptr);
    for (const auto& choice : {std::pair{"&100 %", 100}, std::pair{"&75 %", 75}, std::pair{"&50 %", 50}}) {
        const int percent = choice.second;  // a structured binding can't be captured before C++20
        TMenuItem* m = Create<TMenuItem>(this);
        m->Caption = choice.first;
        m->RadioItem = true;
        m->GroupIndex = 2;
        // Here the Tag is the percentage, not the position: 75 sits at index 1.
        m->Tag = percent;
        m->OnClick = [this, percent](TObject*) { OpacityClick(percent); };
        Opacity1->Add(m);
    }
    Opacity1->Items(0)->SetChecked(true);
    ClickThrough1 = item("Let cli&cks through", [this](TObject* s) { ClickThrough1Click(s); });
    // The face starts out not hidden, hence this caption and not ShowCaption.
    Hide1 = item(HideCaption.c_str(), [this](TObject* s) { Hide1Click(s); });
    StayOver1 = item("Stay &over full-screen programs", [this](TObject* s) { StayOver1Click(s); });
    N1 = item("-", nullptr);
    Help1 = item("&Help", [this](TObject* s) { Help1Click(s); });
    About1 = item("&About...", [this](TObject* s) { About1Click(s); });
    Exit1 = item("E&xit", [this](TObject* s) { Exit1Click(s); });
    PopupMenu = PopupMenu1;
}
