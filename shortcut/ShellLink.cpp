/*
 * Starts the component with a normal window state; Read, Write and Register do nothing.
 */
#include "shortcut/ShellLink.h"

TShellLink::TShellLink(TComponent* AOwner) : TComponent(AOwner) { WindowState = TWindowState::wsNormal; }

void TShellLink::Read() {}
void TShellLink::Write() {}
void Register() {}
