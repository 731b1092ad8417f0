#pragma once
#include "platform/win32/Win.h"

#include <string>

// Access to one key at a time; destroying the object closes it.
class TRegistry {
public:
    TRegistry() = default;
    ~TRegistry() { CloseKey(); }
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;
    // Opens a key below RootKey, creating it when CanCreate is set; false when that fails.
    bool OpenKey(const std::string& Key, bool CanCreate);
    // The string value as stored, unexpanded; empty when missing or no key is open.
    // Raises ERegistryException naming the value when it is not text.
    std::string ReadString(const std::string& Name);
    void CloseKey();

private:
    HKEY FCurrentKey = nullptr;
    std::string FCurrentPath;
};
