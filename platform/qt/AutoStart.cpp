#include "platform/AutoStart.h"

// A stand-in until the XDG autostart entry comes: auto-start is off and stays so.
struct TNativeAutoStart {};

void TNativeAutoStartDeleter::operator()(TNativeAutoStart* a) const { delete a; }

TAutoStart::TAutoStart(TComponent* AOwner) : TComponent(AOwner), FNative(new TNativeAutoStart) {}

std::string TAutoStart::Location() { return std::string(); }

bool TAutoStart::IsOn() { return false; }

void TAutoStart::On(const std::string&, const std::string&) {}

bool TAutoStart::Off() { return false; }

TAutoStartTarget TAutoStart::Target() { return {}; }
