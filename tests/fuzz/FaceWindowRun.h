#pragma once
// A fresh headless machine for each input: the settings file given, face pictures beside it,
// the face window started, ticked, painted, switched between faces and closed with Exit.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Application.h"
#include "platform/Bmp.h"
#include "platform/IniFiles.h"
#include "platform/PixelMask.h"
#include "platform/Random.h"
#include "platform/headless/Headless.h"
#include "tests/fuzz/Check.h"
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

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// Notepad's "UTF-8" files start with one; the reader skips it.
inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// A settings file cut into lines: each line's bytes and its ending, and whether Exit may
// change it (Guy, X and Y in the first [Settings] section).
struct TLine {
    std::string_view Content, Ending;
    bool Saved = false;
    bool SettingsHeader = false;
};

inline std::vector<TLine> Lines(std::string_view t) {
    std::vector<TLine> lines;
    int settings = 0;  // 0 before the first [Settings], 1 inside it, 2 after it
    while (!t.empty()) {
        const std::size_t e = std::min(t.find_first_of("\r\n"), t.size());
        std::size_t n = e;
        if (n < t.size()) n += (t[n] == '\r' && n + 1 < t.size() && t[n + 1] == '\n') ? 2 : 1;
        TLine l{t.substr(0, e), t.substr(e, n - e)};
        std::string_view s = Trim(l.Content);
        if (lines.empty() && l.Content.starts_with(Utf8Mark)) s = Trim(l.Content.substr(Utf8Mark.size()));
        if (!s.empty() && s.front() == '[') {
            const bool named = SameText(Trim(s.substr(1, s.find(']') - 1)), "Settings");
            l.SettingsHeader = named && settings == 0;
            settings = l.SettingsHeader ? 1 : settings == 1 ? 2 : settings;
        } else if (!s.empty() && s.front() != ';' && settings == 1) {
            const std::size_t eq = l.Content.find('=');
            if (eq != std::string_view::npos) {
                const std::string_view key = Trim(l.Content.substr(0, eq));
                l.Saved = SameText(key, "Guy") || SameText(key, "X") || SameText(key, "Y");
            }
        }
        lines.push_back(l);
        t.remove_prefix(n);
    }
    return lines;
}

// Exit may write Guy, X and Y, add them to [Settings] or add that section at the end; every
// other line keeps its bytes, and only a last line without an ending may gain one.
inline bool OnlyPlaceChanged(const std::string& before, const std::string& after) {
    if (before == after) return true;
    std::vector<TLine> old, now;
    bool hadHeader = false;
    for (const TLine& l : Lines(before)) {
        hadHeader = hadHeader || l.SettingsHeader;
        if (!l.Saved) old.push_back(l);
    }
    for (const TLine& l : Lines(after))
        if (!l.Saved && !(l.SettingsHeader && !hadHeader)) now.push_back(l);
    if (old.size() != now.size()) return false;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i].Content != now[i].Content) return false;
        if (old[i].Ending != now[i].Ending && !(i + 1 == old.size() && old[i].Ending.empty())) return false;
    }
    return true;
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
        if (app.Terminated() || face >= form->Select1->Count()) break;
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
    Check(OnlyPlaceChanged(ini, after), "the settings file changes only in Guy, X and Y");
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
// the same outline, whichever faces were on show before. Its own Exit then finds the disk
// full, which must leave the file whole and be reported.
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
