#include "platform/ShellLinkObject.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Exception.h"
#include "platform/headless/ShellLinkRecorder.h"
#include "platform/headless/State.h"

namespace fs = std::filesystem;
using Headless::TLinkContents;

namespace {

constexpr THResult S_OK = 0;
constexpr THResult E_FAIL = static_cast<THResult>(0x80004005u);
constexpr THResult E_INVALIDARG = static_cast<THResult>(0x80070057u);
constexpr THResult STG_E_FILENOTFOUND = static_cast<THResult>(0x80030002u);
constexpr THResult STG_E_ACCESSDENIED = static_cast<THResult>(0x80030005u);

struct TSwitches {
    bool failCreate = false;
    std::string failInterface;
    std::string failGet;
    bool failSave = false;
    std::optional<std::string> startupFolder = Headless::ShellLinks::DefaultStartupFolder;
};

TSwitches& Switches() {
    static TSwitches switches;
    return switches;
}

fs::path Local(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return fs::path(name);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

constexpr const char* Magic = "HEADLESS SHELL LINK\n";

std::string Serialise(const TLinkContents& c) {
    std::string out = Magic;
    auto field = [&](const char* name, const std::string& value) {
        out += std::string(name) + " " + std::to_string(value.size()) + "\n" + value + "\n";
    };
    field("Arguments", c.Arguments);
    field("Description", c.Description);
    field("IconFile", c.IconFile);
    field("IconIndex", std::to_string(c.IconIndex));
    field("Path", c.Path);
    field("WorkingDirectory", c.WorkingDirectory);
    field("HotKey", std::to_string(c.HotKey));
    field("ShowCmd", std::to_string(c.ShowCmd));
    return out;
}

std::optional<TLinkContents> Parse(const std::string& in) {
    std::size_t at = std::strlen(Magic);
    if (in.compare(0, at, Magic) != 0) return std::nullopt;
    auto field = [&](const char* name, std::string& value) {
        const std::string head = std::string(name) + " ";
        if (in.compare(at, head.size(), head) != 0) return false;
        at += head.size();
        std::size_t size = 0;
        const auto [end, ec] = std::from_chars(in.data() + at, in.data() + in.size(), size);
        if (ec != std::errc() || end == in.data() + in.size() || *end != '\n') return false;
        at = static_cast<std::size_t>(end - in.data()) + 1;
        if (in.size() - at < size + 1 || in[at + size] != '\n') return false;
        value = in.substr(at, size);
        at += size + 1;
        return true;
    };
    auto number = [&](const char* name, auto& value) {
        std::string text;
        if (!field(name, text)) return false;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size();
    };
    TLinkContents c;
    const bool ok = field("Arguments", c.Arguments) && field("Description", c.Description) &&
                    field("IconFile", c.IconFile) && number("IconIndex", c.IconIndex) && field("Path", c.Path) &&
                    field("WorkingDirectory", c.WorkingDirectory) && number("HotKey", c.HotKey) &&
                    number("ShowCmd", c.ShowCmd);
    if (!ok || at != in.size()) return std::nullopt;
    return c;
}

// One counted reference: recorded when it is released.
class TReference {
public:
    TReference() = default;
    ~TReference() {
        if (!FName.empty()) Headless::Record("Release " + FName);
    }
    TReference(const TReference&) = delete;
    TReference& operator=(const TReference&) = delete;
    void Obtain(std::string name) { FName = std::move(name); }

private:
    std::string FName;
};

class THeadlessShellLink final : public TShellLinkObject {
public:
    THeadlessShellLink() {
        Headless::Record("CoCreateInstance CLSID_ShellLink 5 IUnknown");
        if (Switches().failCreate) throw EOleSysError("Can't create the shell-link object: Class not registered");
        FUnknown.Obtain("IUnknown");
        Query(FLink, "IShellLinkA");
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
        Headless::Record("IPersistFile::Load " + Quoted(FileName) + " " + std::to_string(Mode));
        const std::optional<TLinkContents> c = Headless::ShellLinks::ReadLink(FileName);
        if (!c) return STG_E_FILENOTFOUND;
        FData = *c;
        return S_OK;
    }
    THResult Save(const std::string& FileName, bool Remember) override {
        Headless::Record("IPersistFile::Save " + Quoted(FileName) + " " + std::to_string(Remember ? 1 : 0));
        if (Switches().failSave) return STG_E_ACCESSDENIED;
        std::ofstream out(Local(FileName), std::ios::binary | std::ios::trunc);
        if (!out) return STG_E_ACCESSDENIED;
        out << Serialise(FData);
        return out.flush() ? S_OK : E_FAIL;
    }

private:
    void Query(TReference& reference, const std::string& name) {
        Headless::Record("QueryInterface " + name);
        if (Switches().failInterface == name)
            throw EIntfCastError("The shell-link object does not offer " + name + ": No such interface supported");
        reference.Obtain(name);
    }
    static void Call(const std::string& call) { Headless::Record("IShellLinkA::" + call); }
    THResult Get(const std::string& call, const std::string& value, char* buffer, int size) const {
        Call(call);
        if (!buffer || size <= 0) return E_INVALIDARG;
        if (!Switches().failGet.empty() && call.starts_with(Switches().failGet + " ")) return E_FAIL;
        // As the shell does: cut to fit the buffer with its terminator.
        const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, value.data(), n);
        buffer[n] = '\0';
        return S_OK;
    }
    static THResult Set(const std::string& name, std::string& field, const char* text) {
        if (!text) return E_INVALIDARG;
        Call(name + " " + Quoted(text));
        field = text;
        return S_OK;
    }

    // Released in the reverse order of these declarations.
    TReference FUnknown;
    TReference FLink;
    TReference FFile;
    TLinkContents FData;
};

}  // namespace

std::unique_ptr<TShellLinkObject> TShellLinkObject::Create() { return std::make_unique<THeadlessShellLink>(); }

std::optional<std::string> KnownStartupFolder() { return Switches().startupFolder; }

namespace Headless::ShellLinks {

void Reset() { Switches() = TSwitches(); }

std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const std::string& e : Headless::Log())
        if (e.starts_with("CoCreateInstance ") || e.starts_with("QueryInterface ") || e.starts_with("IShellLinkA::") ||
            e.starts_with("IPersistFile::") || e.starts_with("Release "))
            calls.push_back(e);
    return calls;
}

void FailCreate(bool fail) { Switches().failCreate = fail; }
void FailInterface(const std::string& name) { Switches().failInterface = name; }
void FailGet(const std::string& method) { Switches().failGet = method; }
void FailSave(bool fail) { Switches().failSave = fail; }

void WriteLink(const std::string& path, const TLinkContents& contents) {
    std::ofstream out(Local(path), std::ios::binary | std::ios::trunc);
    out << Serialise(contents);
    if (!out.flush()) throw EOSError("Can't write the shortcut \"" + path + "\"");
}

std::optional<TLinkContents> ReadLink(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(Local(path), ec)) return std::nullopt;
    std::ifstream in(Local(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return std::nullopt;
    return Parse(text.str());
}

void SetStartupFolder(std::optional<std::string> folder) { Switches().startupFolder = std::move(folder); }

}  // namespace Headless::ShellLinks
