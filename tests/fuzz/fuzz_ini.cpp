// The INI text functions on any text, section, key and value: a write reads back as written,
// changes no other line and no other key or section; ParseInteger agrees with from_chars.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniFiles.h"
#include "tests/fuzz/Check.h"
#include "tests/fuzz/IniLines.h"

namespace {

using fuzz::Check;
using fuzz::SameText;
using fuzz::Trim;

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }
bool Trimmed(const std::string& s) { return Trim(s).size() == s.size(); }

void AddOnce(std::vector<std::string>& names, std::string_view name) {
    // Each name costs a look-up per name of the other kind: a few dozen show every fault.
    if (names.size() >= 32) return;
    for (const std::string& n : names)
        if (SameText(n, name)) return;
    names.emplace_back(name);
}

// Names a line might define: a section from "[name]", a key from "name=". Taking too many
// is harmless, since each is only looked up in both texts.
void Candidates(std::string_view text, std::vector<std::string>& sections, std::vector<std::string>& keys) {
    if (text.starts_with(fuzz::Utf8Mark)) text.remove_prefix(fuzz::Utf8Mark.size());
    for (const fuzz::TLine& l : fuzz::Lines(text, "", {})) {
        const std::string_view line = Trim(l.Content);
        if (!line.empty() && line[0] == '[') AddOnce(sections, Trim(line.substr(1, line.find(']') - 1)));
        const std::size_t eq = l.Content.find('=');
        if (eq != std::string_view::npos) AddOnce(keys, Trim(l.Content.substr(0, eq)));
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
    Check(IniText::ParseInteger(value) == Reference(value),
          "ParseInteger reads exactly the decimal numbers of 32 bits");

    // Names and values that a line of the file can hold at all.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return -1;
    if (!Trimmed(section) || !Trimmed(key) || !Trimmed(value)) return -1;
    if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return -1;
    if (!key.empty() && (key[0] == '[' || key[0] == ';')) return -1;
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) return -1;

    const std::string written = IniText::Write(text, section, key, value);
    Check(IniText::Find(written, section, key) == value, "a written value reads back");
    Check(IniText::HasSection(written, section), "a written key's section exists");
    Check(fuzz::OnlyKeysChanged(text, written, section, {key}), "a write changes no other line");
    Check(std::string_view(written).starts_with(fuzz::Utf8Mark) == std::string_view(text).starts_with(fuzz::Utf8Mark),
          "a write keeps a byte-order mark and adds none");

    std::vector<std::string> sections{section}, keys{key};
    Candidates(text, sections, keys);
    for (const std::string& s : sections) {
        Check(SameText(s, section) || IniText::HasSection(written, s) == IniText::HasSection(text, s),
              "a write leaves every other section as it was");
        for (const std::string& k : keys) {
            if (SameText(s, section) && SameText(k, key)) continue;
            Check(IniText::Find(written, s, k) == IniText::Find(text, s, k),
                  "a write leaves every other key as it was");
        }
    }
    Check(IniText::Write(written, section, key, value) == written, "writing the same value again changes nothing");
    return 0;
}
