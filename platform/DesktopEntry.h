#pragma once
#include <string>

// The program's XDG autostart entry (a .desktop file), written and read as plain text so the
// rules hold on any system. Values follow the Desktop Entry format: a string's backslash, tab
// and line ends are escaped; Exec's program is quoted when it holds a reserved character.
namespace DesktopEntry {

struct TEntry {
    std::string Program;    // Exec's first argument, unquoted
    std::string Arguments;  // the rest of Exec, as written
    std::string Folder;     // Path
    bool Off = false;       // Hidden=true, or the desktop's own switch (X-GNOME-Autostart-enabled=false) off
};

// Previous: the entry's text before (empty for none); every line of it stays but Exec and
// Path, which start Program in Folder (after Program, the arguments it held), and the lines
// that switched it off.
std::string Text(const std::string& Program, const std::string& Folder, const std::string& Previous);
// Reads the [Desktop Entry] group; what it lacks stays empty.
TEntry Read(const std::string& Text);

}  // namespace DesktopEntry
