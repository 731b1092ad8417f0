/*
 * Rewrites an auto-start entry that already exists when its program or folder differs from those
 * wanted.
 */
#include "platform/AutoStart.h"

TAutoStart::~TAutoStart() = default;

bool TAutoStart::Refresh(const std::string& Program, const std::string& Folder) {
    if (!IsOn()) return false;
    const TAutoStartTarget now = Target();
    if (now.Folder == Folder && now.Program == Program) return false;
    On(Program, Folder);
    return true;
}
