#include "platform/Application.h"

// No registry on Linux: the program's settings are its own file, and no key needs making.
void TApplication::EnsureVendorKey(const std::string&, const std::string&) {}
