/*
 * Gives a test a folder that lives as long as the object: the constructor creates it, Write and
 * Read take names relative to it, and the destructor clears it.
 */
#pragma once
#include "platform/win32/Win.h"

#include <string>

#include "platform/FileSystem.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        char base[MAX_PATH];
        ::GetTempPathA(MAX_PATH, base);
        // The process id keeps test programs running side by side apart, and the counter separates
        // folders within one process: in process 1234 the first two end in divo-win32-1234-1 and
        // divo-win32-1234-2.
        static int serial = 0;
        FPath = std::string(base) + "divo-win32-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(++serial) + "\\";
        ::CreateDirectoryA(FPath.c_str(), nullptr);
    }
    ~TempFolder() {
        WIN32_FIND_DATAA found;
        const HANDLE search = ::FindFirstFileA((FPath + "*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                // Attributes are reset before deletion because DeleteFileA refuses a read-only
                // file.
                const std::string name = FPath + found.cFileName;
                ::SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    ::RemoveDirectoryA(name.c_str());
                else
                    ::DeleteFileA(name.c_str());
            } while (::FindNextFileA(search, &found));
            ::FindClose(search);
        }
        ::RemoveDirectoryA(FPath.c_str());
    }
    std::string operator/(const std::string& name) const { return FPath + name; }
    void Write(const std::string& name, const std::string& text) const { ReplaceFileContents(*this / name, text); }
    std::string Read(const std::string& name) const {
        const auto bytes = ReadFileBytes(*this / name);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    // Ends with a backslash, so operator/ and the destructor's search pattern append to it
    // directly.
    std::string FPath;
};
