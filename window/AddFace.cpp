#include <algorithm>
#include <optional>
#include <vector>

#include "config/FaceDescription.h"
#include "config/NewFace.h"
#include "config/Settings.h"
#include "newface/EyeWhites.h"
#include "newface/FacePicture.h"
#include "newface/FacePreview.h"
#include "newface/NewFaceForm.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/Picture.h"
#include "platform/ScopeGuard.h"
#include "window/Divo.h"

namespace {

// The face's picture for its menu item; none when the picture can't be read.
TBitmap PreviewOf(TIniFile& Ini, const std::string& Name, const std::string& Picture, std::int32_t Dpi) {
    try {
        TPicture picture;
        picture.LoadFromFile(Picture);
        TFaceGeometry geometry;
        ReadFaceDescription(Ini, Name, geometry);
        return FacePreview(picture.Bitmap(), geometry, PreviewHeightForDpi(Dpi));
    } catch (const Exception&) {
        return {};
    }
}

std::string FacesFile(const std::string& Name) { return JoinPath(JoinPath(".", "faces"), Name); }
// As the user knows it, without the leading ".\".
std::string Shown(const std::string& Path) { return Path.substr(2); }

// What a Remove is about to do, written before it changes anything and deleted once it is done:
// a Remove the settings file shows done is completed by the next start, one it doesn't is undone.
std::string RemoveJournal() { return FacesFile("removing.ini"); }
const std::string JournalSection = "Remove";

std::string JournalText(std::int32_t Number, const std::string& Before, const std::string& After,
                        const std::vector<std::int32_t>& Moves) {
    std::string moves;
    for (const std::int32_t i : Moves) {
        if (!moves.empty()) moves += ',';
        moves += std::to_string(i);
    }
    return "[" + JournalSection + "]\r\nNumber=" + std::to_string(Number) + "\r\nBefore=" + Before +
           "\r\nAfter=" + After + "\r\nMoves=" + moves + "\r\n";
}

std::string RenameFailure(const std::string& From, const std::string& To) {
    return "Can't rename " + Shown(From) + " to " + Shown(To) + ": " + LastSystemErrorText();
}

// The pictures after the face, each moving down one, in increasing order: a move is still to do
// while its picture is there and the place below it free.
std::optional<std::string> MovePicturesDown(const std::vector<std::int32_t>& Moves) {
    for (const std::int32_t i : Moves) {
        const std::string from = FacePicturePath(i), to = FacePicturePath(i - 1);
        if (FileExists(from) && !FileExists(to) && !RenameFile(from, to)) return RenameFailure(from, to);
    }
    return std::nullopt;
}

// Completes or undoes a Remove that was killed or failed half way; the reason when it can't.
std::optional<std::string> FinishRemove(TIniFile& Settings) {
    const std::string journalPath = RemoveJournal();
    // Half written when the Remove was killed: nothing had changed yet.
    if (FileExists(journalPath + ".new")) DeleteFile(journalPath + ".new");
    if (!FileExists(journalPath)) return std::nullopt;
    TIniFile journal(journalPath);
    const std::int32_t number = journal.ReadInteger(JournalSection, "Number", -1);
    if (journal.State() == TIniFileState::Unreadable)
        return "Can't finish removing a face: " + Shown(journalPath) + " can't be read. " +
               AsSentence(journal.ReadFailure());
    if (number <= 0)
        return "Can't finish removing a face: " + Shown(journalPath) +
               " is damaged (no face number). Move it away, then try again.";
    std::vector<std::int32_t> moves;
    for (const std::string& n : SplitNames(journal.ReadString(JournalSection, "Moves", "")))
        if (const auto i = IniText::ParseInteger(n); i && *i > number) moves.push_back(*i);
    const std::string path = FacePicturePath(number), aside = path + ".removed";
    if (Settings.ReadString(SettingsSection, "Names", "") == journal.ReadString(JournalSection, "After", "")) {
        if (auto failure = MovePicturesDown(moves)) return failure;
        if (FileExists(aside)) DeleteFile(aside);
    } else if (FileExists(aside) && !FileExists(path) && !RenameFile(aside, path)) {
        // The settings file still names the face: its picture comes back.
        return RenameFailure(aside, path);
    }
    if (!DeleteFile(journalPath)) return "Can't delete " + Shown(journalPath) + ": " + LastSystemErrorText();
    return std::nullopt;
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
    // Before the user places any eye.
    if (!TidyFacePictures(true)) return false;
    const auto taken = [&](const std::string& name) {
        return SameFaceName(name, SettingsSection) || ini.SectionExists(name) || Catalogue.Find(name) >= 0;
    };
    TFacePicture picture;
    TNewFace face;
    {
        NewFaceForm1 = Create<TNewFaceForm>(this);
        const TScopeGuard free([this] {
            FreeComponent(NewFaceForm1);
            NewFaceForm1 = nullptr;
        });
        NewFaceForm1->Dpi = MonitorDpi;
        NewFaceForm1->UniqueName = [&](const std::string& name) { return UniqueFaceName(name, taken); };
        try {
            const TBusyCursor busy;  // gone before a message or the window waits for the user
            // Big pictures come reduced, still with resolution to spare for the scaling down to MaxFaceSide.
            NewFaceForm1->Prepare(LoadPictureFile(FileName, nullptr, 4 * MaxFaceSide), FileName, Stem(FileName));
        } catch (const Exception& e) {
            ShowMessage(e.Message());
            return false;
        }
        if (NewFaceForm1->ShowModal() != mrOk) return false;
        face = NewFaceForm1->Chosen();
        picture = NewFaceForm1->FacePicture();
    }
    face.Name = UniqueFaceName(CleanFaceName(face.Name), taken);
    face.Outline = picture.Outline.Polygons;
    // The whites over the picture's own eyes, so the moving pupils are the only ones; inside
    // the outline they are face, even over a hole the picture had there.
    TPixelMask whites(picture.Face.Bounds());
    PaintWhites(picture.Picture, face, &whites);
    for (std::int32_t y = whites.Bounds().Top; y < whites.Bounds().Bottom; ++y)
        for (std::int32_t x = whites.Bounds().Left; x < whites.Bounds().Right; ++x)
            if (whites.Contains(x, y) && picture.Fill.Contains(x, y)) picture.Face.Set(x, y, true);
    return SaveNewFace(ini, KeyedFacePicture(picture), face);
}

// The picture first, then the settings file; if that fails the picture goes again.
bool TForm1::SaveNewFace(TIniFile& Ini, const TBitmap& Picture, const TNewFace& NewFace) {
    const std::int32_t number = Catalogue.Count();
    const std::string path = FacePicturePath(number);
    if (FileExists(path)) {
        ShowMessage("Can't add the face: " + Shown(path) + " is there already and belongs to no face in " +
                    SettingsFile + ".\nMove it away, then add the face again.");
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
    if (Application->MessageBox("Remove the face \"" + name + "\"?\nIts picture " + Shown(path) + " will be deleted.",
                                Application->Title, TMessageKind::Question, TMessageButtons::YesNo) != mrYes)
        return false;
    if (auto failure = FinishRemove(ini)) {
        ShowMessage(*failure);
        return false;
    }
    const std::string before = ini.ReadString(SettingsSection, "Names", "");
    const std::string after = NamesWithout(before, static_cast<size_t>(Number));
    std::vector<std::int32_t> moves;
    for (std::int32_t i = Number + 1; i < Catalogue.Count(); ++i)
        if (FileExists(FacePicturePath(i))) moves.push_back(i);
    try {
        ReplaceFileContents(RemoveJournal(), JournalText(Number, before, after, moves));
    } catch (const EOSError& e) {
        ShowMessage(e.Message());
        return false;
    }
    // Kept aside until the settings file no longer names the face, so a failure loses nothing.
    const std::string aside = path + ".removed";
    const bool hadPicture = FileExists(path);
    if (hadPicture && !RenameFile(path, aside)) {
        ShowMessage("Can't remove " + Shown(path) + ": " + LastSystemErrorText());
        DeleteFile(RemoveJournal());
        return false;
    }
    try {
        ini.Apply({TIniChange::Write(SettingsSection, "Names", after), TIniChange::Write(SettingsSection, "Guy", "0"),
                   TIniChange::Erase(name)});
    } catch (const EIniFileException& e) {
        if (hadPicture) RenameFile(aside, path);
        DeleteFile(RemoveJournal());
        ShowMessage(e.Message());
        return false;
    }
    // From here the face is gone; what a failure leaves undone the next start completes.
    if (auto failure = MovePicturesDown(moves)) {
        ShowMessage(*failure);
    } else {
        if (hadPicture) DeleteFile(aside);
        DeleteFile(RemoveJournal());
    }
    Catalogue.Remove(Number);
    TIniFile updated(SettingsFile);
    ShowFaceItems(Number, &updated);
    Select1->Items(0)->SetChecked(true);
    SelectFace(0);
    return true;
}

bool TForm1::TidyFacePictures(bool Adding) {
    TIniFile ini(SettingsFile);
    // A damaged file's faces are unknown: no picture is anyone's left-over.
    if (!SettingsReadable(ini) || ini.ReadString(SettingsSection, "Names", "").empty()) return true;
    if (auto failure = FinishRemove(ini)) {
        ShowMessage(Adding ? "Can't add a face: " + *failure : *failure);
        return false;
    }
    std::string moved;
    for (std::int32_t i = Catalogue.Count(); FileExists(FacePicturePath(i)); ++i) {
        const std::string from = FacePicturePath(i);
        // Beside the settings file, where the uninstaller, which empties faces, leaves it.
        const std::string stem = JoinPath(".", "unused face " + std::to_string(i));
        std::string to = stem + ".bmp";
        for (int k = 2; FileExists(to); ++k) to = stem + " (" + std::to_string(k) + ").bmp";
        if (!RenameFile(from, to)) {
            const std::string why = Shown(from) + " belongs to no face in " + Shown(SettingsFile) +
                                    " and can't be moved aside: " + LastSystemErrorText();
            ShowMessage(moved +
                        (Adding ? "Can't add a face: " + why + "\nMove it away, then add the face again." : why));
            return false;
        }
        moved += Shown(from) + " belonged to no face in " + Shown(SettingsFile) + ": it was moved beside it as \"" +
                 Shown(to) + "\".\n";
    }
    if (!moved.empty()) ShowMessage(moved.substr(0, moved.size() - 1));
    return true;
}

void TForm1::ShowFaceItems(std::int32_t From, TIniFile* Ini) {
    const std::int32_t count = Catalogue.Count();
    // Pictures still waiting from the start come now too, from the same reader.
    if (Ini && FPreviewsPending) {
        FPreviewsPending = false;
        PreviewClock->Disarm();
        for (std::int32_t i = 0; i < std::min(From, Select1->IndexOf(N2)); ++i)
            Select1->Items(i)->Bitmap =
                PreviewOf(*Ini, Select1->Items(i)->Caption, FacePictureToRead(ShippedFolder, i), MonitorDpi);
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
        if (Ini) item->Bitmap = PreviewOf(*Ini, item->Caption, FacePictureToRead(ShippedFolder, i), MonitorDpi);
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
