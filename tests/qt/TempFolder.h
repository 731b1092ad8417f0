/*
 * Gives a test a private directory for its files: the constructor makes it, operator/ turns a name
 * into a full path, and Write and Read move whole files as raw bytes.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        static int serial = 0;
        // The process id keeps test programs running side by side apart, the serial the objects
        // within one.
        FPath = std::filesystem::temp_directory_path() /
                ("divo-qt-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(FPath);
    }
    ~TempFolder() {
        // With an error code, a folder that can't be removed doesn't throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(FPath, ec);
    }
    // A copy's destructor would remove the folder under the other object.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string operator/(const std::string& name) const { return (FPath / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(FPath / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(FPath / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path FPath;
};
