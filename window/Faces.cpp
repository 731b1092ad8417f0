#include <algorithm>

#include "config/FaceDescription.h"
#include "config/FaceOutline.h"
#include "config/Placement.h"
#include "config/Settings.h"
#include "newface/FacePreview.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "window/Divo.h"
#include "window/FaceSize.h"

std::string FacePicturePath(std::int32_t Number) {
    return JoinPath(JoinPath(".", "faces"), std::to_string(Number) + ".bmp");
}

std::string FacePictureToRead(const std::string& Shipped, std::int32_t Number) {
    const std::string own = FacePicturePath(Number);
    if (Shipped.empty() || FileExists(own)) return own;
    const std::string shipped = JoinPath(JoinPath(Shipped, "faces"), std::to_string(Number) + ".bmp");
    return FileExists(shipped) ? shipped : own;
}

bool TForm1::LoadFaceDescription(std::int32_t Number) {
    TIniFile ini(SettingsFile);
    if (!ReadFaceDescription(ini, Catalogue.Name(Number), FaceGeometry)) {
        // A settings file that could not be read was reported already: its faces are unknown, not missing.
        if (SettingsState != TIniFileState::Unreadable)
            Application->MessageBox("Can't load selected face.\nPlease re-install the program.", FatalCaption);
        CurrentFace = 0;
        SaveSettings();
        Application->Terminate();
        return false;
    }
    return true;
}

bool TForm1::SelectFace(std::int32_t Number) {
    const std::int32_t onShow = CurrentFace;
    CurrentFace = Number;
    const std::string path = FacePictureToRead(ShippedFolder, Number);
    try {
        Face->Picture.LoadFromFile(path);
    } catch (const EFOpenError&) {
        Application->MessageBox("Missing image file.\n" + path + "\nPlease re-install the program.", FatalCaption);
        CurrentFace = 0;
        SaveSettings();
        Application->Terminate();
    } catch (const EInvalidGraphic& e) {
        // A broken picture must not become the face to start with: stay on the one on show.
        CurrentFace = onShow;
        if (CurrentFace >= 0 && CurrentFace < Select1->Count()) Select1->Items(CurrentFace)->SetChecked(true);
        Application->ShowException(e);
        return false;
    }
    // A face wholly on a monitor stays wholly on it; none is ever lost off-screen.
    const std::int32_t k = PixelScale();
    const TPoint at = PlaceReplacement(BoundsRect(), Face->Width() * k, Face->Height() * k, Screen->WorkAreas());
    SetBounds(at.x, at.y, Face->Width() * k, Face->Height() * k);
    if (LoadFaceDescription(Number)) {
        for (TShape* p : {Pupil1, Pupil2}) p->SetBounds(p->Left(), p->Top(), FaceGeometry.PupW, FaceGeometry.PupH);
    }
    PlaceOverlays();
    PlaceLids();
    LookAtLastCursor();
    ApplyFaceRegion();
    UpdateRemoveItem();
    return true;
}

void TForm1::ApplyFaceRegion() {
    const TWindowShape shape = ScaleShape(FaceShape(FaceGeometry), Face->Width(), Face->Height(), PixelScale());
    if (SetShape(shape)) return;
    // An outline too complex for the system: the face shows whole, in its box.
    SetShape(BoundingBoxShape(shape, Width(), Height()));
    ShowMessage("Internal Error\nCan't create complex region");
}

void TForm1::SetFaceScale(std::int32_t Scale) {
    Scale = std::clamp(Scale, 1, MaxFaceScale);
    if (Scale == PixelScale()) return;
    const TRect was = BoundsRect();
    const std::int32_t w = Face->Width() * Scale, h = Face->Height() * Scale;
    const std::int64_t middleX = std::int64_t(was.Left) + was.Width() / 2,
                       middleY = std::int64_t(was.Top) + was.Height() / 2;
    const TRect wanted{SaturateInt32(middleX - w / 2), SaturateInt32(middleY - h / 2), 0, 0};
    const TPoint at = KeepOnScreen({wanted.Left, wanted.Top, SaturateInt32(std::int64_t(wanted.Left) + w),
                                    SaturateInt32(std::int64_t(wanted.Top) + h)},
                                   Screen->WorkAreas());
    SetPixelScale(Scale);
    SetBounds(at.x, at.y, w, h);
    ApplyFaceRegion();
    LookAtLastCursor();
}

std::int32_t TForm1::ScaleInForce() const { return SizeChoice ? SizeChoice : ScaleForDpi(MonitorDpi); }

void TForm1::ApplySize() {
    if (FDrag.Pressed || MoveTimer->Enabled()) {
        FSizePending = true;
        return;
    }
    FSizePending = false;
    SetFaceScale(ScaleInForce());
}

void TForm1::SizeClick(std::int32_t Choice) {
    SizeChoice = std::clamp(Choice, 0, MaxFaceScale);
    Size1->Items(SizeChoice)->SetChecked(true);
    TIniFile ini(SettingsFile);
    // A file whose contents are unknown is never written over.
    if (SettingsReadable(ini)) {
        try {
            WriteFaceSize(ini, SizeChoice);
        } catch (const EIniFileException& e) {
            ShowMessage(e.Message());
        }
    }
    ApplySize();
}

// The system keeps the window where it was; the face keeps its middle there.
void TForm1::FormDpiChange(std::int32_t Dpi) {
    // The menu's pictures follow its text, made again when it next opens.
    if (PreviewHeightForDpi(Dpi) != PreviewHeightForDpi(MonitorDpi)) FPreviewsPending = true;
    MonitorDpi = Dpi;
    ApplySize();
}

void TForm1::GuyClick(TObject* Sender) {
    auto* item = static_cast<TMenuItem*>(Sender);
    item->SetChecked(true);
    SelectFace(static_cast<std::int32_t>(item->Tag));
}
