/*
 * Reads and edits settings text while leaving everything a change doesn't concern byte for byte as
 * it was. A TDocument parses its text once into lines, kept as offsets, and an index of sections
 * by folded name; lookups use these, and edits splice a new text instead of altering the document.
 * TIniFile loads its file into such a document on first use and answers reads from it. Writes go
 * through Apply, which builds the changed document in memory, and Replace, which saves it and only
 * then keeps it for later reads.
 */
#include "platform/IniFiles.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/Exception.h"
#include "platform/FileSystem.h"

namespace {

// Notepad's "UTF-8" starts the file with one.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result points into the text it was given, even when nothing is left, so the constructor can
// turn it back into offsets.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The cast matters: a byte above 127 can be a negative char, for which tolower is undefined.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// What a name is indexed by: two names are the same one exactly when these are equal.
std::string Folded(std::string_view name) {
    std::string f(Trim(name));
    for (char& c : f) c = Lower(c);
    return f;
}

// The first line break decides for the whole text; a text without one gets CRLF.
std::string LineEnding(const std::string& t) {
    const size_t i = t.find_first_of("\r\n");
    if (i == std::string::npos) return "\r\n";
    if (t[i] == '\r') return i + 1 < t.size() && t[i + 1] == '\n' ? "\r\n" : "\r";
    return "\n";
}

}  // namespace

namespace IniText {

TDocument::TDocument(std::string Text) : FText(std::move(Text)) {
    const std::string& t = FText;
    TSection* current = nullptr;  // the section being read, when it is the first of its name
    // The mark is skipped, not removed: a header right after it would otherwise not start with
    // '[', and edits keep it in the file.
    size_t i = std::string_view(t).starts_with(Utf8Mark) ? Utf8Mark.size() : 0;
    while (i < t.size()) {
        size_t e = i;
        while (e < t.size() && t[e] != '\r' && t[e] != '\n') ++e;
        size_t n = e;
        // Next is where the following line begins. For "a=1" and a CRLF at offset 0, End is 3 and
        // Next is 5; a last line without an ending has Next equal to End, which Written relies on.
        if (n < t.size()) n += (t[n] == '\r' && n + 1 < t.size() && t[n + 1] == '\n') ? 2 : 1;
        TLine l{i, e, n, 0, 0, 0, 0, TKind::Other, false};
        const std::string_view content(t.data() + i, e - i);
        const std::string_view s = Trim(content);
        l.Blank = s.empty();
        if (!s.empty() && s.front() == '[') {
            // A header that lacks its ']' takes the rest of the line as its name, so "[abc" is
            // section abc.
            const size_t close = s.find(']');
            const std::string_view name =
                Trim(s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            l.Kind = TKind::Section;
            l.NameBegin = size_t(name.data() - t.data());
            l.NameEnd = l.NameBegin + name.size();
        } else if (!s.empty() && s.front() != ';') {
            // The first '=' divides the line, so "a=b=c" has the value "b=c". A line without one
            // is kept as Other and never found as a key.
            const size_t eq = content.find('=');
            if (eq != std::string_view::npos) {
                const std::string_view name = Trim(content.substr(0, eq));
                l.Kind = TKind::Key;
                l.NameBegin = size_t(name.data() - t.data());
                l.NameEnd = l.NameBegin + name.size();
                // For a value of blanks only, both offsets meet at the line's end, and a later
                // write puts its value there.
                size_t vb = i + eq + 1, ve = e;
                while (vb < ve && IsBlank(t[vb])) ++vb;
                while (ve > vb && IsBlank(t[ve - 1])) --ve;
                l.ValueBegin = vb;
                l.ValueEnd = ve;
            }
        }
        const size_t index = FLines.size();
        FLines.push_back(l);
        if (l.Kind == TKind::Section) {
            // Any header ends the section before it, a repeated one too. Stop is exclusive: the
            // index of the first line that no longer belongs.
            if (current) current->Stop = index;
            // The first of repeated sections wins: a later one is read by nobody.
            const auto [it, first] =
                FSections.try_emplace(Folded(std::string_view(t).substr(l.NameBegin, l.NameEnd - l.NameBegin)),
                                      TSection{index, index + 1, false});
            current = first ? &it->second : nullptr;
        } else if (l.Kind == TKind::Key && current) {
            current->HasKey = true;
        }
        i = n;
    }
    if (current) current->Stop = FLines.size();
}

const TDocument::TSection* TDocument::FindSection(const std::string& Section) const {
    const auto it = FSections.find(Folded(Section));
    return it == FSections.end() ? nullptr : &it->second;
}

// The first of repeated keys wins. Stop keeps the search out of the next section, so keys below a
// repeated header aren't found.
std::optional<std::size_t> TDocument::FindKey(const TSection& Section, const std::string& Key) const {
    const std::string_view key = Trim(Key);
    for (size_t i = Section.Header + 1; i < Section.Stop; ++i) {
        const TLine& l = FLines[i];
        if (l.Kind == TKind::Key && SameText(std::string_view(FText).substr(l.NameBegin, l.NameEnd - l.NameBegin), key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> TDocument::Find(const std::string& Section, const std::string& Key) const {
    const TSection* section = FindSection(Section);
    if (!section) return std::nullopt;
    const std::optional<size_t> key = FindKey(*section, Key);
    if (!key) return std::nullopt;
    const TLine& l = FLines[*key];
    std::string v = FText.substr(l.ValueBegin, l.ValueEnd - l.ValueBegin);
    // One matching pair of quotes is taken off, which lets a value keep blanks at its ends. A lone
    // quote or two different ones stay.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

bool TDocument::HasSection(const std::string& Section) const {
    const TSection* section = FindSection(Section);
    // A section with a header but no keys counts as absent.
    return section && section->HasKey;
}

// Returns the whole new text for one of three cases: the section is missing and is added at the
// end, the key exists and its value is replaced, or the key is added to its section.
std::string TDocument::Written(const std::string& Section, const std::string& Key, const std::string& Value) const {
    const std::string& t = FText;
    const std::string eol = LineEnding(t);
    const TSection* section = FindSection(Section);
    if (!section) {
        std::string out = t;
        // Without this the new header would be glued to an unfinished last line and not be read as
        // one.
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
        return out + "[" + Section + "]" + eol + Key + "=" + Value + eol;
    }
    if (const std::optional<size_t> key = FindKey(*section, Key)) {
        const TLine& l = FLines[*key];
        // Only the value's own characters go, with any quotes around it; the blanks beside it
        // stay, so "k = 1" becomes "k = 2".
        return t.substr(0, l.ValueBegin) + Value + t.substr(l.ValueEnd);
    }
    // Blank lines before the next header stay below the new key. The search stops at the header
    // itself when the section is empty.
    size_t last = section->Stop - 1;  // the section's last line that is not blank
    while (last > section->Header && FLines[last].Blank) --last;
    const TLine& l = FLines[last];
    const bool ended = l.Next > l.End;
    // The new line ends as the one before it: another ending could join the next line's (a lone
    // CR before an LF reads as one CRLF) and lose a line.
    const std::string own = ended ? t.substr(l.End, l.Next - l.End) : std::string();
    // If the last line had no ending, one is put before the new line and none after it: "x=1" at
    // the end of the text is followed by a line break and "y=2", again unended.
    return t.substr(0, l.Next) + (ended ? "" : eol) + Key + "=" + Value + own + t.substr(l.Next);
}

// Removes every section of that name, not just the first: a repeat left behind would become the
// first and its old keys would be read again.
std::string TDocument::Erased(const std::string& Section) const {
    const std::string& t = FText;
    const std::string name = Folded(Section);
    // Whatever stands before the first line, such as the UTF-8 mark, is kept; a text with no lines
    // comes back whole.
    std::string out = t.substr(0, FLines.empty() ? t.size() : FLines.front().Begin);
    bool erasing = false;
    for (const TLine& l : FLines) {
        if (l.Kind == TKind::Section)
            erasing = Folded(std::string_view(t).substr(l.NameBegin, l.NameEnd - l.NameBegin)) == name;
        if (!erasing) out.append(t, l.Begin, l.Next - l.Begin);
    }
    return out;
}

std::optional<std::string> Find(const std::string& t, const std::string& section, const std::string& key) {
    return TDocument(t).Find(section, key);
}

bool HasSection(const std::string& t, const std::string& section) { return TDocument(t).HasSection(section); }

std::string Write(const std::string& t, const std::string& section, const std::string& key, const std::string& value) {
    return TDocument(t).Written(section, key, value);
}

bool SameName(const std::string& a, const std::string& b) { return SameText(Trim(a), Trim(b)); }

std::string EraseSection(const std::string& t, const std::string& section) { return TDocument(t).Erased(section); }

std::string Apply(const std::string& t, const std::vector<TIniChange>& changes) {
    std::string out = t;
    // Order counts: each change works on the text that the one before it left.
    for (const TIniChange& c : changes) out = TDocument(std::move(out)).Changed(c);
    return out;
}

// Takes an optional sign and decimal digits, nothing else: an empty text, a lone sign or a blank
// anywhere gives nothing.
std::optional<std::int32_t> ParseInteger(const std::string& s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) return std::nullopt;
    std::int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // One past the maximum is let through because "-2147483648" needs it; without the minus
        // sign the check after the loop refuses it. Testing at each digit keeps v far from
        // overflowing.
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
    // The length is given because the NUL would otherwise end the string. Skipping a leading NUL
    // also makes text with the NUL first in each pair fit the test below.
    const size_t start = t.find_first_not_of(std::string_view("\r\n\0", 3));
    if (start == std::string::npos) return false;
    const size_t end = std::min(t.find_first_of("\r\n", start), t.size());
    if (end - start < 2) return false;
    // Counted from the first character, every odd place must be NUL and no even one.
    for (size_t i = start; i < end; ++i)
        if ((t[i] == '\0') != ((i - start) % 2 == 1)) return false;
    return true;
}

const IniText::TDocument& TIniFile::Document() {
    if (FDocument) return *FDocument;
    // An empty document is put in place first, so after a missing or unreadable file reads find no
    // sections and return their defaults, and the file isn't tried again.
    FDocument.emplace();
    try {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(FFileName, MaxIniFileSize);
        std::string text(bytes.begin(), bytes.end());
        if (IniText::IsUtf16(text)) {
            FState = TIniFileState::Unreadable;
            FReadFailure =
                "The settings file \"" + FFileName + "\" is saved as Unicode (UTF-16). Please save it as ANSI text";
        } else {
            FState = TIniFileState::Read;
            FDocument.emplace(std::move(text));
        }
    } catch (const EFOpenError& e) {
        // A missing file reads as one with no sections; any other failure leaves it unknown.
        if (FileExists(FFileName)) {
            FState = TIniFileState::Unreadable;
            FReadFailure = e.what();
        }
    }
    return *FDocument;
}

TIniFileState TIniFile::State() {
    // Loads the file if that hasn't happened yet; until then the state says nothing about it.
    Document();
    return FState;
}

const std::string& TIniFile::ReadFailure() {
    Document();
    return FReadFailure;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) {
    // The default is for a missing key only: a key with an empty value reads as empty.
    return Document().Find(Section, Ident).value_or(Default);
}

std::int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, std::int32_t Default) {
    const auto s = Document().Find(Section, Ident);
    if (!s) return Default;
    // A value that isn't a whole number in the 32-bit range reads as the default too.
    return IniText::ParseInteger(*s).value_or(Default);
}

bool TIniFile::SectionExists(const std::string& Section) { return Document().HasSection(Section); }

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
    // Each call saves the whole file; several changes given to Apply together are saved once.
    Apply({TIniChange::Write(Section, Ident, Value)});
}

void TIniFile::Apply(const std::vector<TIniChange>& Changes) {
    const IniText::TDocument& document = Document();
    // The document held for an unreadable file is empty, so saving it would replace the user's
    // settings with nothing but these changes.
    if (FState == TIniFileState::Unreadable) throw EIniFileException(FReadFailure + ". It was left as it is");
    // Each change indexes its result once, for the next change and for the reads after them.
    std::optional<IniText::TDocument> updated;
    // Changed works out its result from the old document before emplace destroys that one.
    for (const TIniChange& c : Changes) updated.emplace((updated ? *updated : document).Changed(c));
    if (!updated) updated.emplace(document.Text());
    Replace(std::move(*updated));
}

void TIniFile::Replace(IniText::TDocument updated) {
    // The limit is the one Document reads with, so a save can't make a file too large to load
    // again.
    if (updated.Text().size() > MaxIniFileSize)
        throw EIniFileException("Can't save \"" + FFileName + "\": it would grow past " +
                                std::to_string(MaxIniFileSize) + " bytes");
    try {
        ReplaceFileContents(FFileName, updated.Text());
    } catch (const EOSError& e) {
        throw EIniFileException(e.what());
    }
    // Reached only when the save succeeded; after a failure, reads go on giving the earlier
    // values.
    FDocument = std::move(updated);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value) {
    WriteString(Section, Ident, std::to_string(Value));
}
