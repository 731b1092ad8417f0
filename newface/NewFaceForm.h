#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "config/NewFace.h"
#include "newface/EyeWhites.h"
#include "newface/FacePicture.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Forms.h"
#include "platform/PixelMask.h"

// The "New face" window: the picture at the size the face will have (a small one zoomed), cut to its traced
// outline over a checkered ground, two clicks that place the eyes, pupils that follow the
// cursor, the name and whether the face shows expressions.
class TNewFaceForm : public TForm {
public:
    explicit TNewFaceForm(TComponent* AOwner);

    TImage* Picture;  // the face inside its outline, the ground checkered, the outline marked
    TShape* White1;   // the left eye's white, under its pupil
    TShape* White2;   // the right eye's
    TShape* Pupil1;   // the left eye's pupil
    TShape* Pupil2;   // the right eye's pupil
    TLabel* Instructions;
    TLabel* Notice;  // small pieces of the picture were left out of the outline
    // How the face is cut out of the picture, beside it.
    TRadioButton* CutBackground;
    TRadioButton* CutOval;
    TRadioButton* CutWhole;
    TLabel* ToleranceLabel;
    TTrackBar* Tolerance;
    TLabel* NameLabel;
    TEdit* NameEdit;
    TCheckBox* ExpressionsBox;
    TButton* OKButton;
    TButton* StartAgainButton;
    TButton* CancelButton;

    // The face's picture and the pixels its outline lets through; the form takes their size.
    void Prepare(const TBitmap& Face, const TPixelMask& Fill, bool PiecesLeftOut, const std::string& FaceName);
    // The picture as chosen, cut out as the user then chooses; raises Exception naming the file
    // when it can't be a face at all.
    void Prepare(TBitmap Source, const std::string& FileName, const std::string& FaceName);
    // The face as cut out now (after Prepare from the picture itself).
    const TFacePicture& FacePicture() const { return FPrepared; }
    const TCutOutChoice& CutOutChoice() const { return FChoice; }
    // The name a clean name is saved under: itself, or with a number when it is taken.
    std::function<std::string(const std::string&)> UniqueName;
    // What the user chose: the name, eyes, pupils and expressions (the outline is the caller's).
    const TNewFace& Chosen() const { return FFace; }
    int EyesPlaced() const { return FEyes; }
    // The monitor's DPI, given before Prepare: the layout and fonts scale by Dpi / 96, the picture
    // by the largest whole factor not above it.
    std::int32_t Dpi = 96;
    // How many times larger than the face the picture is shown: small pictures are zoomed, and
    // at a high DPI the picture grows by whole factors, whichever is larger.
    std::int32_t Zoom() const { return FZoom; }
    // The face's pixel under a point of the form.
    TPoint PictureAt(std::int32_t X, std::int32_t Y) const;

    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void StartAgainClick(TObject* Sender);
    void OKClick(TObject* Sender);

private:
    void CreateControls();
    void CreateCutOutControls();
    void CutOutChanged();
    void ToggleRegion(TPoint At);
    void Recut();
    void ShowCut();
    std::string SavedName(const std::string& Typed, std::string& Words) const;
    void ShowFace(const TBitmap& Face, const TPixelMask& Fill, const std::string& Notes, bool CutOut);
    void Say(const std::string& Text);
    void ResizePupils(std::int32_t Step);
    void PlacePupilsAt(TPoint Cursor);
    // The whites: shown under the pupils once both eyes are placed, sized by keys and a drag.
    void CreateWhites(const TMouseEvent& Forward);
    void PlaceWhites();
    bool ResizeEyes(std::int32_t PupW, std::int32_t PupH, std::int32_t EyeW, std::int32_t EyeH);
    bool GrabWhite(std::int32_t X, std::int32_t Y);
    void DragWhite(std::int32_t X, std::int32_t Y);
    struct TWhiteDrag {
        bool Active = false;
        TRect Box;        // the white grabbed, as it was
        double From = 1;  // how far from its middle it was grabbed, in its half sizes
        std::int32_t EyeW = 0, EyeH = 0;
    } FWhiteDrag;
    TPixelMask FFill;
    TBitmap FSource;
    std::string FFileName, FStartWhy, FProblem, FNameWords;
    TCutOutChoice FChoice;
    TFacePicture FPrepared;
    TOutlineCache FOutlines;
    TNewFace FFace;
    TPoint FClicks[2];
    int FEyes = 0;
    std::int32_t FZoom = 1;
    TMouse::TWatch FCursorWatch;  // once both eyes are placed, the pupils follow the cursor
};

inline const std::string NewFaceCaption = "New face";
inline const std::string ClickLeftEye =
    "1. Click the middle of the left eye. Right click: cut a part away or bring it back.";
inline const std::string ClickRightEye = "2. Click the middle of the right eye.";
inline const std::string EyesPlacedText = "3. Size the whites: Shift+Page Up / Down, or drag an edge.";
inline const std::string WhitesSizedText = "4. Pupils: Page Up / Down or + / -. Then name it and click OK.";
inline const std::string OnBackground = "That is the background: click on the face.";
inline const std::string TooClose =
    "That is too close to the other eye: click at least " + std::to_string(LeastEyeDistance()) + " pixels to its side.";
inline const std::string EyesFirst = "Place both eyes first: click the middle of each.";
inline const std::string PiecesLeftOutText = "Small pieces of the picture were left out of the outline.";
// What the program did to the picture, said under the instructions.
std::string KeptText(std::int32_t Percent);
std::string EnlargedText(std::int32_t Factor);
inline const std::string LineArtText = "Line art: what its lines enclose is face, painted white.";
