#pragma once
#include <string>
#include <vector>

inline const std::string SettingsFile = "./glimsy.ini";
inline const std::string SettingsSection = "Settings";
constexpr std::size_t MaxFaceNameLength = 31;

// Splits the Names value at every comma; nothing is trimmed and no name is dropped.
std::vector<std::string> SplitNames(const std::string& names);
