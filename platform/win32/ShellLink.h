#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"

enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

// One Windows shortcut file mirrored in properties; every access goes through the shell.
// Published, in this order: Arguments, Description, IconFile, IconIndex, HotKey, LinkFile,
// ProgramFile, WindowState, WorkingDirectory. Texts are in the ANSI code page.
class TShellLink : public TComponent {
public:
    explicit TShellLink(TComponent* AOwner);

    std::string Arguments;
    std::string Description;
    std::string IconFile;
    std::string ProgramFile;
    std::string LinkFile;
    std::string WorkingDirectory;
    std::uint32_t IconIndex = 0;  // the shell's signed index, bit for bit
    std::uint16_t HotKey = 0;     // low byte virtual key, high byte modifiers
    TWindowState WindowState = TWindowState::wsNormal;

    // Fills the properties, but LinkFile, from the shortcut file at LinkFile. The results of
    // the shell's calls are not checked: a missing file gives what an empty shortcut holds.
    // Raises EOleSysError or EIntfCastError, with no property changed, when the shell has no
    // shortcut object to offer.
    void Read();
    // Creates or replaces the shortcut file at LinkFile from the properties, first setting an
    // empty WorkingDirectory to ProgramFile's folder. A failed save goes unreported; the errors
    // of Read are raised with no file written.
    void Write();
};

// Design time only: puts the component on the palette. The program never calls it.
void Register();
