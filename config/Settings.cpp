/*
 * Turns the Settings section of 'glimsy.ini' into usable values and writes settings back. Each
 * reader falls back to a default when the stored text or number is not one it accepts;
 * ReadCatalogue alone reports problems, as message texts. Each writer passes all its changes to
 * one Apply call, and nothing is kept between calls.
 */
#include "config/Settings.h"

#include <algorithm>

#include "config/FaceCatalogue.h"

std::vector<std::string> SplitNames(const std::string& names) {
    std::vector<std::string> list;
    std::string current;
    for (const char c : names) {
        if (c == ',') {
            list.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // A closing comma ends the last name instead of starting an empty one: "a,b," gives two names,
    // while "a,,b" gives three, the middle one empty.
    if (!names.empty() && names.back() != ',') list.push_back(current);
    return list;
}

TCatalogue ReadCatalogue(TIniFile& Ini) {
    TCatalogue c;
    c.Names = SplitNames(Ini.ReadString(SettingsSection, "Names", "error"));
    if (c.Names.empty()) {
        // An empty value names no face at all: the file is damaged.
        c.Problems.push_back(CorruptSettings);
        // Names thus leaves here with at least one entry, so face 0, the fallback used below,
        // exists in it.
        c.Names.push_back("error");
    }
    for (const std::string& name : c.Names) {
        if (name.size() > MaxFaceNameLength) {
            c.Problems.push_back("The face name \"" + name + "\" in 'glimsy.ini' is longer than " +
                                 std::to_string(MaxFaceNameLength) + " characters.\nPlease re-install the program");
            // The first name that is too long ends the check, so there is one such message at
            // most; the name itself stays in Names.
            break;
        }
    }
    return c;
}

TSavedPlace ReadSavedPlace(TIniFile& Ini, std::int32_t FaceCount, std::int32_t DefaultGuy, std::int32_t ScreenWidth,
                           const TRect& Desktop) {
    TSavedPlace p;
    p.Guy = Ini.ReadInteger(SettingsSection, "Guy", DefaultGuy);
    // The default passes through this check too.
    if (p.Guy >= FaceCount || p.Guy < 0) p.Guy = 0;
    // A position beyond every monitor is reset; on one monitor that is the primary screen.
    p.X = Ini.ReadInteger(SettingsSection, "X", ScreenWidth - 200);
    // A negative X is kept, as a monitor left of the primary one has negative coordinates.
    if (p.X > Desktop.Right) p.X = ScreenWidth - 200;
    p.Y = Ini.ReadInteger(SettingsSection, "Y", 0);
    if (p.Y > Desktop.Bottom) p.Y = 0;
    return p;
}

void WriteSavedPlace(TIniFile& Ini, const TSavedPlace& Place) {
    Ini.Apply({TIniChange::Write(SettingsSection, "Guy", std::to_string(Place.Guy)),
               TIniChange::Write(SettingsSection, "X", std::to_string(Place.X)),
               TIniChange::Write(SettingsSection, "Y", std::to_string(Place.Y))});
}

std::int32_t ReadFaceSize(TIniFile& Ini) {
    const std::string v = Ini.ReadString(SettingsSection, "Size", "");
    // One digit and nothing else: "3" gives 3, while "5", "12" and an empty value give 0.
    return v.size() == 1 && v[0] >= '0' && v[0] <= '4' ? v[0] - '0' : 0;
}

void WriteFaceSize(TIniFile& Ini, std::int32_t Size) {
    Ini.Apply({TIniChange::Write(SettingsSection, "Size", std::to_string(Size))});
}

std::int32_t ReadOpacity(TIniFile& Ini) {
    const std::string v = Ini.ReadString(SettingsSection, "Opacity", "");
    return v == "75" ? 75 : v == "50" ? 50 : 100;
}

bool ReadSettingsSwitch(TIniFile& Ini, const std::string& Key) {
    return Ini.ReadString(SettingsSection, Key, "") == "1";
}

void WriteSettingsValue(TIniFile& Ini, const std::string& Key, std::int32_t Value) {
    Ini.Apply({TIniChange::Write(SettingsSection, Key, std::to_string(Value))});
}

std::int32_t FaceNumberNow(const std::vector<std::string>& NamesNow, const std::string& Name, std::int32_t Number) {
    const TFaceCatalogue now(NamesNow);
    if (Number >= 0 && Number < now.Count() && IniText::SameName(now.Name(Number), Name)) return Number;
    // A negative result of Find becomes face 0.
    return std::max(now.Find(Name), 0);
}
