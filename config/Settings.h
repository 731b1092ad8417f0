#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/IniFiles.h"
#include "platform/Types.h"

inline const std::string SettingsFileName = "glimsy.ini";
inline const std::string SettingsFile = "./glimsy.ini";
inline const std::string SettingsSection = "Settings";
constexpr std::size_t MaxFaceNameLength = 31;
inline const std::string FatalCaption = "Fatal Error";
inline const std::string CorruptSettings = "Missing or corrupt file 'glimsy.ini'\nPlease re-install the program";

// Splits the Names value at every comma; nothing is trimmed and no name is dropped.
std::vector<std::string> SplitNames(const std::string& names);

// The face catalogue as the settings file names it, and what is wrong with it: the text of
// the message to show, empty when nothing is.
struct TCatalogue {
    std::vector<std::string> Names;
    std::vector<std::string> Problems;
};
// A missing Names key gives the one entry "error"; an empty one is a damaged file and gives
// that entry too.
TCatalogue ReadCatalogue(TIniFile& Ini);

// The face on show and the window's position, corrected: a face number outside the catalogue
// becomes 0, a position beyond every monitor's right or bottom edge goes back to its default
// on the primary screen.
struct TSavedPlace {
    std::int32_t Guy = 0;  // the face on show, counted from 0 in the catalogue
    std::int32_t X = 0, Y = 0;
};
TSavedPlace ReadSavedPlace(TIniFile& Ini, std::int32_t FaceCount, std::int32_t DefaultGuy, std::int32_t ScreenWidth,
                           const TRect& Desktop);

// Writes Guy, X and Y in one atomic replacement of the file; raises EIniFileException, with
// the file as it was, when the write fails.
void WriteSavedPlace(TIniFile& Ini, const TSavedPlace& Place);

// The face's size as the user chose it: 0 automatic (by the monitor), else its scale 1 to 4. A
// missing or unreadable value is automatic.
std::int32_t ReadFaceSize(TIniFile& Ini);
// Writes Size alone; raises EIniFileException, with the file as it was, when the write fails.
void WriteFaceSize(TIniFile& Ini, std::int32_t Size);
// The face's opacity in percent: 100, 75 or 50; anything else, or no value, is 100.
std::int32_t ReadOpacity(TIniFile& Ini);
// A [Settings] switch written as 0 or 1: anything else, or no value, is false.
bool ReadSettingsSwitch(TIniFile& Ini, const std::string& Key);
// Writes Key alone; raises EIniFileException, with the file as it was, when the write fails.
void WriteSettingsValue(TIniFile& Ini, const std::string& Key, std::int32_t Value);

// The number that the face on show, Name, has in NamesNow (Names as the file holds it now,
// perhaps edited by another program since start): Number while that entry is still Name (so a
// repeated name keeps its place), else the first entry of that name, else 0.
std::int32_t FaceNumberNow(const std::vector<std::string>& NamesNow, const std::string& Name, std::int32_t Number);
