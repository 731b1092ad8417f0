#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Our own settings-file reader and writer. Section and key names compare without regard to
// letter case, blanks around keys and values are trimmed, a value in matching quotes loses
// them, ';' lines are comments, the first of repeated sections or keys wins, and CRLF, LF
// and CR line ends all read. A write changes only the line it must and replaces the file
// atomically, so a failed write leaves the old file whole.
class TIniFile {
public:
    explicit TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}
    const std::string& FileName() const { return FFileName; }

    std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
    std::int32_t ReadInteger(const std::string& Section, const std::string& Ident, std::int32_t Default);
    bool SectionExists(const std::string& Section);
    // Raises EIniFileException naming the file and the system's reason when the file can't be written.
    void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
    void WriteInteger(const std::string& Section, const std::string& Ident, std::int32_t Value);

private:
    const std::string& Text();
    std::string FFileName;
    std::optional<std::string> FText;
};

// The pure parts, for tests and tools.
namespace IniText {
std::optional<std::string> Find(const std::string& text, const std::string& section, const std::string& key);
bool HasSection(const std::string& text, const std::string& section);
std::string Write(const std::string& text, const std::string& section, const std::string& key,
                  const std::string& value);
std::optional<std::int32_t> ParseInteger(const std::string& s);
}  // namespace IniText
