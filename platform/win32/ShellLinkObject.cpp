/*
 * Drives the shell's shortcut object through COM and looks up the Startup folder. One COM object
 * is held through three interfaces: texts and numbers pass through IShellLinkA, while IPersistFile
 * moves the whole state from or to a file. A reader therefore loads before it gets, and a writer
 * sets before it saves. Result codes are handed back to the caller; only a failed construction
 * throws. Create chooses between this object and whatever an installed maker supplies.
 */
#include "platform/win32/Win.h"

#include <objidl.h>
#include <shlobj.h>

#include "platform/win32/ShellLinkObject.h"

#include "platform/Exception.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Handles.h"

namespace {

// The file name as UTF-16, converted from the ANSI code page; empty when it cannot be.
std::wstring Wide(const std::string& ansi) {
    if (ansi.empty()) return std::wstring();
    // The length is passed explicitly, so the count leaves out a terminating NUL; the wstring adds
    // its own. In a double-byte code page n can be smaller than the number of bytes, hence the
    // measuring call before the converting one.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), n);
    return wide;
}

// A failure code for a name that Wide turned into nothing. An empty FileName ends here as well, so
// the shell is never handed an empty name.
THResult NoTranslation() { return static_cast<THResult>(HRESULT_FROM_WIN32(ERROR_NO_UNICODE_TRANSLATION)); }

class TSystemShellLink final : public TShellLinkObject {
public:
    // COM must already be initialised on the calling thread, or the creation fails and throws. The
    // plain IUnknown comes first because both later queries go through it.
    TSystemShellLink() {
        const HRESULT created = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                                   IID_IUnknown, FUnknown.Out());
        if (FAILED(created))
            throw EOleSysError("Can't create the shell-link object: " +
                               win32::SystemErrorText(static_cast<DWORD>(created)));
        Query(IID_IShellLinkA, FLink.Out(), "IShellLinkA");
        Query(IID_IPersistFile, FFile.Out(), "IPersistFile");
    }

    THResult GetPath(char* Buffer, int Size, std::uint32_t Flags) override {
        WIN32_FIND_DATAA found{};  // asked for by the interface, of no use here
        return FLink->GetPath(Buffer, Size, &found, static_cast<DWORD>(Flags));
    }
    THResult GetDescription(char* Buffer, int Size) override { return FLink->GetDescription(Buffer, Size); }
    THResult SetDescription(const char* Text) override { return FLink->SetDescription(Text); }
    THResult GetWorkingDirectory(char* Buffer, int Size) override { return FLink->GetWorkingDirectory(Buffer, Size); }
    THResult SetWorkingDirectory(const char* Text) override { return FLink->SetWorkingDirectory(Text); }
    THResult GetArguments(char* Buffer, int Size) override { return FLink->GetArguments(Buffer, Size); }
    THResult SetArguments(const char* Text) override { return FLink->SetArguments(Text); }
    THResult GetHotkey(std::uint16_t& HotKey) override {
        // Starts at zero so that HotKey gets a defined value even when the call fails without
        // writing one.
        WORD key = 0;
        const HRESULT r = FLink->GetHotkey(&key);
        HotKey = key;
        return r;
    }
    THResult SetHotkey(std::uint16_t HotKey) override { return FLink->SetHotkey(HotKey); }
    THResult GetShowCmd(int& ShowCmd) override { return FLink->GetShowCmd(&ShowCmd); }
    THResult SetShowCmd(int ShowCmd) override { return FLink->SetShowCmd(ShowCmd); }
    THResult GetIconLocation(char* Buffer, int Size, int& Index) override {
        return FLink->GetIconLocation(Buffer, Size, &Index);
    }
    THResult SetIconLocation(const char* File, int Index) override { return FLink->SetIconLocation(File, Index); }
    THResult SetPath(const char* File) override { return FLink->SetPath(File); }

    THResult Load(const std::string& FileName, std::uint32_t Mode) override {
        const std::wstring name = Wide(FileName);
        if (name.empty()) return NoTranslation();
        return FFile->Load(name.c_str(), static_cast<DWORD>(Mode));
    }
    // Remember decides whether the COM object takes FileName as its current file from then on;
    // with false it only writes a copy there.
    THResult Save(const std::string& FileName, bool Remember) override {
        const std::wstring name = Wide(FileName);
        if (name.empty()) return NoTranslation();
        return FFile->Save(name.c_str(), Remember ? TRUE : FALSE);
    }

private:
    // Stores the interface pointer in the slot behind into, from where the owning TComPtr releases
    // it. The name serves the error text alone.
    void Query(REFIID iid, void** into, const char* name) {
        const HRESULT r = FUnknown->QueryInterface(iid, into);
        if (FAILED(r))
            throw EIntfCastError(std::string("The shell-link object does not offer ") + name + ": " +
                                 win32::SystemErrorText(static_cast<DWORD>(r)));
    }

    // Released in the reverse order of these declarations: IPersistFile, IShellLinkA, IUnknown,
    // also when the constructor gives up half way.
    TComPtr<IUnknown> FUnknown;
    TComPtr<IShellLinkA> FLink;
    TComPtr<IPersistFile> FFile;
};

// A static inside a function is built on first use, so a maker can be set even while other globals
// are still being initialised.
std::function<std::unique_ptr<TShellLinkObject>()>& Maker() {
    static std::function<std::unique_ptr<TShellLinkObject>()> maker;
    return maker;
}

}  // namespace

std::unique_ptr<TShellLinkObject> TShellLinkObject::Create() {
    // The first call yields the stored function, the second runs it. It is consulted at each
    // Create, so a change of maker affects later objects and leaves existing ones alone.
    return Maker() ? Maker()() : std::make_unique<TSystemShellLink>();
}

void TShellLinkObject::SetMaker(std::function<std::unique_ptr<TShellLinkObject>()> maker) {
    Maker() = std::move(maker);
}

std::optional<std::string> KnownStartupFolder() {
    char path[MAX_PATH] = {};
    // A call that succeeds but leaves the path empty counts as no folder too.
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, path)) || !path[0])
        return std::nullopt;
    // The limit of 3 protects a drive root: "C:\Startup\" loses its last backslash, but "C:\"
    // stays, since "C:" would mean the current directory on that drive.
    std::string folder = path;
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    return folder;
}
