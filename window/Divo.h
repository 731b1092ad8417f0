#pragma once
#include <cstdint>
#include <string>

#include "config/FaceGeometry.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/IniFiles.h"
#include "platform/Menus.h"
#include "platform/Timers.h"
#include "platform/WinApi.h"
#include "platform/WinConst.h"
#include "shortcut/ShellLink.h"

constexpr std::uint32_t WM_TRAYICON = WM_APP + 100;
inline const std::string ControlHint = "Right click for menu";
inline const std::string TrayTip = "Blinkwood Divo: click for menu";
inline const std::string AppRegistryKey = "Software\\Tarnwell\\Blinkwood Divo";
// The text with a full stop at its end, where it has none.
std::string AsSentence(const std::string& Text);

// The face window: the face picture cut to its outline, the pupils, the expression
// overlays, the face catalogue, the timers and the popup menu. Its methods are defined in
// one file per concern beside this one.
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);

    // Controls, back to front.
    TImage* Face;
    TImage* Elbow2;    // right brow, raised (the wry expression)
    TImage* Mouth1;    // open laughing mouth (with the creases beside the eyes)
    TImage* Mouth2;    // grin with teeth
    TImage* Mouth3;    // wry mouth, a crooked line (with the raised brows)
    TImage* Elbow1;    // left brow, raised
    TShape* Pupil1;    // the left eye's pupil
    TShape* Pupil2;    // the right eye's pupil
    TImage* Reye;      // crease beside the right eye
    TImage* Leye;      // crease beside the left eye
    TMemo* NamesList;  // hidden: the face catalogue, one name a line

    TTimer* MoveTimer;  // move mode: the face follows the cursor
    TTimer* Timer1;     // the 20 ms tick: pupils and expressions
    TPopupMenu* PopupMenu1;
    TMenuItem* Select1;  // the faces, one radio item each
    TMenuItem* Move1;
    TMenuItem* Autoload1;
    TMenuItem* N1;  // separator
    TMenuItem* Help1;
    TMenuItem* About1;
    TMenuItem* Exit1;
    TShellLink* ShellLink1;  // the auto-start shortcut

    // State.
    std::int32_t CurrentFace = 1;  // the face on show, counted from 0 in the catalogue (Guy)
    std::int32_t FaceCount = 0;
    std::int32_t X = 0, Y = 0;  // the position read from the settings file
    TFaceGeometry FaceGeometry;
    std::int32_t TickCount = 0;        // ticks since the expression last changed
    std::int32_t ExpressionTicks = 1;  // ticks the current expression lasts
    TPoint GrabOffset;                 // where the cursor holds the face in move mode
    TNotifyIconData TrayIconData;
    // Whether the settings file could be read; once it could not, it is never written.
    TIniFileState SettingsState = TIniFileState::Missing;
    std::string SettingsReadFailure;

    // Settings file and face catalogue (Settings.cpp).
    void LoadSettings();
    void LoadNames(TIniFile& Ini);
    // False, writing nothing, when the file could not be read at some point of this run.
    bool SaveSettings();
    // Face description and switching (Faces.cpp).
    bool LoadFaceDescription(std::int32_t Number);
    void SelectFace(std::int32_t Number);
    void ApplyFaceRegion();
    void GuyClick(TObject* Sender);
    // Pupils and expressions (Tracking.cpp).
    void Timer1Timer(TObject* Sender);
    void PlaceOverlays();
    void PickExpression();

    // Start-up and shut-down (Startup.cpp).
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Exit1Click(TObject* Sender);
    void OpenAppRegistryKey();

    // Auto-start shortcut (AutoStart.cpp).
    // Empty when no Startup folder can be found.
    std::string GetStartupLinkPath();
    void RefreshStartupLink(const std::string& Path);
    void Autoload1Click(TObject* Sender);
    // The last step of FormCreate: tick Autoload1 when the shortcut exists, updating it.
    void CheckAutoStart();

    // Help and about (HelpAbout.cpp).
    void Help1Click(TObject* Sender);
    void About1Click(TObject* Sender);

    // Tray icon and menu (Tray.cpp).
    void Dispatch(TMessage& Message) override;
    void TrayIconMessage(TMessage& Message);

    // Moving (Move.cpp).
    void Move1Click(TObject* Sender);
    void MoveTimerTimer(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    bool SettingsReadable(TIniFile& Ini);
    void CreateControls(const TMouseEvent& mouseDown);
    void CreateTimersAndMenu();
    void TaskbarCreated();
    std::uint32_t FTaskbarCreatedMessage = 0;
};
