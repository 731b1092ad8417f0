#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What an upgrade makes of the user's settings file and the one a new version ships. The
// shipped faces (matched by name as sections compare: case and surrounding blanks aside) take
// the new sections and pictures; every other face in the catalogue, and every face whose
// section says Added=1, is the user's: kept with its section and picture, numbered after the
// shipped ones. Guy names the same face as before; every other line of [Settings] stays.
struct TPictureMove {
    std::int32_t From;  // the picture's number in the old catalogue
    std::int32_t To;    // its number in the merged one
    bool operator==(const TPictureMove&) const = default;
};
struct TUpgradePlan {
    std::string Text;                    // the merged settings file
    std::vector<std::string> Names;      // the merged catalogue
    std::int32_t ShippedCount = 0;       // pictures 0 .. ShippedCount-1 are the shipped ones
    std::int32_t OldCount = 0;           // how many pictures the old catalogue numbered
    std::vector<TPictureMove> Pictures;  // the user's pictures
    std::vector<std::string> Notes;      // what the user should hear about (a renamed face)
    // Why the installed settings file could not be read (the program would refuse it too); then
    // nothing of the installed folder was changed. Empty when it was read.
    std::string Unreadable;
};

// Raises Exception naming what is wrong when the shipped file names no faces.
TUpgradePlan MergeSettings(const std::string& Installed, const std::string& Shipped);

// The user's own faces alone, as a settings file of their own with pictures from 0: what an
// uninstall keeps.
TUpgradePlan KeepUserFaces(const std::string& Installed, const std::string& Shipped);

// The plans applied to folders (no trailing separator): the settings file and the
// faces folder of Installed, the shipped ones of Shipped. One picture is held at a time: each
// new one is copied beside its place (N.bmp.upgrade), then, under a journal (faces\upgrading.ini),
// the old ones are renamed away (N.bmp.before) and the new ones in, the settings file is
// replaced in one atomic step, and only then are the old pictures deleted (or, past the old
// catalogue, set aside). Raises Exception naming the file that failed, with the folder as it
// was; an upgrade killed half way is completed or undone by the next one, as the catalogue of
// the settings file shows. A folder without a settings file gets the shipped set. One whose
// settings file the program cannot read is left as it is, byte for byte: the shipped set goes
// into its folder "shipped" instead, which must exist with its faces folder.
TUpgradePlan UpgradeFolder(const std::string& Installed, const std::string& Shipped);
// As UpgradeFolder, for a settings folder kept apart from the shipped one (Linux): the shipped
// pictures stay in Shipped, found there by number, and Installed holds the user's alone. One
// whose settings file the program cannot read is left as it is, byte for byte.
TUpgradePlan UpgradeSettingsFolder(const std::string& Installed, const std::string& Shipped);
// How many faces of Installed are the user's; 0 without a settings file, none when the file
// cannot be read (it may name any number).
std::optional<std::size_t> CountUserFacesIn(const std::string& Installed, const std::string& Shipped);
// Writes the user's faces of Installed into Target, whose faces folder must exist. Raises
// Exception, writing nothing, when the settings file cannot be read.
TUpgradePlan KeepUserFacesIn(const std::string& Installed, const std::string& Shipped, const std::string& Target);
