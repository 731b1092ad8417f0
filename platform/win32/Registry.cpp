/*
 * Opens, reads and closes registry keys, with one open handle carried from call to call. OpenKey
 * stores the handle, ReadString queries values through it, and CloseKey gives it up; the object's
 * destructor ends in CloseKey too. Creating a vendor's key is just such an open with creation
 * allowed, on a short-lived object.
 */
#include "platform/win32/Win.h"

#include "platform/win32/Registry.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/win32/Backend.h"

namespace {

// Strips backslashes at both ends but keeps those between: "\Software\X\" becomes "Software\X".
std::string KeyPath(std::string key) {
    while (!key.empty() && key.back() == '\\') key.pop_back();
    while (!key.empty() && key.front() == '\\') key.erase(0, 1);
    return key;
}

}  // namespace

bool TRegistry::OpenKey(const std::string& Key, bool CanCreate) {
    // The old key goes first, so after a failed open no key is current and ReadString returns an
    // empty text rather than a value of the previous key.
    CloseKey();
    const std::string path = KeyPath(Key);
    HKEY opened = nullptr;
    const LONG status = CanCreate ? ::RegCreateKeyExA(RootKey, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                      KEY_READ | KEY_WRITE, nullptr, &opened, nullptr)
                                  : ::RegOpenKeyExA(RootKey, path.c_str(), 0, KEY_READ, &opened);
    TKeyHandle key(status == ERROR_SUCCESS ? opened : nullptr);
    if (!key) return false;
    // The key is ours until CloseKey hands it back to its owner to close.
    FCurrentKey = key.Release();
    FCurrentPath = path;
    return true;
}

std::string TRegistry::ReadString(const std::string& Name) {
    if (!FCurrentKey) return std::string();
    auto query = [&](std::string& buffer, DWORD& type, DWORD& size) {
        size = static_cast<DWORD>(buffer.size());
        return ::RegQueryValueExA(FCurrentKey, Name.c_str(), nullptr, &type,
                                  buffer.empty() ? nullptr : reinterpret_cast<BYTE*>(buffer.data()), &size);
    };
    std::string data;
    DWORD type = 0, size = 0;
    // The size first, then the text; a value that grew in between is asked for again.
    for (LONG status = query(data, type, size);; status = query(data, type, size)) {
        if (status == ERROR_FILE_NOT_FOUND) return std::string();
        if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA)
            throw ERegistryException("Can't read '" + Name +
                                     "': " + win32::SystemErrorText(static_cast<DWORD>(status)));
        if (type != REG_SZ && type != REG_EXPAND_SZ) throw ERegistryException("Invalid data type for '" + Name + "'");
        // Storing "C:\A" with its NUL takes 5 bytes: the first query has no buffer and reports 5,
        // which exceeds 0, so 6 bytes are allotted and the second query fits. The NUL is then cut
        // off, leaving 4 characters; a value stored without one is kept whole.
        if (status == ERROR_SUCCESS && size <= data.size()) {
            data.resize(size);
            return data.substr(0, data.find('\0'));
        }
        data.assign(size + 1, '\0');
    }
}

void TRegistry::CloseKey() {
    // The local handle takes over the key and closes it on leaving, when the fields are already
    // reset.
    const TKeyHandle key(FCurrentKey);
    FCurrentKey = nullptr;
    FCurrentPath.clear();
}

void TApplication::EnsureVendorKey(const std::string& Vendor, const std::string& Product) {
    TRegistry reg;
    reg.OpenKey("Software\\" + Vendor + "\\" + Product, true);
}
