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
    // The reader trims the value and ends the list at a last comma: a last name of blanks alone
    // would be lost, and its face and picture with it. Other blanks at the end it would drop,
    // and the writer keeps those after the old value: they would grow at each upgrade.
    if (!names.empty() && Trim(names.back()).empty()) return s + ',';
    return s.substr(0, s.find_last_not_of(" \t") + 1);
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
    // A name the new file describes: a face of the user's under it would read the new section.
    bool Described(const std::string& name) const {
        if (Shipped(name)) return true;
        for (const TSection& s : New.Sections)
            if (!SameName(s.Name, SettingsSection) && SameName(s.Name, name)) return true;
        return false;
    }
    bool UsersFace(const std::string& name) const {
        for (const TUserFace& u : User)
            if (SameName(OldNames[std::size_t(u.Old)], name)) return true;
        return false;
    }
    // A section of the old file that stays: the user's faces and whatever the new file does not
    // bring (a second copy of one it brings would never be read, and would grow at each upgrade).
    bool Kept(const std::string& name) const {
        return !SameName(name, SettingsSection) && (UsersFace(name) || !Described(name));
    }
    bool Taken(const std::string& name) const {
        if (Described(name)) return true;
        for (const TUserFace& u : User)
            if (SameName(u.Name, name)) return true;
        return false;
    }
    // The user's face under a name the new file does not describe.
    std::string FreeName(const std::string& name) const {
        if (!Described(name)) return name;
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
        // A shipped face keeps its number when that still names it (the list may name it twice).
        const std::string& name = OldNames[std::size_t(*guy)];
        if (!Guy && std::size_t(*guy) < ShippedNames.size() && SameName(ShippedNames[std::size_t(*guy)], name))
            Guy = *guy;
        for (std::size_t j = 0; j < ShippedNames.size() && !Guy; ++j)
            if (SameName(ShippedNames[j], name)) Guy = std::int32_t(j);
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

// One picture in memory at a time, however many the upgrade moves.
void CopyPicture(const std::string& from, const std::string& to) {
    std::string bytes;
    {
        const std::vector<std::uint8_t> read = ReadFileBytes(from);
        bytes.assign(read.begin(), read.end());
    }
    ReplaceFileContents(to, bytes);
}

std::string Staged(const std::string& folder, std::int32_t n) { return Picture(folder, n) + ".upgrade"; }
std::string Before(const std::string& folder, std::int32_t n) { return Picture(folder, n) + ".before"; }
std::string JournalPath(const std::string& folder) { return JoinPath(JoinPath(folder, "faces"), "upgrading.ini"); }
const std::string JournalSection = "Upgrade";

std::string NumberList(const std::vector<std::int32_t>& numbers) {
    std::string s;
    for (const std::int32_t n : numbers) {
        if (!s.empty()) s += ',';
        s += std::to_string(n);
    }
    return s;
}

std::vector<std::int32_t> ParseNumbers(const std::string& list) {
    std::vector<std::int32_t> numbers;
    for (const std::string& n : SplitNames(list))
        if (const auto i = IniText::ParseInteger(n); i && *i >= 0) numbers.push_back(*i);
    return numbers;
}

// What the upgrade is about to change among the pictures, written before it copies any: the
// numbers it changes, those of them that had no picture, and the catalogue before and after.
struct TJournal {
    std::int32_t OldCount = 0;
    std::vector<std::int32_t> Numbers, Empty;
    std::string Before, After;
};

void WriteJournal(const std::string& folder, const TJournal& j) {
    ReplaceFileContents(JournalPath(folder), "[" + JournalSection + "]\r\nOldCount=" + std::to_string(j.OldCount) +
                                                 "\r\nNumbers=" + NumberList(j.Numbers) +
                                                 "\r\nEmpty=" + NumberList(j.Empty) + "\r\nBefore=" + j.Before +
                                                 "\r\nAfter=" + j.After + "\r\n");
}

std::string RenameFailure(const std::string& from, const std::string& to) {
    return "Can't rename " + from + " to " + to + ": " + LastSystemErrorText();
}

// Moves a picture to a free name beside the settings file, where the program sets such
// pictures aside too and the uninstaller, which empties faces, leaves them; gives that name.
std::string SetAside(const std::string& folder, const std::string& from, std::int32_t n) {
    const std::string stem = JoinPath(folder, "unused face " + std::to_string(n));
    for (int k = 1;; ++k) {
        const std::string aside = stem + (k > 1 ? " (" + std::to_string(k) + ")" : "") + ".bmp";
        if (FileExists(aside)) continue;
        if (!RenameFile(from, aside)) throw Exception(RenameFailure(from, aside));
        return aside;
    }
}

// Completes the renames of the journal once the new settings file is in place, or undoes them
// while the old one is: the pictures then agree with the settings file either way. The old
// pictures of the old catalogue go (the user's are in their new places by then); one beyond it
// belonged to no face and is set aside.
void Settle(const std::string& folder, const TJournal& j, bool committed, std::vector<std::string>& notes) {
    for (const std::int32_t n : j.Numbers) {
        const std::string picture = Picture(folder, n), staged = Staged(folder, n), before = Before(folder, n);
        if (committed) {
            if (FileExists(staged)) {
                if (FileExists(picture) && !FileExists(before) && !RenameFile(picture, before))
                    throw Exception(RenameFailure(picture, before));
                if (FileExists(picture)) DeleteFile(picture);
                if (!RenameFile(staged, picture)) throw Exception(RenameFailure(staged, picture));
            }
            if (!FileExists(before)) continue;
            if (n < j.OldCount) {
                DeleteFile(before);
            } else {
                const std::string aside = SetAside(folder, before, n);
                notes.push_back("The picture " + picture + ", which no face named, is now " + aside + ".");
            }
        } else {
            if (FileExists(staged)) DeleteFile(staged);
            const bool empty = std::find(j.Empty.begin(), j.Empty.end(), n) != j.Empty.end();
            if (FileExists(before) || empty) {
                if (FileExists(picture) && !DeleteFile(picture))
                    throw Exception("Can't delete " + picture + ": " + LastSystemErrorText());
            }
            if (FileExists(before) && !RenameFile(before, picture)) throw Exception(RenameFailure(before, picture));
        }
    }
    DeleteFile(JournalPath(folder));
}

// An upgrade killed half way is completed or undone first, as its settings file says.
void FinishEarlierUpgrade(const std::string& folder, std::vector<std::string>& notes) {
    const std::string journalPath = JournalPath(folder);
    if (!FileExists(journalPath)) return;
    const std::string text = ReadText(journalPath);
    const auto value = [&](const std::string& key) { return IniText::Find(text, JournalSection, key).value_or(""); };
    TJournal j;
    j.OldCount = IniText::ParseInteger(value("OldCount")).value_or(0);
    j.Numbers = ParseNumbers(value("Numbers"));
    j.Empty = ParseNumbers(value("Empty"));
    const std::string settings = JoinPath(folder, "glimsy.ini");
    j.Before = value("Before");
    j.After = value("After");
    // The catalogue says which file is in place, even after the program saved it again. When it
    // stays the same, the old pictures come back and this upgrade puts the new ones in again.
    TIniFile file(settings);
    const bool committed = j.Before != j.After && file.ReadString(SettingsSection, "Names", "") == j.After &&
                           file.State() == TIniFileState::Read;
    Settle(folder, j, committed, notes);
}

std::string MissingNote(const std::string& picture, const std::string& face) {
    return "The picture " + picture + " of your face \"" + face + "\" was missing; the face has none.";
}

// Where each picture of the merged catalogue comes from; empty for a face with none.
// A shipped picture that stays in the shipped folder has none here.
std::vector<std::string> Sources(const TUpgradePlan& plan, const std::string& installed, const std::string& shipped,
                                 bool copyShipped, std::vector<std::string>& notes) {
    std::vector<std::string> from(plan.Names.size());
    for (std::int32_t n = 0; n < plan.ShippedCount && copyShipped; ++n) from[std::size_t(n)] = Picture(shipped, n);
    for (const TPictureMove& move : plan.Pictures) {
        const std::string name = Picture(installed, move.From);
        if (FileExists(name)) {
            from[std::size_t(move.To)] = name;
        } else {
            notes.push_back(MissingNote(name, plan.Names[std::size_t(move.To)]));
        }
    }
    return from;
}

// The pictures of the merged catalogue and the settings file, put in place so that a failure
// at any step leaves the old ones, and a kill leaves what the next upgrade completes or undoes:
// under a journal, every new picture is first copied beside its place, then the old ones are
// renamed away and the new ones in, then the settings file is replaced, and only then are the
// old pictures let go.
void ApplyPlan(const std::string& folder, const std::string& shipped, TUpgradePlan& plan, const std::string& text,
               bool copyShipped) {
    const std::vector<std::string> from = Sources(plan, folder, shipped, copyShipped, plan.Notes);
    const std::int32_t count = std::int32_t(plan.Names.size());
    TJournal j;
    j.OldCount = plan.OldCount;
    j.Before = TIniFile(JoinPath(folder, "glimsy.ini")).ReadString(SettingsSection, "Names", "");
    j.After = IniText::Find(WithoutMark(text), SettingsSection, "Names").value_or("");
    for (std::int32_t n = 0; n < std::max(count, plan.OldCount); ++n) {
        const std::string& source = n < count ? from[std::size_t(n)] : std::string();
        if (source == Picture(folder, n)) continue;  // the user's picture keeps its number
        const bool exists = FileExists(Picture(folder, n));
        if (source.empty() && !exists) continue;
        j.Numbers.push_back(n);
        if (!exists) j.Empty.push_back(n);
    }
    WriteJournal(folder, j);
    try {
        for (const std::int32_t n : j.Numbers)
            if (n < count && !from[std::size_t(n)].empty()) CopyPicture(from[std::size_t(n)], Staged(folder, n));
        for (const std::int32_t n : j.Numbers) {
            const std::string picture = Picture(folder, n), before = Before(folder, n), stage = Staged(folder, n);
            if (FileExists(picture) && !RenameFile(picture, before)) throw Exception(RenameFailure(picture, before));
            if (FileExists(stage) && !RenameFile(stage, picture)) throw Exception(RenameFailure(stage, picture));
        }
        ReplaceFileContents(JoinPath(folder, "glimsy.ini"), text);
    } catch (const std::exception& e) {
        std::vector<std::string> ignored;
        try {
            Settle(folder, j, false, ignored);
        } catch (const Exception& undo) {
            throw Exception(std::string(e.what()) + "\nThe old pictures could not all be put back (" + undo.Message() +
                            "); the next upgrade puts them back.");
        }
        throw;
    }
    try {
        Settle(folder, j, true, plan.Notes);
    } catch (const Exception& e) {
        // The upgrade is done; what is left is an old picture under a name the program ignores.
        plan.Notes.push_back(e.Message() + "; the next upgrade tries again.");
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
    std::vector<std::string> earlier;
    FinishEarlierUpgrade(Installed, earlier);
    TIniFile file(settings);
    if (file.State() == TIniFileState::Unreadable) {
        TUpgradePlan plan = MergeSettings(std::string(), shippedText);
        plan.Notes.insert(plan.Notes.begin(), earlier.begin(), earlier.end());
        plan.Unreadable = file.ReadFailure();
        const std::string beside = JoinPath(Installed, "shipped");
        std::int32_t copied = 0;
        try {
            for (; copied < plan.ShippedCount; ++copied) CopyPicture(Picture(Shipped, copied), Picture(beside, copied));
            ReplaceFileContents(JoinPath(beside, "glimsy.ini"), shippedText);
        } catch (const std::exception&) {
            // Half a shipped set beside the user's would only be in the way.
            for (std::int32_t n = 0; n < copied; ++n) DeleteFile(Picture(beside, n));
            throw;
        }
        return plan;
    }
    const bool fresh = file.State() == TIniFileState::Missing;
    TUpgradePlan plan = MergeSettings(file.Contents(), shippedText);
    plan.Notes.insert(plan.Notes.begin(), earlier.begin(), earlier.end());
    ApplyPlan(Installed, Shipped, plan, fresh ? shippedText : plan.Text, true);
    return plan;
}

TUpgradePlan UpgradeSettingsFolder(const std::string& Installed, const std::string& Shipped) {
    const std::string shippedText = ReadText(JoinPath(Shipped, "glimsy.ini"));
    std::vector<std::string> earlier;
    FinishEarlierUpgrade(Installed, earlier);
    TIniFile file(JoinPath(Installed, "glimsy.ini"));
    const bool fresh = file.State() == TIniFileState::Missing;
    TUpgradePlan plan = MergeSettings(fresh ? std::string() : file.Contents(), shippedText);
    plan.Notes.insert(plan.Notes.begin(), earlier.begin(), earlier.end());
    if (file.State() == TIniFileState::Unreadable) {
        plan.Unreadable = file.ReadFailure();
        return plan;
    }
    ApplyPlan(Installed, Shipped, plan, fresh ? shippedText : plan.Text, false);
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
    for (const TPictureMove& move : plan.Pictures) {
        const std::string name = Picture(Installed, move.From);
        if (FileExists(name))
            CopyPicture(name, Picture(Target, move.To));
        else
            plan.Notes.push_back(MissingNote(name, plan.Names[std::size_t(move.To)]));
    }
    ReplaceFileContents(JoinPath(Target, "glimsy.ini"), plan.Text);
    return plan;
}
