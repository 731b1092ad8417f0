/*
 * Passes a later start's request on to the handler, if set.
 */
#include "platform/SingleInstance.h"

void TSingleInstance::ShowMenuAsked() const {
    if (FOnShowMenu) FOnShowMenu();
}
