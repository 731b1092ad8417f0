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
#include "shortcut/ShellLink.h"

constexpr std::uint32_t WM_TRAYICON = WM_APP + 100;
inline const std::string ControlHint = "Right click for menu";
inline const std::string TrayTip = "Blinkwood Divo: click for menu";
inline const std::string AppRegistryKey = "Software\\Tarnwell\\Blinkwood Divo";

// The face window: the face picture cut to its outline, the pupils, the expression
// overlays, the face catalogue, the timers and the popup menu.
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);

    // Controls, back to front.
    TImage* Face;
    TImage* Elbow2;
    TImage* Mouth1;
    TImage* Mouth2;
    TImage* Mouth3;
    TImage* Elbow1;
    TShape* Pupil1;
    TShape* Pupil2;
    TImage* Reye;
    TImage* Leye;
    TMemo* NamesList;

    TTimer* MoveTimer;
    TTimer* Timer1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Select1;
    TMenuItem* Move1;
    TMenuItem* Autoload1;
    TMenuItem* N1;
    TMenuItem* Help1;
    TMenuItem* About1;
    TMenuItem* Exit1;
    TShellLink* ShellLink1;

    // State.
    std::int32_t CurrentFace = 1;
    std::int32_t FaceCount = 0;
    std::int32_t X = 0, Y = 0;
    TFaceGeometry FaceGeometry;
    std::int32_t TickCount = 0;
    std::int32_t ExpressionTicks = 1;
    TPoint GrabOffset;
    TNotifyIconData TrayIconData;

    // Settings file and face catalogue.
    void LoadSettings();
    void LoadNames(TIniFile& Ini);
    void SaveSettings();
    // Face description.
    bool LoadFaceDescription(std::int32_t Number);
    // Face switching.
    void SelectFace(std::int32_t Number);
    void ApplyFaceRegion();
    // Expressions.
    void PlaceOverlays();
    void PickExpression();

    // Start-up and shut-down.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Exit1Click(TObject* Sender);
    void OpenAppRegistryKey();

    // Auto-start shortcut.
    // Empty when no Startup folder can be found.
    std::string GetStartupLinkPath();
    void RefreshStartupLink(const std::string& Path);
    void Autoload1Click(TObject* Sender);
    // The last step of FormCreate: tick Autoload1 when the shortcut exists, updating it.
    void CheckAutoStart();

    // Help and about.
    void Help1Click(TObject* Sender);
    void About1Click(TObject* Sender);

    // Tray icon, menu and moving.
    void Dispatch(TMessage& Message) override;
    void TrayIconMessage(TMessage& Message);
    void GuyClick(TObject* Sender);
    void Move1Click(TObject* Sender);
    void MoveTimerTimer(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Timer1Timer(TObject* Sender);

private:
    void TaskbarCreated();
    std::uint32_t FTaskbarCreatedMessage = 0;
    bool FTrayIconAdded = false;
};
