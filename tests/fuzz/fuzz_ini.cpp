// The INI text functions on any text, section, key and value: a write reads back as written
// and leaves every other key and section as it was; ParseInteger agrees with from_chars.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/IniFiles.h"
#include "tests/fuzz/Check.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
bool Trimmed(const std::string& s) { return s.empty() || (!IsBlank(s.front()) && !IsBlank(s.back())); }

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    // Each name costs a look-up per name of the other kind: a few dozen show every fault.
    if (names.size() >= 32) return;
    for (const std::string& n : names)
        if (Lower(n) == Lower(name)) return;
    names.push_back(name);
}

// Names a line might define: a section from "[name]", a key from "name=". Taking too many
// is harmless, since each is only looked up in both texts.
void Candidates(const std::string& text, std::vector<std::string>& sections, std::vector<std::string>& keys) {
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t e = text.find_first_of("\r\n", i);
        if (e == std::string::npos) e = text.size();
        const std::string line = Trim(text.substr(i, e - i));
        if (!line.empty() && line[0] == '[') AddOnce(sections, Trim(line.substr(1, line.find(']') - 1)));
        const std::size_t eq = text.substr(i, e - i).find('=');
        if (eq != std::string::npos) AddOnce(keys, Trim(text.substr(i, eq)));
        i = e + 1;
    }
}

std::optional<std::int32_t> Reference(const std::string& s) {
    std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k)
        if (s[k] < '0' || s[k] > '9') return std::nullopt;
    std::int64_t v = 0;
    const auto r = std::from_chars(s.data() + i, s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    if (s[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return std::int32_t(v);
}

void CheckParseInteger(const std::string& s) {
    fuzz::Check(IniText::ParseInteger(s) == Reference(s), "ParseInteger reads exactly the decimal numbers of 32 bits");
}

}  // namespace

// The input is four fields separated by NUL bytes: section, key, value, then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> field;
    std::size_t from = 0;
    for (int f = 0; f < 3; ++f) {
        const std::size_t nul = input.find('\0', from);
        if (nul == std::string::npos) return -1;
        field.push_back(input.substr(from, nul - from));
        from = nul + 1;
    }
    const std::string &section = field[0], &key = field[1], &value = field[2];
    const std::string text = input.substr(from);
    CheckParseInteger(value);

    // Names and values that a line of the file can hold at all.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return -1;
    if (!Trimmed(section) || !Trimmed(key) || !Trimmed(value)) return -1;
    if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return -1;
    if (!key.empty() && (key[0] == '[' || key[0] == ';')) return -1;
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) return -1;

    const std::string written = IniText::Write(text, section, key, value);
    fuzz::Check(IniText::Find(written, section, key) == value, "a written value reads back");
    fuzz::Check(IniText::HasSection(written, section), "a written key's section exists");

    std::vector<std::string> sections{section}, keys{key};
    Candidates(text, sections, keys);
    for (const std::string& s : sections) {
        fuzz::Check(Lower(s) == Lower(section) || IniText::HasSection(written, s) == IniText::HasSection(text, s),
                    "a write leaves every other section as it was");
        for (const std::string& k : keys) {
            if (Lower(s) == Lower(section) && Lower(k) == Lower(key)) continue;
            fuzz::Check(IniText::Find(written, s, k) == IniText::Find(text, s, k),
                        "a write leaves every other key as it was");
        }
    }
    // Writing the same again changes nothing.
    fuzz::Check(IniText::Write(written, section, key, value) == written,
                "writing the same value again changes nothing");
    return 0;
}
