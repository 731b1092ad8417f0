#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Our own settings-file reader and writer. Section and key names compare without regard to
// letter case, blanks around keys and values are trimmed, a value in matching quotes loses
// them, ';' lines are comments, the first of repeated sections or keys wins, and CRLF, LF
// and CR line ends all read. A write changes only the line it must and replaces the file
// atomically, so a failed write leaves the old file whole. A UTF-8 byte-order mark is skipped
// and kept.
//
// Only a file that does not exist reads as one with no sections. One that exists but cannot be
// read (access denied, locked, larger than MaxIniFileSize, saved as UTF-16) reads as empty too,
// and is never written over: its contents are unknown.
constexpr std::uint64_t MaxIniFileSize = 16u << 20;
enum class TIniFileState { Missing, Read, Unreadable };

// One change of many that a file takes at once: a key written, or a whole section erased.
struct TIniChange {
    std::string Section, Ident, Value;
    bool EraseSection = false;
    static TIniChange Write(std::string Section, std::string Ident, std::string Value) {
        return {std::move(Section), std::move(Ident), std::move(Value), false};
    }
    static TIniChange Erase(std::string Section) { return {std::move(Section), {}, {}, true}; }
};

namespace IniText {
// A settings text split into lines once, with the first section of each name indexed, so that
// a read costs the same in a small file as in a large one.
// A change gives the changed text; a document of that text indexes it again.
class TDocument {
public:
    explicit TDocument(std::string Text = {});
    const std::string& Text() const { return FText; }
    std::optional<std::string> Find(const std::string& Section, const std::string& Key) const;
    bool HasSection(const std::string& Section) const;
    std::string Written(const std::string& Section, const std::string& Key, const std::string& Value) const;
    std::string Erased(const std::string& Section) const;
    std::string Changed(const TIniChange& Change) const {
        return Change.EraseSection ? Erased(Change.Section) : Written(Change.Section, Change.Ident, Change.Value);
    }

private:
    enum class TKind : std::uint8_t { Other, Section, Key };
    struct TLine {
        std::size_t Begin, End, Next;  // the content is [Begin, End); its line ending runs to Next
        std::size_t NameBegin, NameEnd, ValueBegin, ValueEnd;
        TKind Kind;
        bool Blank;
    };
    struct TSection {
        std::size_t Header, Stop;  // the header's line and one past the section's last line
        bool HasKey;
    };
    const TSection* FindSection(const std::string& Section) const;
    // The section's first line holding the key, or none.
    std::optional<std::size_t> FindKey(const TSection& Section, const std::string& Key) const;
    std::string FText;
    std::vector<TLine> FLines;
    std::unordered_map<std::string, TSection> FSections;
};
}  // namespace IniText

class TIniFile {
public:
    explicit TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}
    const std::string& FileName() const { return FFileName; }

    TIniFileState State();
    // Why the file could not be read, naming it; empty unless it is Unreadable.
    const std::string& ReadFailure();
    // The file's text as read, a UTF-8 mark included; empty unless it is Read.
    const std::string& Contents() { return Document().Text(); }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
    std::int32_t ReadInteger(const std::string& Section, const std::string& Ident, std::int32_t Default);
    bool SectionExists(const std::string& Section);
    // Raises EIniFileException naming the file and the reason when the file can't be written: the
    // system refused, the file could not be read, or it would grow past MaxIniFileSize.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value);
    // The changes in order, in one replacement of the file: all of them or, on failure, none.
    void Apply(const std::vector<TIniChange>& Changes);
    void EraseSection(const std::string& Section) { Apply({TIniChange::Erase(Section)}); }

private:
    const IniText::TDocument& Document();
    void Replace(IniText::TDocument Updated);
    std::string FFileName;
    std::optional<IniText::TDocument> FDocument;
    TIniFileState FState = TIniFileState::Missing;
    std::string FReadFailure;
};

// The pure parts, for tests and tools.
namespace IniText {
std::optional<std::string> Find(const std::string& text, const std::string& section, const std::string& key);
bool HasSection(const std::string& text, const std::string& section);
std::string Write(const std::string& text, const std::string& section, const std::string& key,
                  const std::string& value);
// Every section of that name goes, header to the line before the next section.
std::string EraseSection(const std::string& text, const std::string& section);
std::string Apply(const std::string& text, const std::vector<TIniChange>& changes);
std::optional<std::int32_t> ParseInteger(const std::string& s);
// Whether two section or key names are the same one: without regard to case or surrounding blanks.
bool SameName(const std::string& a, const std::string& b);
// Whether the file was saved as UTF-16, with its byte-order mark or without.
bool IsUtf16(const std::string& text);
}  // namespace IniText
