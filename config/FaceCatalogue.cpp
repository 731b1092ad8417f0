/*
 * Keeps a face's number equal to its place in the list: a number out of range removes nothing, and
 * a search returns the earliest match.
 */
#include "config/FaceCatalogue.h"

#include "platform/IniFiles.h"

void TFaceCatalogue::Remove(std::int32_t Number) {
    if (Number >= 0 && Number < Count()) FNames.erase(FNames.begin() + Number);
}

std::int32_t TFaceCatalogue::Find(const std::string& Name) const {
    for (std::int32_t i = 0; i < Count(); ++i)
        if (IniText::SameName(FNames[static_cast<std::size_t>(i)], Name)) return i;
    return -1;
}
