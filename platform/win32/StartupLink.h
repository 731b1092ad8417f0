#pragma once
#include <string>

// Where the auto-start shortcut lives: "Blinkwood Divo.LNK" in the folder that the registry's
// Shell Folders key names as "Startup" or, when it names none, in the shell's own Startup
// folder. Empty when neither names one.
std::string StartupLinkPath();
