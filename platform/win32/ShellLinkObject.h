#pragma once
// The shell's shortcut object (the shell link) with its IShellLinkA and IPersistFile calls,
// one C++ call per interface method so that the order of the calls stays what the caller made.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// A COM result code: negative on failure.
using THResult = std::int32_t;

class TShellLinkObject {
public:
    static constexpr std::uint32_t UncPriority = 2;  // GetPath's SLGP_UNCPRIORITY
    static constexpr std::uint32_t ReadOnly = 0;     // Load's STGM_READ

    // A fresh shell-link object with both interfaces. Raises EOleSysError when the object
    // cannot be created and EIntfCastError when it lacks an interface; what was obtained
    // by then is released first.
    static std::unique_ptr<TShellLinkObject> Create();
    // While set, Create returns what Maker makes instead: tests put a shell of their own in the
    // system's place. An empty one gives the system's object again.
    static void SetMaker(std::function<std::unique_ptr<TShellLinkObject>()> Maker);
    // Releases IPersistFile, IShellLinkA and IUnknown, in that order.
    virtual ~TShellLinkObject() = default;
    TShellLinkObject(const TShellLinkObject&) = delete;
    TShellLinkObject& operator=(const TShellLinkObject&) = delete;

    // The get calls write a NUL-terminated text of at most Size characters into Buffer.
    virtual THResult GetPath(char* Buffer, int Size, std::uint32_t Flags) = 0;
    virtual THResult GetDescription(char* Buffer, int Size) = 0;
    virtual THResult SetDescription(const char* Text) = 0;
    virtual THResult GetWorkingDirectory(char* Buffer, int Size) = 0;
    virtual THResult SetWorkingDirectory(const char* Text) = 0;
    virtual THResult GetArguments(char* Buffer, int Size) = 0;
    virtual THResult SetArguments(const char* Text) = 0;
    virtual THResult GetHotkey(std::uint16_t& HotKey) = 0;
    virtual THResult SetHotkey(std::uint16_t HotKey) = 0;
    virtual THResult GetShowCmd(int& ShowCmd) = 0;
    virtual THResult SetShowCmd(int ShowCmd) = 0;
    virtual THResult GetIconLocation(char* Buffer, int Size, int& Index) = 0;
    virtual THResult SetIconLocation(const char* File, int Index) = 0;
    virtual THResult SetPath(const char* File) = 0;
    // IPersistFile; FileName is in the ANSI code page and reaches the shell as UTF-16.
    virtual THResult Load(const std::string& FileName, std::uint32_t Mode) = 0;
    virtual THResult Save(const std::string& FileName, bool Remember) = 0;

protected:
    TShellLinkObject() = default;
};

// The current user's Startup folder as the shell knows it, without a trailing backslash;
// nothing when the shell cannot say.
std::optional<std::string> KnownStartupFolder();
