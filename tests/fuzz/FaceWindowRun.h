#pragma once
// A fresh headless machine for each input: the settings file given, face pictures beside it,
// the face window started, ticked, painted, switched between faces and closed with Exit, then
// started again on what Exit saved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Bmp.h"
#include "platform/IniFiles.h"
#include "platform/PixelMask.h"
#include "platform/Random.h"
#include "platform/headless/Headless.h"
#include "tests/fuzz/Check.h"
#include "tests/fuzz/IniLines.h"
#include "window/Divo.h"

namespace fuzz {

// One working folder for the whole run, so that each input costs only its own files.
inline Headless::TTempFolder& Folder() {
    static Headless::TTempFolder folder;
    return folder;
}

// A plain picture of w x h pixels as faces/<number>.bmp.
inline void Picture(int number, std::int32_t w, std::int32_t h) {
    TBitmap b;
    b.Width = w;
    b.Height = h;
    b.Pixels.assign(std::size_t(w) * std::size_t(h), 0xFFE99A);
    b.Pixels.back() = 0x3366CC;  // the transparent colour is another one than the skin's
    Folder().Write("faces/" + std::to_string(number) + ".bmp", EncodeBmp24(b));
}

// Whether the program said anything of this kind.
inline bool Has(const std::string& prefix) {
    for (const std::string& e : Headless::Log())
        if (e.rfind(prefix, 0) == 0) return true;
    return false;
}

// The same pixels of the window shown: a region reaching past the window shows no more.
inline bool SameRegion(const TPixelMask* a, const TPixelMask* b, const TRect& window) {
    if (!a || !b) return a == b;
    for (std::int32_t y = 0; y < window.Height(); ++y)
        for (std::int32_t x = 0; x < window.Width(); ++x)
            if (a->Contains(x, y) != b->Contains(x, y)) return false;
    return true;
}

// What the window showed when Exit closed it: a start on the saved file shows the same.
struct TShown {
    bool Clean = false;  // closed by Exit with nothing reported on the way
    std::int32_t Face = 0;
    TRect Bounds;
    std::optional<TPixelMask> Region;
};

// Starts the face window on the given settings file with the cursor at each point in turn,
// switches to each listed face from the menu, and closes it with Exit. Checks that the file
// lost nothing but its old position, that what Exit saved is what the window showed, and that
// the program never ended without saying why.
inline TShown StartAndExit(const std::string& ini, const std::vector<TPoint>& cursor,
                           const std::vector<int>& switches) {
    Headless::Reset();
    Folder().Write("glimsy.ini", ini);
    RandSeed(0);
    TApplication app;
    TForm1* form = nullptr;
    app.CreateForm(form);
    app.Run();
    for (const TPoint& p : cursor) {
        if (app.Terminated()) break;
        Headless::SetCursorPos(p.x, p.y);
        Headless::AdvanceTime(20);
    }
    for (const int face : switches) {
        if (app.Terminated() || face >= form->Catalogue.Count()) break;
        form->GuyClick(form->Select1->Items(face));
        Headless::AdvanceTime(60);
    }
    // Long enough for the expression to change at least once.
    if (!app.Terminated()) Headless::AdvanceTime(4020);
    Headless::PaintPending();

    TShown shown;
    const bool exited = !app.Terminated();
    if (exited) {
        shown.Clean = !Has("MessageBox ");
        shown.Face = form->CurrentFace;
        shown.Bounds = Headless::WindowBounds(form->Handle());
        if (const TPixelMask* region = Headless::WindowRegion(form->Handle())) shown.Region = *region;
        form->Exit1->Click();
        shown.Clean = shown.Clean && !Has("MessageBox ");
    }
    Check(app.Terminated(), "Exit ends the program");
    Check(exited || Has("MessageBox "), "the program never ends without a message");

    const std::string after = Folder().Read("glimsy.ini");
    Check(OnlyKeysChanged(ini, after, "Settings", {"Guy", "X", "Y"}), "the settings file changes only in Guy, X and Y");
    // Lines of single bytes added to a UTF-16 file would garble it for every editor.
    if (ini.starts_with("\xFF\xFE") || ini.starts_with("\xFE\xFF"))
        Check(after == ini, "a UTF-16 settings file is left as it is");
    if (after != ini) {
        Check(IniText::Find(after, "Settings", "Guy") == std::to_string(form->CurrentFace), "Guy is the face on show");
        Check(IniText::Find(after, "Settings", "X") == std::to_string(form->Left()), "X is the window's left");
        Check(IniText::Find(after, "Settings", "Y") == std::to_string(form->Top()), "Y is the window's top");
    }
    return shown;
}

// The program started again on the file Exit saved: the same face at the same place, cut to
// the same outline, whichever faces were on show before. Moved, its own Exit then finds the
// disk full, which must leave the file whole and be reported.
inline void Restart(const TShown& shown) {
    Headless::Reset();
    const std::string saved = Folder().Read("glimsy.ini");
    TApplication app;
    TForm1* form = nullptr;
    app.CreateForm(form);
    Check(form->CurrentFace == shown.Face, "a restart shows the face saved");
    Check(Headless::WindowBounds(form->Handle()) == shown.Bounds, "a restart puts the window where it was");
    Check(SameRegion(Headless::WindowRegion(form->Handle()), shown.Region ? &*shown.Region : nullptr, shown.Bounds),
          "a face has the same outline after a restart as when it was chosen from the menu");
    form->SetLeft(form->Left() - 1);  // so that Exit has a new place to save
    Headless::FailNextReplace("No space left on device");
    form->Exit1->Click();
    Check(Folder().Read("glimsy.ini") == saved, "a failed save leaves the settings file as it was");
    Check(Has("MessageBox "), "a failed save is reported");
}

// A settings file that exists but cannot be read: the program says so, and never writes it.
inline void Unreadable(const std::string& ini) {
    Headless::Reset();
    Folder().Write("glimsy.ini", ini);
    Headless::FailReads("glimsy.ini", "Access is denied");
    TApplication app;
    TForm1* form = nullptr;
    app.CreateForm(form);
    app.Run();
    if (!app.Terminated()) form->Exit1->Click();
    Check(Has("MessageBox "), "an unreadable settings file is reported");
    Check(Folder().Read("glimsy.ini") == ini, "an unreadable settings file is left as it is");
}

inline void Run(const std::string& ini, const std::vector<TPoint>& cursor, const std::vector<int>& switches) {
    const TShown shown = StartAndExit(ini, cursor, switches);
    if (shown.Clean) Restart(shown);
}

}  // namespace fuzz
