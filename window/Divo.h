#pragma once
#include <cstdint>
#include <string>

#include "config/FaceCatalogue.h"
#include "config/FaceGeometry.h"
#include "config/NewFace.h"
#include "platform/Application.h"
#include "platform/AutoStart.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Foreground.h"
#include "platform/Forms.h"
#include "platform/IniFiles.h"
#include "platform/Menus.h"
#include "platform/Timers.h"
#include "platform/TrayIcon.h"
#include "platform/WakeSchedule.h"
#include "window/EyeLid.h"

inline const std::string ControlHint = "Right click for menu";
inline const std::string TrayTip = "Blinkwood Divo: click for menu";
inline const std::string HiddenTrayTip = "Blinkwood Divo (hidden): click for menu";
inline const std::string HideCaption = "Hi&de the face";
inline const std::string ShowCaption = "Sho&w the face";
// The program's own settings key in the system, by its vendor and product.
inline const std::string AppVendor = "Tarnwell";
inline const std::string AppProduct = "Blinkwood Divo";
// One face per user session: the name a start holds, and the face window's own class by which
// a second start finds it.
inline const std::string SessionLockName = "Blinkwood Divo";
inline const std::string FaceWindowClass = "BlinkwoodDivoFace";
// The picture of a face, by its number in the catalogue, in the settings folder: where an added
// one is written, and where a renumbering moves it.
std::string FacePicturePath(std::int32_t Number);
// The picture a face shows: its own in the settings folder, else the shipped one of that number
// in Shipped (a folder apart from the settings folder; empty when there is none).
std::string FacePictureToRead(const std::string& Shipped, std::int32_t Number);
// The text with a full stop at its end, where it has none.
std::string AsSentence(const std::string& Text);

class TSingleInstance;

// The face window: the face picture cut to its outline, the pupils, the expression
// overlays, the face catalogue, the timers and the popup menu. Its methods are defined in
// one file per concern beside this one.
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);

    // Controls, back to front.
    TImage* Face;
    TImage* Elbow2;  // right brow, raised (the wry expression)
    TImage* Mouth1;  // open laughing mouth (with the creases beside the eyes)
    TImage* Mouth2;  // grin with teeth
    TImage* Mouth3;  // wry mouth, a crooked line (with the raised brows)
    TImage* Elbow1;  // left brow, raised
    TShape* Pupil1;  // the left eye's pupil
    TShape* Pupil2;  // the right eye's pupil
    TImage* Reye;    // crease beside the right eye
    TImage* Leye;    // crease beside the left eye
    TEyeLid* Lid1;   // the left eye's lid, shown while the face blinks
    TEyeLid* Lid2;   // the right eye's

    TTimer* MoveTimer;        // move mode: the face follows the cursor
    TDeadline* FaceClock;     // the next expression or lid step, whichever comes first
    TDeadline* PreviewClock;  // the menu's pictures, once the face shows
    TPopupMenu* PopupMenu1;
    TMenuItem* Select1;  // the faces, one radio item each, then adding and removing one
    TMenuItem* N2;       // separator after the faces
    TMenuItem* AddFace1;
    TMenuItem* RemoveFace1;  // shown for a face the user added
    TOpenDialog* OpenDialog1;
    class TNewFaceForm* NewFaceForm1 = nullptr;  // while a face is being added
    TMenuItem* Size1;                            // Automatic, then 1x to 4x, one radio item each
    TMenuItem* Move1;
    TMenuItem* Autoload1;
    TMenuItem* Opacity1;       // 100 %, 75 %, 50 %, one radio item each
    TMenuItem* ClickThrough1;  // the face takes no mouse
    TMenuItem* Hide1;          // hides the face, or shows it again while hidden
    TMenuItem* StayOver1;      // the face stays over full-screen programs
    TMenuItem* N1;             // separator
    TMenuItem* Help1;
    TMenuItem* About1;
    TMenuItem* Exit1;
    TAutoStart* AutoStart1;  // the auto-start shortcut
    TTrayIcon* TrayIcon1;

    // State.
    std::int32_t CurrentFace = 1;  // the face on show, counted from 0 in the catalogue (Guy)
    TFaceCatalogue Catalogue;      // the faces, as the Select menu lists them
    std::int32_t X = 0, Y = 0;     // the position read from the settings file
    TFaceGeometry FaceGeometry;
    std::int32_t SizeChoice = 0;  // 0: the scale follows the monitor's DPI; else the scale chosen
    std::int32_t MonitorDpi = 96;
    std::int32_t ExpressionTicks = 1;  // 20 ms ticks the current expression lasts
    std::uint64_t ExpressionDue = 0;   // when the next expression comes, in MonotonicNow's ms
    TPoint GrabOffset;                 // where the cursor holds the face in move mode
    TPoint MoveStart;                  // where move mode found the face, for Escape
    TBlinkClock BlinkClock;            // seeded from the clock at start-up
    std::uint64_t BlinkDue = 0;        // the next blink's first lid step, or the under way one's next
    std::int32_t BlinkTick = -1;       // steps into the blink under way, -1 when none
    // Whether the settings file could be read; once it could not, it is never written.
    TIniFileState SettingsState = TIniFileState::Missing;
    std::string SettingsReadFailure;
    // Where the shipped pictures are, when they lie apart from the settings folder (Linux).
    std::string ShippedFolder;

    // Settings file and face catalogue (Settings.cpp).
    void LoadSettings();
    // Makes the settings folder the working folder; where it lies apart from the shipped files,
    // made or merged with them first.
    void StartInSettingsFolder();
    void LoadNames(TIniFile& Ini);
    // False, writing nothing, when the file could not be read at some point of this run.
    // Report: failures are shown; at log-off nothing may stall the session's end.
    bool SaveSettings(bool Report = true);
    // Face description and switching (Faces.cpp).
    bool LoadFaceDescription(std::int32_t Number);
    // False when the picture is present but broken: the face on show stays.
    bool SelectFace(std::int32_t Number);
    void ApplyFaceRegion();
    // The face at Scale (1 to 4) times its picture's size, its middle kept, within reach on screen.
    void SetFaceScale(std::int32_t Scale);
    std::int32_t ScaleInForce() const;
    // To the scale in force, once no drag or move mode is under way.
    void ApplySize();
    void SizeClick(std::int32_t Choice);
    void FormDpiChange(std::int32_t Dpi);
    void GuyClick(TObject* Sender);
    // Faces the user adds from a picture and removes again (AddFace.cpp).
    void AddFace1Click(TObject* Sender);
    void RemoveFace1Click(TObject* Sender);
    bool AddFaceFromPicture(const std::string& FileName);
    bool RemoveFace(std::int32_t Number);
    // The Select menu's faces from From on as the catalogue lists them, each a radio item with
    // its preview read from Ini's face section.
    // The face items from From on; with no reader their pictures wait for ShowPendingPreviews.
    void ShowFaceItems(std::int32_t From, TIniFile* Ini);
    void ShowPendingPreviews();
    void UpdateRemoveItem();
    // Pupils and expressions (Tracking.cpp).
    // The cursor moved: the pupils look at it, and a drag follows it.
    void CursorMoved(TPoint Cursor);
    void LookAt(TPoint Cursor);
    // Against the last cursor seen, after the window or the face changed under it.
    void LookAtLastCursor();
    void PlaceOverlays();
    // A new expression from now; from the deadline it is anchored to the one before.
    void PickExpression();
    void TintOverlay(TImage* Overlay);
    void PlaceLids();
    // Runs each expression and lid step that is due, in order, and waits for the next.
    void FaceClockDue();
    void ArmFaceClock();

    // Start-up and shut-down (Startup.cpp).
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormEndSession(TObject* Sender);
    void FormDisplayChange(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void OpenAppRegistryKey();

    // Auto-start shortcut (AutoStart.cpp).
    // Empty when no Startup folder can be found.
    std::string GetStartupLinkPath();
    // An existing shortcut that starts another copy, or in another folder, is made to start this one.
    void RefreshStartupLink();
    void Autoload1Click(TObject* Sender);
    // The last step of FormCreate: tick Autoload1 when the shortcut exists, updating it.
    void CheckAutoStart();

    // See-through and click-through (HideShow.cpp).
    std::int32_t Opacity = 100;  // percent
    bool ClickThroughChosen = false;
    void OpacityClick(std::int32_t Percent);
    void ClickThrough1Click(TObject* Sender);
    // The window as chosen; move mode takes the mouse until it ends.
    void ApplyLayering();

    // Hiding and showing the face (HideShow.cpp).
    bool FaceHidden() const { return FFaceHidden; }
    void Hide1Click(TObject* Sender);
    void SetFaceHidden(bool Hidden);
    // The face is out of sight for any reason (the user hid it, a full-screen program is in
    // front, the session is locked): then nothing of it runs, no cursor reads, no expressions,
    // no blinks.
    bool FaceAway() const;
    // Hides the face, or shows it again looking at the cursor with a new expression.
    void FaceAwayChanged();
    void FormSessionLock(bool Locked);

    // Standing aside for full-screen programs (StepAside.cpp).
    TForegroundWatch* ForegroundWatch1;  // another window in front, or the one in front moved
    TTimer* AsideTimer;                  // while the face stands aside: a program may end without a word
    bool StayOverChosen = false;
    bool StoodAside() const { return FStoodAside; }
    void StayOver1Click(TObject* Sender);
    // Looks at the window in front and steps aside or comes back.
    void CheckFullScreen();

    // Help and about (HelpAbout.cpp).
    void Help1Click(TObject* Sender);
    void About1Click(TObject* Sender);

    // Tray icon and menu (Tray.cpp).
    void TrayIcon1MouseDown(TObject* Sender, TMouseButton Button);
    void ShowMenuAtCursor();
    // A later start of the session asks this face to show its menu.
    void AnswerLaterStarts(TSingleInstance& Instance);

    // Moving (Move.cpp).
    void Move1Click(TObject* Sender);
    void MoveTimerTimer(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

private:
    bool SettingsReadable(TIniFile& Ini);
    bool SaveNewFace(TIniFile& Ini, const TBitmap& Picture, const TNewFace& NewFace);
    // Completes a Remove left half done, then moves aside the pictures numbered past the last face,
    // saying where. False, having said why, when either can't be done.
    bool TidyFacePictures(bool Adding);
    bool FAddingFace = false;
    void ShowFirstFaceThatLoads();
    void KeepOnScreenNow();
    void EndMoveMode();
    // No hint while the face moves under the cursor.
    void UpdateHints();
    void EndDrag();
    void FollowDrag(TPoint Cursor);
    void PickExpressionAt(std::uint64_t Start);
    void BlinkStepAt(std::uint64_t At);
    // The expression or lid step due first, and when.
    TWake NextFaceStep(std::uint64_t Now) const;
    TMouse::TWatch FCursorWatch;
    // A left press on the face: it drags once the cursor travels past the drag distance.
    struct TDrag {
        bool Pressed = false, Dragging = false;
        TPoint Cursor, Window;  // where both were at the press
    } FDrag;
    bool FSizePending = false;      // a new scale waits for the end of a drag or move mode
    bool FPreviewsPending = false;  // the face items have no pictures yet
    bool FNoFaceLoaded = false;     // at start-up no picture loaded: the window stays hidden
    bool FFaceHidden = false;       // the user put the face away
    bool FSessionLocked = false;
    bool FStoodAside = false;  // a full-screen program is in front
    // Whether the face stands aside now, without showing or hiding it; true when that changed.
    bool LookForFullScreen();
    void SaveSettingsValue(const std::string& Key, std::int32_t Value);
    void CreateControls(const TMouseEvent& mouseDown);
    void CreateTimersAndMenu();
};
