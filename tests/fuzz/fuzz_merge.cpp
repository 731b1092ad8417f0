// The upgrade's merge applied to a folder, as the installer runs it: the input is the installed
// glimsy.ini, then a form feed, then the shipped one (without a form feed, the shipped file is
// a fixed one). Each face of either has a picture of its own bytes, except every fourth of the
// user's, and one left-over lies past the installed catalogue. Checks that a refusal changes
// nothing, that the program's reader reads what was written, that every face of the user's is
// there with its own picture or none, that nothing is left half done, and that a second
// upgrade with the same shipped set changes nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "config/Settings.h"
#include "platform/Exception.h"
#include "platform/IniFiles.h"
#include "platform/headless/Headless.h"
#include "tests/fuzz/Check.h"
#include "upgrade/Upgrade.h"

namespace fs = std::filesystem;

namespace {

std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Pictures are written for the first numbers only: the rest are missing, as on a damaged disk.
constexpr std::size_t Pictured = 24;

const std::string DefaultShipped =
    "[Settings]\r\nGuy=0\r\nX=200\r\nNames=Wide,Oval,Tall\r\n\r\n[Wide]\r\nSep=9\r\n\r\n[Oval]\r\nSep=6\r\n";

Headless::TTempFolder& Folder() {
    static Headless::TTempFolder folder;
    return folder;
}
std::string Old() { return Folder().Path() + "/old"; }
std::string New() { return Folder().Path() + "/new"; }

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = Read(e.path());
    return files;
}

std::string PictureName(std::size_t n) { return "faces/" + std::to_string(n) + ".bmp"; }
std::string OldPicture(std::size_t n) { return "old picture " + std::to_string(n); }

// The catalogue as the program reads it.
std::vector<std::string> NamesIn(const std::string& file) {
    TIniFile ini(file);
    return SplitNames(ini.ReadString(SettingsSection, "Names", ""));
}

bool Shipped(const std::vector<std::string>& shipped, const std::string& name) {
    for (const std::string& s : shipped)
        if (IniText::SameName(s, name)) return true;
    return false;
}

struct TOld {
    std::vector<std::string> Names;
    std::vector<std::size_t> User;  // the numbers of the user's faces
    bool Readable = false;
};

TOld ReadOld(const std::vector<std::string>& shipped) {
    TOld old;
    TIniFile ini(Old() + "/glimsy.ini");
    old.Readable = ini.State() == TIniFileState::Read;
    if (!old.Readable) return old;
    old.Names = SplitNames(ini.ReadString(SettingsSection, "Names", ""));
    for (std::size_t i = 0; i < old.Names.size(); ++i) {
        const bool added = Trim(ini.ReadString(Trim(old.Names[i]), "Added", "")) == "1";
        if (!Shipped(shipped, old.Names[i]) || added) old.User.push_back(i);
    }
    return old;
}

void CheckUpgraded(const TUpgradePlan& plan, const TOld& old, const std::vector<std::string>& shipped,
                   std::size_t leftOver) {
    const std::string settings = Old() + "/glimsy.ini";
    TIniFile ini(settings);
    fuzz::Check(ini.State() == TIniFileState::Read, "the program reads the merged settings file");
    const std::vector<std::string> names = NamesIn(settings);
    // Blanks around the whole list are the reader's to trim; a name is compared as sections are.
    bool same = names.size() == plan.Names.size();
    for (std::size_t i = 0; same && i < names.size(); ++i) same = IniText::SameName(names[i], plan.Names[i]);
    fuzz::Check(same, "the program reads the catalogue the merge made");
    fuzz::Check(names.size() == shipped.size() + old.User.size(), "no face of the user's is lost, none is made up");
    for (std::size_t n = 0; n < shipped.size(); ++n) {
        fuzz::Check(IniText::SameName(names[n], shipped[n]), "the shipped faces come first, as shipped");
        fuzz::Check(n >= Pictured || Read(fs::path(Old()) / PictureName(n)) == "new picture " + std::to_string(n),
                    "a shipped face shows the shipped picture");
    }
    for (std::size_t k = 0; k < old.User.size(); ++k) {
        const std::size_t from = old.User[k], to = shipped.size() + k;
        const std::string& name = names[to];
        fuzz::Check(IniText::SameName(name, old.Names[from]) ||
                        Trim(name).starts_with(Trim(old.Names[from]).substr(0, MaxFaceNameLength - 4)),
                    "the user's face keeps its name, or a number after it");
        fuzz::Check(!Shipped(shipped, name), "the user's face is not named like a shipped one");
        const fs::path picture = fs::path(Old()) / PictureName(to);
        const bool had = from < Pictured && from % 4 != 3;
        if (had)
            fuzz::Check(Read(picture) == OldPicture(from), "the user's face keeps its own picture");
        else
            fuzz::Check(!fs::exists(picture), "a face without a picture gets none, not another face's");
    }
    bool leftOverKept = false;
    for (const auto& [name, bytes] : Files(Old())) {
        fuzz::Check(!name.ends_with(".upgrade") && !name.ends_with(".before") && !name.ends_with(".new") &&
                        name != "faces/upgrading.ini",
                    "nothing is left half done");
        if (bytes == "left over") leftOverKept = true;
    }
    fuzz::Check(leftOver >= Pictured || leftOverKept, "a picture no face named is kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\f');
    const std::string installed = input.substr(0, cut);
    const std::string shippedText = cut == std::string::npos ? DefaultShipped : input.substr(cut + 1);

    Headless::Reset();
    std::error_code ec;
    fs::remove_all(Old(), ec);
    fs::remove_all(New(), ec);
    Write(fs::path(New()) / "glimsy.ini", shippedText);
    const std::vector<std::string> shipped = NamesIn(New() + "/glimsy.ini");
    for (std::size_t n = 0; n < std::min(shipped.size(), Pictured); ++n)
        Write(fs::path(New()) / PictureName(n), "new picture " + std::to_string(n));
    Write(fs::path(Old()) / "glimsy.ini", installed);
    fs::create_directories(fs::path(Old()) / "shipped" / "faces");
    const TOld old = ReadOld(shipped);
    for (std::size_t n = 0; n < std::min(old.Names.size(), Pictured); ++n)
        if (n % 4 != 3) Write(fs::path(Old()) / PictureName(n), OldPicture(n));
    const std::size_t leftOver = old.Names.size();
    if (leftOver < Pictured) Write(fs::path(Old()) / PictureName(leftOver), "left over");
    const auto before = Files(Old());

    TUpgradePlan plan;
    try {
        plan = UpgradeFolder(Old(), New());
    } catch (const Exception&) {
        fuzz::Check(Files(Old()) == before, "a refused upgrade changes nothing");
        return 0;
    }
    if (!plan.Unreadable.empty()) {
        fuzz::Check(!old.Readable, "only a file the program can't read is left as it is");
        auto after = Files(Old());
        fuzz::Check(Read(fs::path(Old()) / "shipped" / "glimsy.ini") == shippedText, "the shipped set goes beside it");
        for (auto it = after.begin(); it != after.end();)
            it = it->first.starts_with("shipped/") ? after.erase(it) : std::next(it);
        fuzz::Check(after == before, "a file the program can't read is left as it is, and its pictures");
        return 0;
    }
    fuzz::Check(old.Readable, "a file the program can't read is never merged");
    const std::string settings = Old() + "/glimsy.ini";
    CheckUpgraded(plan, old, shipped, leftOver);

    // A shipped set that marks its own faces Added=1 makes them the user's at the next upgrade.
    TIniFile shippedIni(New() + "/glimsy.ini");
    for (const std::string& name : shipped)
        if (Trim(shippedIni.ReadString(Trim(name), "Added", "")) == "1") return 0;
    auto once = Files(Old());
    const std::int32_t guy = TIniFile(settings).ReadInteger(SettingsSection, "Guy", -1);
    const TUpgradePlan again = UpgradeFolder(Old(), New());
    fuzz::Check(again.Names == plan.Names, "a second upgrade keeps the catalogue");
    fuzz::Check(TIniFile(settings).ReadInteger(SettingsSection, "Guy", -1) == guy, "a second upgrade keeps Guy");
    // A Guy the shipped file gave as "007" is written again as "7".
    auto twice = Files(Old());
    for (auto* files : {&once, &twice})
        (*files)["glimsy.ini"] = IniText::Write((*files)["glimsy.ini"], SettingsSection, "Guy", "0");
    fuzz::Check(twice == once, "a second upgrade changes nothing");
    return 0;
}
