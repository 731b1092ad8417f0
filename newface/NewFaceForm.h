#pragma once
#include <cstdint>
#include <string>

#include "config/NewFace.h"
#include "newface/EyeWhites.h"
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
    TLabel* NameLabel;
    TEdit* NameEdit;
    TCheckBox* ExpressionsBox;
    TButton* OKButton;
    TButton* StartAgainButton;
    TButton* CancelButton;

    // The face's picture and the pixels its outline lets through; the form takes their size.
    void Prepare(const TBitmap& Face, const TPixelMask& Fill, bool PiecesLeftOut, const std::string& FaceName);
    // What the user chose: the name, eyes, pupils and expressions (the outline is the caller's).
    const TNewFace& Chosen() const { return FFace; }
    int EyesPlaced() const { return FEyes; }
    // How many times larger than the face the picture is shown: small pictures are zoomed.
    std::int32_t Zoom() const { return FZoom; }
    // The face's pixel under a point of the form.
    TPoint PictureAt(std::int32_t X, std::int32_t Y) const;

    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void StartAgainClick(TObject* Sender);
    void OKClick(TObject* Sender);

private:
    void CreateControls();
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
    TNewFace FFace;
    TPoint FClicks[2];
    int FEyes = 0;
    std::int32_t FZoom = 1;
    TMouse::TWatch FCursorWatch;  // once both eyes are placed, the pupils follow the cursor
};

inline const std::string NewFaceCaption = "New face";
inline const std::string ClickLeftEye = "Click the middle of the left eye.";
inline const std::string ClickRightEye = "Click the middle of the right eye.";
inline const std::string EyesPlacedText = "Size the whites: Shift+Page Up / Down, or drag an edge.";
inline const std::string WhitesSizedText = "Pupils: Page Up / Down or + / -. Then name it and click OK.";
inline const std::string OnBackground = "That is the background: click on the face.";
inline const std::string TooClose =
    "That is too close to the other eye: click at least " + std::to_string(LeastEyeDistance()) + " pixels to its side.";
inline const std::string EyesFirst = "Place both eyes first: click the middle of each.";
inline const std::string PiecesLeftOutText = "Small pieces of the picture were left out of the outline.";
