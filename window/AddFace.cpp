#include <algorithm>

#include "config/FaceDescription.h"
#include "config/NewFace.h"
#include "config/Settings.h"
#include "newface/FacePicture.h"
#include "newface/FacePreview.h"
#include "newface/NewFaceForm.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Picture.h"
#include "platform/ScopeGuard.h"
#include "window/Divo.h"

namespace {

constexpr std::int32_t PreviewHeight = 32;

// The face's picture for its menu item; none when the picture can't be read.
TBitmap PreviewOf(TIniFile& Ini, const std::string& Name, std::int32_t Number) {
    try {
        TPicture picture;
        picture.LoadFromFile(FacePicturePath(Number));
        TFaceGeometry geometry;
        ReadFaceDescription(Ini, Name, geometry);
        return FacePreview(picture.Bitmap(), geometry, PreviewHeight);
    } catch (const Exception&) {
        return {};
    }
}

// The file's name without its folder and extension.
std::string Stem(const std::string& FileName) {
    std::string name = FileName.substr(FileName.find_last_of("\\/:") + 1);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

void TForm1::AddFace1Click(TObject*) {
    // Asked again while the window is open (from the tray, say): that window comes to the front.
    if (NewFaceForm1) {
        NewFaceForm1->ShowModal();
        return;
    }
    if (FAddingFace) return;
    FAddingFace = true;
    const TScopeGuard added([this] { FAddingFace = false; });
    OpenDialog1->Title = "Add a face from a picture";
    OpenDialog1->Filter = "Pictures (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|All files (*.*)|*.*";
    // The user's pictures first; afterwards the folder of the last picture chosen.
    if (OpenDialog1->FileName.empty()) OpenDialog1->InitialDir = KnownPicturesFolder().value_or("");
    if (OpenDialog1->Execute()) AddFaceFromPicture(OpenDialog1->FileName);
}

bool TForm1::AddFaceFromPicture(const std::string& FileName) {
    TIniFile ini(SettingsFile);
    if (!SettingsReadable(ini)) {
        ShowMessage(AsSentence(SettingsReadFailure) + "\nNo face can be added while it can't be read.");
        return false;
    }
    TFacePicture picture;
    try {
        TPictureFormat format = TPictureFormat::Bmp;
        const TBitmap bitmap = LoadPictureFile(FileName, &format);
        picture = PrepareFacePicture(bitmap, format == TPictureFormat::Jpeg ? JpegTolerance : 0, FileName);
    } catch (const Exception& e) {
        ShowMessage(e.Message());
        return false;
    }
    TNewFace face;
    {
        NewFaceForm1 = Create<TNewFaceForm>(this);
        const TScopeGuard free([this] {
            FreeComponent(NewFaceForm1);
            NewFaceForm1 = nullptr;
        });
        NewFaceForm1->Prepare(picture.Picture, picture.Fill, picture.Outline.PiecesLeftOut,
                              CleanFaceName(Stem(FileName)));
        if (NewFaceForm1->ShowModal() != mrOk) return false;
        face = NewFaceForm1->Chosen();
    }
    face.Name = UniqueFaceName(CleanFaceName(face.Name), [&](const std::string& name) {
        return SameFaceName(name, SettingsSection) || ini.SectionExists(name) || Catalogue.Find(name) >= 0;
    });
    face.Outline = picture.Outline.Polygons;
    return SaveNewFace(ini, KeyedFacePicture(picture), face);
}

// The picture first, then the settings file; if that fails the picture goes again.
bool TForm1::SaveNewFace(TIniFile& Ini, const TBitmap& Picture, const TNewFace& NewFace) {
    const std::int32_t number = Catalogue.Count();
    const std::string path = FacePicturePath(number);
    if (FileExists(path)) {
        ShowMessage("Can't add the face: " + path + " is there already and belongs to no face in " + SettingsFile +
                    ".\nMove it away, then add the face again.");
        return false;
    }
    const std::vector<std::uint8_t> bytes = EncodeBmp24(Picture);
    try {
        ReplaceFileContents(path, std::string(bytes.begin(), bytes.end()));
    } catch (const EOSError& e) {
        ShowMessage(e.Message());
        return false;
    }
    try {
        Ini.Apply(AddFaceChanges(Ini.ReadString(SettingsSection, "Names", ""), NewFace));
    } catch (const EIniFileException& e) {
        DeleteFile(path);
        ShowMessage(e.Message());
        return false;
    }
    Catalogue.Add(NewFace.Name);
    ShowFaceItems(number, &Ini);
    Select1->Items(number)->SetChecked(true);
    SelectFace(number);
    return true;
}

void TForm1::RemoveFace1Click(TObject*) {
    if (FAddingFace || NewFaceForm1) return;
    RemoveFace(CurrentFace);
}

bool TForm1::RemoveFace(std::int32_t Number) {
    TIniFile ini(SettingsFile);
    if (Number <= 0 || Number >= Catalogue.Count() || !SettingsReadable(ini)) return false;
    const std::string name = Catalogue.Name(Number);
    if (ini.ReadInteger(name, AddedKey, 0) != 1) return false;
    const std::string path = FacePicturePath(Number);
    if (Application->MessageBox(
            "Remove the face \"" + name + "\"?\nIts picture " + path.substr(2) + " will be deleted.",
            Application->Title, TMessageKind::Question, TMessageButtons::YesNo) != mrYes)
        return false;
    // Kept aside until the settings file no longer names the face, so a failure loses nothing.
    const std::string aside = path + ".removed";
    const bool hadPicture = FileExists(path);
    if (hadPicture && !RenameFile(path, aside)) {
        ShowMessage("Can't remove " + path + ": " + LastSystemErrorText());
        return false;
    }
    try {
        ini.Apply(
            {TIniChange::Write(SettingsSection, "Names",
                               NamesWithout(ini.ReadString(SettingsSection, "Names", ""), static_cast<size_t>(Number))),
             TIniChange::Write(SettingsSection, "Guy", "0"), TIniChange::Erase(name)});
    } catch (const EIniFileException& e) {
        if (hadPicture) RenameFile(aside, path);
        ShowMessage(e.Message());
        return false;
    }
    // The pictures after it move down one, in step with the names.
    for (std::int32_t i = Number + 1; i < Catalogue.Count(); ++i)
        if (!RenameFile(FacePicturePath(i), FacePicturePath(i - 1)))
            ShowMessage("Can't rename " + FacePicturePath(i) + " to " + FacePicturePath(i - 1) + ": " +
                        LastSystemErrorText());
    if (hadPicture) DeleteFile(aside);
    Catalogue.Remove(Number);
    TIniFile after(SettingsFile);
    ShowFaceItems(Number, &after);
    Select1->Items(0)->SetChecked(true);
    SelectFace(0);
    return true;
}

void TForm1::ShowFaceItems(std::int32_t From, TIniFile* Ini) {
    const std::int32_t count = Catalogue.Count();
    // Pictures still waiting from the start come now too, from the same reader.
    if (Ini && FPreviewsPending) {
        FPreviewsPending = false;
        PreviewClock->Disarm();
        for (std::int32_t i = 0; i < std::min(From, Select1->IndexOf(N2)); ++i)
            Select1->Items(i)->Bitmap = PreviewOf(*Ini, Select1->Items(i)->Caption, i);
    }
    if (!Ini) FPreviewsPending = true;
    // The faces come first, before the separator.
    while (Select1->IndexOf(N2) > count) Select1->FreeComponent(Select1->Items(Select1->IndexOf(N2) - 1));
    for (std::int32_t i = From; i < count; ++i) {
        TMenuItem* item = i < Select1->IndexOf(N2) ? Select1->Items(i) : nullptr;
        if (!item) {
            item = Create<TMenuItem>(Select1);
            item->RadioItem = true;
            item->GroupIndex = 0;
            item->Tag = i;
            item->OnClick = [this](TObject* s) { GuyClick(s); };
            Select1->Insert(i, item);
        }
        item->Caption = Catalogue.Name(i);
        if (Ini) item->Bitmap = PreviewOf(*Ini, item->Caption, i);
    }
}

// Each picture reads the face's picture file: with hundreds of faces that would hold back the
// face's first showing, so the start leaves them until it has shown or the menu opens.
void TForm1::ShowPendingPreviews() {
    if (!FPreviewsPending) return;
    TIniFile ini(SettingsFile);
    ShowFaceItems(0, &ini);
}

void TForm1::UpdateRemoveItem() {
    TIniFile ini(SettingsFile);
    const bool added = CurrentFace > 0 && CurrentFace < Catalogue.Count() &&
                       SettingsState != TIniFileState::Unreadable &&
                       ini.ReadInteger(Catalogue.Name(CurrentFace), AddedKey, 0) == 1;
    RemoveFace1->Visible = added;
    if (added) RemoveFace1->Caption = "&Remove " + Catalogue.Name(CurrentFace) + "...";
}
