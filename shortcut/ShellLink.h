#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"

enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };

// One Windows shortcut file mirrored in properties; every access goes through the shell.
class TShellLink : public TComponent {
public:
    explicit TShellLink(TComponent* AOwner);

    std::string Arguments;
    std::string Description;
    std::string IconFile;
    std::string ProgramFile;
    std::string LinkFile;
    std::string WorkingDirectory;
    std::uint32_t IconIndex = 0;
    std::uint16_t HotKey = 0;
    TWindowState WindowState = TWindowState::wsNormal;

    void Read();
    void Write();
};

// Design time only: puts the component on the palette. The program never calls it.
void Register();
