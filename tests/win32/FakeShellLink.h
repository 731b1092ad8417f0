/*
 * While a TFakeShell lives, the maker it registers with TShellLinkObject builds TFakeObject
 * instances that log to its call list and obey its failure switches. Each object logs its creation
 * and obtains three references; its getters and setters then work on contents of its own. Save
 * copies those contents into the shell's map and Load copies an entry back, so objects share saved
 * files but not unsaved changes. An object keeps a reference to the shell and logs its releases on
 * destruction, so it must go before the shell does. FailCreate and FailInterface are read during
 * construction and must be set before it.
 */
#pragma once
// A shell-link object of the tests' own in the system's place, for what the real shell can't
// be made to do: record its calls, fail on demand. Its calls, in order:
//   "CoCreateInstance CLSID_ShellLink 5 IUnknown", "QueryInterface IShellLinkA",
//   "IShellLinkA::GetArguments 256", "IShellLinkA::SetArguments \"-x\"",
//   "IShellLinkA::SetIconLocation \"a.ico\" 3", "IShellLinkA::GetPath 256 2",
//   "IPersistFile::Load \"C:\\x.lnk\" 0", "IPersistFile::Save \"C:\\x.lnk\" 0", "Release IPersistFile".
// Saved shortcuts stay in memory, by file name, for a later Load to read back.
#include "platform/win32/Win.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Exception.h"
#include "platform/win32/ShellLinkObject.h"

// What a shortcut file holds, as the shell reports it.
struct TLinkContents {
    std::string Arguments;
    std::string Description;
    std::string IconFile;
    int IconIndex = 0;
    std::string Path;
    std::string WorkingDirectory;
    std::uint16_t HotKey = 0;
    int ShowCmd = 1;
    // Compares field by field, so a test can check a whole shortcut at once, and a field added
    // later takes part without a change here.
    bool operator==(const TLinkContents&) const = default;
};

// Takes the system's place for its lifetime.
class TFakeShell {
public:
    // The maker captures this shell's address. That is why the class can't be copied: a copy would
    // have its own log and files, while new objects went on reporting to the first shell.
    TFakeShell() {
        TShellLinkObject::SetMaker([this] { return std::make_unique<TFakeObject>(*this); });
    }
    // Withdraws the maker before the address it captured goes stale. It sets nullptr instead of
    // restoring an earlier maker, so use one shell at a time.
    ~TFakeShell() { TShellLinkObject::SetMaker(nullptr); }
    TFakeShell(const TFakeShell&) = delete;
    TFakeShell& operator=(const TFakeShell&) = delete;

    std::vector<std::string> Calls;
    // The key is the exact text of the name: "C:\\x.lnk" and "c:\\X.lnk" are two entries here,
    // though Windows would take them for one file. A test can also put entries in by hand for Load
    // to find.
    std::map<std::string, TLinkContents> Files;
    bool FailCreate = false;    // CoCreateInstance fails with "Class not registered"
    std::string FailInterface;  // the query for this interface fails ("IShellLinkA", "IPersistFile")
    // Give the bare method name, without "IShellLinkA::" or the size. GetHotkey and GetShowCmd
    // don't consult it.
    std::string FailGet;        // this get call ("GetArguments" ...) fails, leaving the buffer alone
    bool FailSave = false;      // Save fails and writes nothing

    // Returns a copy, which later saves leave as it is, or nullopt for a name with no entry.
    std::optional<TLinkContents> File(const std::string& name) const {
        const auto it = Files.find(name);
        return it == Files.end() ? std::nullopt : std::optional<TLinkContents>(it->second);
    }

private:
    static std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

    // One counted reference: recorded when it is released.
    class TReference {
    public:
        explicit TReference(TFakeShell& shell) : FShell(shell) {}
        ~TReference() {
            // An empty name means the reference was never obtained, so there is nothing to
            // release.
            if (!FName.empty()) FShell.Calls.push_back("Release " + FName);
        }
        TReference(const TReference&) = delete;
        TReference& operator=(const TReference&) = delete;
        void Obtain(std::string name) { FName = std::move(name); }

    private:
        TFakeShell& FShell;
        std::string FName;
    };

    class TFakeObject final : public TShellLinkObject {
    public:
        explicit TFakeObject(TFakeShell& shell) : FShell(shell), FUnknown(shell), FLink(shell), FFile(shell) {
            FShell.Calls.push_back("CoCreateInstance CLSID_ShellLink 5 IUnknown");
            if (FShell.FailCreate) throw EOleSysError("Can't create the shell-link object: Class not registered");
            FUnknown.Obtain("IUnknown");
            Query(FLink, "IShellLinkA");
            // If this query throws, the members already built are still destroyed, and the log
            // ends with "Release IShellLinkA", "Release IUnknown".
            Query(FFile, "IPersistFile");
        }

        THResult GetPath(char* Buffer, int Size, std::uint32_t Flags) override {
            return Get("GetPath " + std::to_string(Size) + " " + std::to_string(Flags), FData.Path, Buffer, Size);
        }
        THResult GetDescription(char* Buffer, int Size) override {
            return Get("GetDescription " + std::to_string(Size), FData.Description, Buffer, Size);
        }
        THResult GetWorkingDirectory(char* Buffer, int Size) override {
            return Get("GetWorkingDirectory " + std::to_string(Size), FData.WorkingDirectory, Buffer, Size);
        }
        THResult GetArguments(char* Buffer, int Size) override {
            return Get("GetArguments " + std::to_string(Size), FData.Arguments, Buffer, Size);
        }
        THResult GetIconLocation(char* Buffer, int Size, int& Index) override {
            const THResult r = Get("GetIconLocation " + std::to_string(Size), FData.IconFile, Buffer, Size);
            // After a failure the caller's index stays as it was, like the buffer.
            if (r == S_OK) Index = FData.IconIndex;
            return r;
        }
        THResult GetHotkey(std::uint16_t& HotKey) override {
            Call("GetHotkey");
            HotKey = FData.HotKey;
            return S_OK;
        }
        THResult GetShowCmd(int& ShowCmd) override {
            Call("GetShowCmd");
            ShowCmd = FData.ShowCmd;
            return S_OK;
        }

        THResult SetDescription(const char* Text) override { return Set("SetDescription", FData.Description, Text); }
        THResult SetWorkingDirectory(const char* Text) override {
            return Set("SetWorkingDirectory", FData.WorkingDirectory, Text);
        }
        THResult SetArguments(const char* Text) override { return Set("SetArguments", FData.Arguments, Text); }
        THResult SetPath(const char* File) override { return Set("SetPath", FData.Path, File); }
        THResult SetIconLocation(const char* File, int Index) override {
            // A null name is refused before it is logged, as in Set.
            if (!File) return E_INVALIDARG;
            Call("SetIconLocation " + Quoted(File) + " " + std::to_string(Index));
            FData.IconFile = File;
            FData.IconIndex = Index;
            return S_OK;
        }
        THResult SetHotkey(std::uint16_t HotKey) override {
            Call("SetHotkey " + std::to_string(HotKey));
            FData.HotKey = HotKey;
            return S_OK;
        }
        THResult SetShowCmd(int ShowCmd) override {
            Call("SetShowCmd " + std::to_string(ShowCmd));
            FData.ShowCmd = ShowCmd;
            return S_OK;
        }

        THResult Load(const std::string& FileName, std::uint32_t Mode) override {
            FShell.Calls.push_back("IPersistFile::Load " + Quoted(FileName) + " " + std::to_string(Mode));
            const std::optional<TLinkContents> c = FShell.File(FileName);
            // A failed Load is in the log all the same, and the object keeps the contents it had.
            if (!c) return STG_E_FILENOTFOUND;
            FData = *c;
            return S_OK;
        }
        THResult Save(const std::string& FileName, bool Remember) override {
            FShell.Calls.push_back("IPersistFile::Save " + Quoted(FileName) + " " + std::to_string(Remember ? 1 : 0));
            // Tested after the call is logged and before the map is touched, so an entry saved
            // earlier under this name survives.
            if (FShell.FailSave) return STG_E_ACCESSDENIED;
            FShell.Files[FileName] = FData;
            return S_OK;
        }

    private:
        void Query(TReference& reference, const std::string& name) {
            FShell.Calls.push_back("QueryInterface " + name);
            // The name is matched in full, so an empty FailInterface refuses nothing.
            if (FShell.FailInterface == name)
                throw EIntfCastError("The shell-link object does not offer " + name + ": No such interface supported");
            reference.Obtain(name);
        }
        void Call(const std::string& call) { FShell.Calls.push_back("IShellLinkA::" + call); }
        // Shared by the text getters. The call is logged first, so refused and failing calls show
        // up too; the buffer is written only on success.
        THResult Get(const std::string& call, const std::string& value, char* buffer, int size) {
            Call(call);
            if (!buffer || size <= 0) return E_INVALIDARG;
            // The added space makes the whole method name count: "GetPath" matches "GetPath 256
            // 2", but "Get" matches nothing.
            if (!FShell.FailGet.empty() && call.starts_with(FShell.FailGet + " ")) return E_FAIL;
            // As the shell does: cut to fit the buffer with its terminator.
            const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size) - 1);
            // With size 4 and the value "notepad", n is 3: the buffer gets "not" and the
            // terminator, and the result is still S_OK. Size 1 leaves just the terminator. The
            // check for size <= 0 above keeps the subtraction from wrapping.
            std::memcpy(buffer, value.data(), n);
            buffer[n] = '\0';
            return S_OK;
        }
        // Shared by the setters that take one text. Null is refused without a log entry or a
        // change, while an empty text is stored and logged as "".
        THResult Set(const std::string& name, std::string& field, const char* text) {
            if (!text) return E_INVALIDARG;
            Call(name + " " + Quoted(text));
            field = text;
            return S_OK;
        }

        TFakeShell& FShell;
        // Released in the reverse order of these declarations.
        TReference FUnknown;
        // The constructor obtains them in this same order, so a complete object ends with "Release
        // IPersistFile", "Release IShellLinkA", "Release IUnknown". Moving a declaration changes
        // the log.
        TReference FLink;
        TReference FFile;
        TLinkContents FData;
    };
};
