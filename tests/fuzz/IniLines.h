#pragma once
// Settings-file text cut into lines the way the reader cuts it, to tell which lines a write
// may change.
#include <string_view>
#include <vector>

namespace fuzz {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

inline bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// Notepad's "UTF-8" files start with one; the reader skips it.
inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// One line: its bytes and its ending, whether it is the header of the first section of the
// name asked about, and whether it holds one of the keys asked about in that section.
struct TLine {
    std::string_view Content, Ending;
    bool Header = false;
    bool Written = false;
};

inline std::vector<TLine> Lines(std::string_view t, std::string_view section,
                                const std::vector<std::string_view>& keys) {
    std::vector<TLine> lines;
    int inside = 0;  // 0 before the section, 1 in it, 2 after it
    while (!t.empty()) {
        const std::size_t e = std::min(t.find_first_of("\r\n"), t.size());
        std::size_t n = e;
        if (n < t.size()) n += (t[n] == '\r' && n + 1 < t.size() && t[n + 1] == '\n') ? 2 : 1;
        TLine l{t.substr(0, e), t.substr(e, n - e)};
        std::string_view s = Trim(l.Content);
        if (lines.empty() && l.Content.starts_with(Utf8Mark)) s = Trim(l.Content.substr(Utf8Mark.size()));
        if (!s.empty() && s.front() == '[') {
            l.Header = inside == 0 && SameText(Trim(s.substr(1, s.find(']') - 1)), section);
            inside = l.Header ? 1 : inside == 1 ? 2 : inside;
        } else if (!s.empty() && s.front() != ';' && inside == 1) {
            const std::size_t eq = l.Content.find('=');
            if (eq != std::string_view::npos)
                for (const std::string_view key : keys)
                    l.Written = l.Written || SameText(Trim(l.Content.substr(0, eq)), key);
        }
        lines.push_back(l);
        t.remove_prefix(n);
    }
    return lines;
}

// Writing the keys may change their lines, add them to the section or add the section at the
// end; every other line keeps its bytes, and only a last line without an ending may gain one.
inline bool OnlyKeysChanged(std::string_view before, std::string_view after, std::string_view section,
                            const std::vector<std::string_view>& keys) {
    if (before == after) return true;
    std::vector<TLine> old, now;
    bool hadHeader = false;
    for (const TLine& l : Lines(before, section, keys)) {
        hadHeader = hadHeader || l.Header;
        if (!l.Written) old.push_back(l);
    }
    for (const TLine& l : Lines(after, section, keys))
        if (!l.Written && !(l.Header && !hadHeader)) now.push_back(l);
    if (old.size() != now.size()) return false;
    for (std::size_t i = 0; i < old.size(); ++i) {
        if (old[i].Content != now[i].Content) return false;
        if (old[i].Ending != now[i].Ending && !(i + 1 == old.size() && old[i].Ending.empty())) return false;
    }
    return true;
}

}  // namespace fuzz
