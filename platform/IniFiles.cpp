#include "platform/IniFiles.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileSystem.h"

namespace {

struct Line {
    size_t begin, end, next;  // content is [begin, end); the line ending runs to next
};

// Notepad's "UTF-8" starts the file with one.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

std::vector<Line> SplitLines(const std::string& t) {
    std::vector<Line> lines;
    size_t i = std::string_view(t).starts_with(Utf8Mark) ? Utf8Mark.size() : 0;
    while (i < t.size()) {
        size_t e = i;
        while (e < t.size() && t[e] != '\r' && t[e] != '\n') ++e;
        size_t n = e;
        if (n < t.size()) n += (t[n] == '\r' && n + 1 < t.size() && t[n + 1] == '\n') ? 2 : 1;
        lines.push_back({i, e, n});
        i = n;
    }
    return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;  // section or key name
    size_t valueBegin = 0;  // offsets into the text, for keys
    size_t valueEnd = 0;
};

Parsed Parse(const std::string& t, const Line& l) {
    const std::string_view content(t.data() + l.begin, l.end - l.begin);
    const std::string_view s = Trim(content);
    Parsed p;
    if (s.empty() || s.front() == ';') return p;
    if (s.front() == '[') {
        const size_t close = s.find(']');
        p.kind = Kind::Section;
        p.name = Trim(s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return p;
    }
    const size_t eq = content.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = Kind::Key;
    p.name = Trim(content.substr(0, eq));
    size_t vb = l.begin + eq + 1, ve = l.end;
    while (vb < ve && IsBlank(t[vb])) ++vb;
    while (ve > vb && IsBlank(t[ve - 1])) --ve;
    p.valueBegin = vb;
    p.valueEnd = ve;
    return p;
}

// The lines of the first section of that name: the header's index and one past its last line.
bool FindSection(const std::string& t, const std::vector<Line>& lines, const std::string& section, size_t& header,
                 size_t& stop) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = Parse(t, lines[i]);
        if (p.kind != Kind::Section || !SameText(p.name, Trim(section))) continue;
        header = i;
        stop = i + 1;
        while (stop < lines.size() && Parse(t, lines[stop]).kind != Kind::Section) ++stop;
        return true;
    }
    return false;
}

std::string LineEnding(const std::string& t) {
    const size_t i = t.find_first_of("\r\n");
    if (i == std::string::npos) return "\r\n";
    if (t[i] == '\r') return i + 1 < t.size() && t[i + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

}  // namespace

namespace IniText {

std::optional<std::string> Find(const std::string& t, const std::string& section, const std::string& key) {
    const std::vector<Line> lines = SplitLines(t);
    size_t header = 0, stop = 0;
    if (!FindSection(t, lines, section, header, stop)) return std::nullopt;
    for (size_t i = header + 1; i < stop; ++i) {
        const Parsed p = Parse(t, lines[i]);
        if (p.kind != Kind::Key || !SameText(p.name, Trim(key))) continue;
        std::string v = t.substr(p.valueBegin, p.valueEnd - p.valueBegin);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return std::nullopt;
}

bool HasSection(const std::string& t, const std::string& section) {
    const std::vector<Line> lines = SplitLines(t);
    size_t header = 0, stop = 0;
    if (!FindSection(t, lines, section, header, stop)) return false;
    for (size_t i = header + 1; i < stop; ++i)
        if (Parse(t, lines[i]).kind == Kind::Key) return true;
    return false;
}

std::string Write(const std::string& t, const std::string& section, const std::string& key, const std::string& value) {
    const std::vector<Line> lines = SplitLines(t);
    const std::string eol = LineEnding(t);
    size_t header = 0, stop = 0;
    if (!FindSection(t, lines, section, header, stop)) {
        std::string out = t;
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
        return out + "[" + section + "]" + eol + key + "=" + value + eol;
    }
    size_t last = header;  // the section's last line that is not blank
    for (size_t i = header + 1; i < stop; ++i) {
        const Parsed p = Parse(t, lines[i]);
        if (p.kind == Kind::Key && SameText(p.name, Trim(key)))
            return t.substr(0, p.valueBegin) + value + t.substr(p.valueEnd);
        if (!Trim(std::string_view(t.data() + lines[i].begin, lines[i].end - lines[i].begin)).empty()) last = i;
    }
    const Line& l = lines[last];
    const bool ended = l.next > l.end;
    // The new line ends as the one before it: another ending could join the next line's (a lone
    // CR before an LF reads as one CRLF) and lose a line.
    const std::string own = ended ? t.substr(l.end, l.next - l.end) : std::string();
    return t.substr(0, l.next) + (ended ? "" : eol) + key + "=" + value + own + t.substr(l.next);
}

bool SameName(const std::string& a, const std::string& b) { return SameText(Trim(a), Trim(b)); }

std::string EraseSection(const std::string& t, const std::string& section) {
    const std::vector<Line> lines = SplitLines(t);
    std::string out = t.substr(0, lines.empty() ? t.size() : lines.front().begin);
    bool erasing = false;
    for (const Line& l : lines) {
        const Parsed p = Parse(t, l);
        if (p.kind == Kind::Section) erasing = SameText(p.name, Trim(section));
        if (!erasing) out.append(t, l.begin, l.next - l.begin);
    }
    return out;
}

std::string Apply(const std::string& t, const std::vector<TIniChange>& changes) {
    std::string out = t;
    for (const TIniChange& c : changes)
        out = c.EraseSection ? EraseSection(out, c.Section) : Write(out, c.Section, c.Ident, c.Value);
    return out;
}

std::optional<std::int32_t> ParseInteger(const std::string& s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        if (v > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace IniText

// Its mark, or ASCII with a NUL beside every character through the first line that has one (a
// blank line of UTF-16 is NULs and line ends too). A NUL here and there is not enough.
bool IniText::IsUtf16(const std::string& t) {
    if (t.starts_with("\xFF\xFE") || t.starts_with("\xFE\xFF")) return true;
    const size_t start = t.find_first_not_of(std::string_view("\r\n\0", 3));
    if (start == std::string::npos) return false;
    const size_t end = std::min(t.find_first_of("\r\n", start), t.size());
    if (end - start < 2) return false;
    for (size_t i = start; i < end; ++i)
        if ((t[i] == '\0') != ((i - start) % 2 == 1)) return false;
    return true;
}

const std::string& TIniFile::Text() {
    if (FText) return *FText;
    FText = std::string();
    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(FFileName, MaxIniFileSize);
        std::string text(bytes.begin(), bytes.end());
        if (IniText::IsUtf16(text)) {
            FState = TIniFileState::Unreadable;
            FReadFailure =
                "The settings file \"" + FFileName + "\" is saved as Unicode (UTF-16). Please save it as ANSI text";
        } else {
            FState = TIniFileState::Read;
            FText = std::move(text);
        }
    } catch (const EFOpenError& e) {
        // A missing file reads as one with no sections; any other failure leaves it unknown.
        if (FileExists(FFileName)) {
            FState = TIniFileState::Unreadable;
            FReadFailure = e.what();
        }
    }
    return *FText;
}

TIniFileState TIniFile::State() {
    Text();
    return FState;
}

const std::string& TIniFile::ReadFailure() {
    Text();
    return FReadFailure;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) {
    return IniText::Find(Text(), Section, Ident).value_or(Default);
}

std::int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, std::int32_t Default) {
    const auto s = IniText::Find(Text(), Section, Ident);
    if (!s) return Default;
    return IniText::ParseInteger(*s).value_or(Default);
}

bool TIniFile::SectionExists(const std::string& Section) { return IniText::HasSection(Text(), Section); }

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    Apply({TIniChange::Write(Section, Ident, Value)});
}

void TIniFile::Apply(const std::vector<TIniChange>& Changes) {
    const std::string& text = Text();
    if (FState == TIniFileState::Unreadable) throw EIniFileException(FReadFailure + ". It was left as it is");
    Replace(IniText::Apply(text, Changes));
}

void TIniFile::Replace(std::string updated) {
    if (updated.size() > MaxIniFileSize)
        throw EIniFileException("Can't save \"" + FFileName + "\": it would grow past " +
                                std::to_string(MaxIniFileSize) + " bytes");
    try {
        ReplaceFileContents(FFileName, updated);
    } catch (const EOSError& e) {
        throw EIniFileException(e.what());
    }
    FText = std::move(updated);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value) {
    WriteString(Section, Ident, std::to_string(Value));
}
