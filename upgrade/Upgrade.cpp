#include "upgrade/Upgrade.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "config/Settings.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/IniFiles.h"

namespace {

// Skipped and kept, as the program's reader does.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

std::string WithoutMark(const std::string& t) {
    return std::string_view(t).starts_with(Utf8Mark) ? t.substr(Utf8Mark.size()) : t;
}
std::string MarkOf(const std::string& t) {
    return std::string_view(t).starts_with(Utf8Mark) ? std::string(Utf8Mark) : std::string();
}

std::vector<std::string> SplitLines(const std::string& t) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < t.size()) {
        std::size_t e = i;
        while (e < t.size() && t[e] != '\r' && t[e] != '\n') ++e;
        lines.push_back(t.substr(i, e - i));
        if (e < t.size()) e += (t[e] == '\r' && e + 1 < t.size() && t[e + 1] == '\n') ? 2 : 1;
        i = e;
    }
    return lines;
}

std::string LineEnding(const std::string& t) {
    const std::size_t i = t.find_first_of("\r\n");
    if (i == std::string::npos) return "\r\n";
    if (t[i] == '\r') return i + 1 < t.size() && t[i + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// As the settings file compares section names: case and surrounding blanks aside.
bool SameName(const std::string& a, const std::string& b) { return IniText::SameName(a, b); }

std::optional<std::string> HeaderName(const std::string& line) {
    const std::string s = Trim(line);
    if (s.empty() || s.front() != '[') return std::nullopt;
    const std::size_t close = s.find(']');
    return Trim(s.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct TSection {
    std::string Name;
    std::vector<std::string> Lines;  // the header first
};
struct TParsedFile {
    std::vector<std::string> Preamble;  // lines before the first section
    std::vector<TSection> Sections;
};

TParsedFile Parse(const std::string& text) {
    TParsedFile f;
    for (const std::string& line : SplitLines(text)) {
        if (const auto name = HeaderName(line)) {
            f.Sections.push_back({*name, {line}});
        } else if (f.Sections.empty()) {
            f.Preamble.push_back(line);
        } else {
            f.Sections.back().Lines.push_back(line);
        }
    }
    return f;
}

// Blocks of lines joined with one blank line between them.
class TTextBuilder {
public:
    explicit TTextBuilder(std::string Eol) : FEol(std::move(Eol)) {}
    void Block(const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        if (!FLines.empty() && !Trim(FLines.back()).empty()) FLines.emplace_back();
        FLines.insert(FLines.end(), lines.begin(), lines.end());
    }
    std::string Text() const {
        std::string t;
        for (const std::string& l : FLines) t += l + FEol;
        return t;
    }

private:
    std::string FEol;
    std::vector<std::string> FLines;
};

std::string JoinNames(const std::vector<std::string>& names) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) s += (i ? "," : "") + names[i];
    return s;
}

struct TUserFace {
    std::string Name;  // as the merged catalogue names it
    std::int32_t Old;  // its number in the old catalogue
};

struct TMerge {
    TParsedFile Old, New;
    std::vector<std::string> OldNames, ShippedNames;
    std::vector<TUserFace> User;
    std::optional<std::int32_t> Guy;  // in the merged catalogue
    std::vector<std::string> Notes;
    std::string Installed;

    bool Shipped(const std::string& name) const {
        for (const std::string& s : ShippedNames)
            if (SameName(s, name)) return true;
        return false;
    }
    bool Added(const std::string& name) const {
        return Trim(IniText::Find(Installed, Trim(name), "Added").value_or("")) == "1";
    }
    // A section of the old file that stays: the user's faces and whatever the new set does not ship.
    bool Kept(const std::string& name) const {
        return !SameName(name, SettingsSection) && (!Shipped(name) || Added(name));
    }
    bool Taken(const std::string& name) const {
        if (Shipped(name)) return true;
        for (const TUserFace& u : User)
            if (SameName(u.Name, name)) return true;
        return false;
    }
    // The user's face under a name the new set does not ship.
    std::string FreeName(const std::string& name) const {
        if (!Shipped(name)) return name;
        for (int n = 2;; ++n) {
            std::string candidate = Trim(name);
            const std::string number = std::to_string(n);
            candidate.resize(std::min(candidate.size(), MaxFaceNameLength - 1 - number.size()));
            candidate.append(1, ' ').append(number);
            if (!Taken(candidate)) return candidate;
        }
    }
    std::string NewNameOf(const std::string& oldName) const {
        for (const TUserFace& u : User)
            if (SameName(OldNames[std::size_t(u.Old)], oldName)) return u.Name;
        return oldName;
    }

    TMerge(const std::string& installed, const std::string& shipped) : Installed(WithoutMark(installed)) {
        Old = Parse(Installed);
        New = Parse(shipped);
        ShippedNames = SplitNames(IniText::Find(shipped, SettingsSection, "Names").value_or(""));
        if (ShippedNames.empty()) throw Exception("The shipped settings file names no faces: [Settings] has no Names.");
        OldNames = SplitNames(IniText::Find(installed, SettingsSection, "Names").value_or(""));
        for (std::size_t i = 0; i < OldNames.size(); ++i) {
            const std::string& n = OldNames[i];
            if (Shipped(n) && !Added(n)) continue;
            const std::string name = FreeName(n);
            if (name != n)
                Notes.push_back("Your face \"" + Trim(n) + "\" is now called \"" + name +
                                "\": the new version ships a face of that name.");
            User.push_back({name, std::int32_t(i)});
        }
        const auto guy = IniText::ParseInteger(IniText::Find(installed, SettingsSection, "Guy").value_or(""));
        if (!guy || *guy < 0 || std::size_t(*guy) >= OldNames.size()) return;
        for (std::size_t k = 0; k < User.size(); ++k)
            if (User[k].Old == *guy) Guy = std::int32_t(ShippedNames.size() + k);
        for (std::size_t j = 0; j < ShippedNames.size() && !Guy; ++j)
            if (SameName(ShippedNames[j], OldNames[std::size_t(*guy)])) Guy = std::int32_t(j);
    }

    // The old file's sections that stay, a renamed face under its new header.
    void UserSections(TTextBuilder& out) const {
        for (const TSection& s : Old.Sections) {
            if (!Kept(s.Name)) continue;
            TSection copy = s;
            const std::string renamed = NewNameOf(s.Name);
            if (!SameName(renamed, s.Name)) copy.Lines.front() = "[" + renamed + "]";
            out.Block(copy.Lines);
        }
    }
};

const TSection* FindSection(const TParsedFile& f, const std::string& name) {
    for (const TSection& s : f.Sections)
        if (SameName(s.Name, name)) return &s;
    return nullptr;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& eol) {
    std::string t;
    for (const std::string& l : lines) t += l + eol;
    return t;
}

std::vector<std::string> SettingsLines(const TMerge& m, const std::string& eol, const std::string& shipped) {
    const TSection* old = FindSection(m.Old, SettingsSection);
    std::string text = old ? Joined(old->Lines, eol) : "[" + SettingsSection + "]" + eol;
    std::vector<std::string> names = m.ShippedNames;
    for (const TUserFace& u : m.User) names.push_back(u.Name);
    text = IniText::Write(text, SettingsSection, "Names", JoinNames(names));
    if (m.Guy) text = IniText::Write(text, SettingsSection, "Guy", std::to_string(*m.Guy));
    // Keys that the new version brings and the user's file lacks.
    if (const TSection* s = FindSection(m.New, SettingsSection)) {
        for (std::size_t i = 1; i < s->Lines.size(); ++i) {
            const std::string& line = s->Lines[i];
            const std::size_t eq = line.find('=');
            const std::string key = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
            if (key.empty() || key.front() == ';') continue;
            if (IniText::Find(text, SettingsSection, key)) continue;
            text = IniText::Write(text, SettingsSection, key, *IniText::Find(shipped, SettingsSection, key));
        }
    }
    return SplitLines(text);
}

std::vector<TPictureMove> Moves(const TMerge& m, std::int32_t first) {
    std::vector<TPictureMove> moves;
    for (std::size_t k = 0; k < m.User.size(); ++k)
        if (m.User[k].Old >= 0) moves.push_back({m.User[k].Old, first + std::int32_t(k)});
    return moves;
}

std::string Picture(const std::string& folder, std::int32_t n) {
    return JoinPath(JoinPath(folder, "faces"), std::to_string(n) + ".bmp");
}

std::string ReadText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

void Copy(const std::vector<std::uint8_t>& bytes, const std::string& to) {
    ReplaceFileContents(to, std::string(bytes.begin(), bytes.end()));
}

// The user's pictures, read before anything is written: their new numbers may be old ones.
std::vector<std::vector<std::uint8_t>> ReadUserPictures(const std::string& folder, TUpgradePlan& plan) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const TPictureMove& move : plan.Pictures) {
        const std::string name = Picture(folder, move.From);
        try {
            pictures.push_back(ReadFileBytes(name));
        } catch (const EFOpenError&) {
            if (FileExists(name)) throw;
            plan.Notes.push_back("The picture " + name + " of your face \"" + plan.Names[std::size_t(move.To)] +
                                 "\" was missing; the face has none.");
            pictures.emplace_back();
        }
    }
    return pictures;
}

// Moves face picture N to a free name beside the settings file, where the program sets such
// pictures aside too and the uninstaller, which empties faces, leaves them; gives that name.
std::string SetAside(const std::string& folder, std::int32_t n) {
    const std::string name = Picture(folder, n), stem = JoinPath(folder, "unused face " + std::to_string(n));
    for (int k = 1;; ++k) {
        const std::string aside = stem + (k > 1 ? " (" + std::to_string(k) + ")" : "") + ".bmp";
        if (FileExists(aside)) continue;
        if (!RenameFile(name, aside)) throw Exception("Can't move " + name + " aside: " + LastSystemErrorText());
        return aside;
    }
}

}  // namespace

TUpgradePlan MergeSettings(const std::string& Installed, const std::string& Shipped) {
    const TMerge m(Installed, Shipped);
    const std::string eol = LineEnding(Installed.empty() ? Shipped : Installed);
    TTextBuilder out(eol);
    out.Block(m.Old.Preamble);
    out.Block(SettingsLines(m, eol, Shipped));
    for (const TSection& s : m.New.Sections)
        if (!SameName(s.Name, SettingsSection)) out.Block(s.Lines);
    m.UserSections(out);

    TUpgradePlan plan;
    plan.Text = MarkOf(Installed) + out.Text();
    plan.Names = m.ShippedNames;
    for (const TUserFace& u : m.User) plan.Names.push_back(u.Name);
    plan.ShippedCount = std::int32_t(m.ShippedNames.size());
    plan.OldCount = std::int32_t(m.OldNames.size());
    plan.Pictures = Moves(m, plan.ShippedCount);
    plan.Notes = m.Notes;
    return plan;
}

TUpgradePlan KeepUserFaces(const std::string& Installed, const std::string& Shipped) {
    const TMerge m(Installed, Shipped);
    const std::string eol = LineEnding(Installed);
    TTextBuilder out(eol);
    TUpgradePlan plan;
    for (const TUserFace& u : m.User) plan.Names.push_back(u.Name);
    std::vector<std::string> settings = {"[" + SettingsSection + "]"};
    if (m.Guy && *m.Guy >= std::int32_t(m.ShippedNames.size()))
        settings.push_back("Guy=" + std::to_string(*m.Guy - std::int32_t(m.ShippedNames.size())));
    settings.push_back("Names=" + JoinNames(plan.Names));
    out.Block(settings);
    m.UserSections(out);
    plan.Text = MarkOf(Installed) + out.Text();
    plan.OldCount = std::int32_t(m.OldNames.size());
    plan.Pictures = Moves(m, 0);
    plan.Notes = m.Notes;
    return plan;
}

TUpgradePlan UpgradeFolder(const std::string& Installed, const std::string& Shipped) {
    const std::string settings = JoinPath(Installed, "glimsy.ini");
    const std::string shippedText = ReadText(JoinPath(Shipped, "glimsy.ini"));
    TIniFile file(settings);
    if (file.State() == TIniFileState::Unreadable) {
        TUpgradePlan plan = MergeSettings(std::string(), shippedText);
        plan.Unreadable = file.ReadFailure();
        const std::string beside = JoinPath(Installed, "shipped");
        for (std::int32_t n = 0; n < plan.ShippedCount; ++n)
            Copy(ReadFileBytes(Picture(Shipped, n)), Picture(beside, n));
        ReplaceFileContents(JoinPath(beside, "glimsy.ini"), shippedText);
        return plan;
    }
    const bool fresh = file.State() == TIniFileState::Missing;
    TUpgradePlan plan = MergeSettings(file.Contents(), shippedText);
    const auto user = ReadUserPictures(Installed, plan);
    for (std::int32_t n = 0; n < plan.ShippedCount; ++n)
        Copy(ReadFileBytes(Picture(Shipped, n)), Picture(Installed, n));
    for (std::size_t k = 0; k < user.size(); ++k) {
        const std::int32_t to = plan.Pictures[k].To;
        if (!user[k].empty()) {
            Copy(user[k], Picture(Installed, to));
        } else if (to < plan.OldCount) {
            // Another face's old picture, already moved or replaced: it must not become this one's.
            DeleteFile(Picture(Installed, to));
        } else if (FileExists(Picture(Installed, to))) {
            // A picture no face named: set aside, never deleted.
            const std::string aside = SetAside(Installed, to);
            plan.Notes.push_back("The picture " + Picture(Installed, to) + ", which no face named, is now " + aside +
                                 ".");
        }
    }
    // Pictures numbered beyond the merged catalogue belonged to faces that are gone.
    for (std::int32_t n = std::int32_t(plan.Names.size()); n < plan.OldCount; ++n) DeleteFile(Picture(Installed, n));
    ReplaceFileContents(settings, fresh ? shippedText : plan.Text);
    return plan;
}

std::optional<std::size_t> CountUserFacesIn(const std::string& Installed, const std::string& Shipped) {
    TIniFile file(JoinPath(Installed, "glimsy.ini"));
    switch (file.State()) {
        case TIniFileState::Missing:
            return 0;
        case TIniFileState::Unreadable:
            return std::nullopt;
        case TIniFileState::Read:
            break;
    }
    return KeepUserFaces(file.Contents(), ReadText(JoinPath(Shipped, "glimsy.ini"))).Names.size();
}

TUpgradePlan KeepUserFacesIn(const std::string& Installed, const std::string& Shipped, const std::string& Target) {
    TIniFile file(JoinPath(Installed, "glimsy.ini"));
    if (file.State() != TIniFileState::Read)
        throw Exception(file.State() == TIniFileState::Missing ? "There is no " + file.FileName() : file.ReadFailure());
    TUpgradePlan plan = KeepUserFaces(file.Contents(), ReadText(JoinPath(Shipped, "glimsy.ini")));
    const auto user = ReadUserPictures(Installed, plan);
    for (std::size_t k = 0; k < user.size(); ++k)
        if (!user[k].empty()) Copy(user[k], Picture(Target, plan.Pictures[k].To));
    ReplaceFileContents(JoinPath(Target, "glimsy.ini"), plan.Text);
    return plan;
}
