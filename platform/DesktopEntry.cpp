/*
 * Turns a program path and its folder into desktop entry text and back, working on strings alone.
 * Both directions split the text into lines and parse each line by itself, while the loop over
 * them tracks which group it is in. Exec carries two layers, argument quoting inside string
 * escaping, so writing quotes first and escapes second, and reading undoes them in reverse order.
 * Text runs Read on the previous entry to carry its arguments over.
 */
#include "platform/DesktopEntry.h"

#include <optional>
#include <vector>

namespace DesktopEntry {

namespace {

const std::string Group = "Desktop Entry";

std::string Trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string EscapeString(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s";  // a leading blank would be trimmed away
        else
            out += c;
    }
    return out;
}

// An unknown escape keeps its backslash, and so does a lone one at the end, so a quoting pair such
// as \" reaches FirstArgument intact.
std::string UnescapeString(const std::string& v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        switch (const char c = v[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                out += c == '\\' ? "\\" : std::string("\\") + c;
        }
    }
    return out;
}

// Exec's first argument: field codes doubled, quoted when it holds a reserved character.
std::string QuoteArgument(const std::string& arg) {
    std::string a;
    for (const char c : arg) a += c == '%' ? "%%" : std::string(1, c);
    // An empty argument is quoted too, as "", or it would vanish from the line.
    if (!a.empty() && a.find_first_of(" \t\n\"'\\><~|&;$*?#()`") == std::string::npos) return a;
    std::string q = "\"";
    for (const char c : a) {
        // These four take a backslash inside the quotes, which EscapeString then doubles: /opt/a$b
        // becomes "/opt/a\$b" here and "/opt/a\\$b" in the file.
        if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

// The first argument of an unescaped Exec value, and where the rest starts.
std::pair<std::string, std::size_t> FirstArgument(const std::string& exec) {
    std::size_t i = exec.find_first_not_of(' ');
    if (i == std::string::npos) return {{}, exec.size()};
    std::string arg;
    if (exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            // A backslash gives way to the character after it, so an escaped quote does not end
            // the argument. Without a closing quote the argument runs to the end of the value.
            if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
            arg += exec[i];
        }
        if (i < exec.size()) ++i;
    } else {
        for (; i < exec.size() && exec[i] != ' '; ++i) arg += exec[i];
    }
    std::string program;
    // Undoes the doubling of field codes: 50%% gives 50%, while a single % stays.
    for (std::size_t k = 0; k < arg.size(); ++k) {
        program += arg[k];
        if (arg[k] == '%' && k + 1 < arg.size() && arg[k + 1] == '%') ++k;
    }
    return {program, i};
}

struct TLine {
    std::optional<std::string> Header;  // a group's name
    std::string Key, Value;             // of a key line in the group, Key empty otherwise
};

TLine Parse(const std::string& line) {
    const std::string t = Trim(line);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return {t.substr(1, t.size() - 2), {}, {}};
    const std::size_t eq = t.find('=');
    // Blank lines, comments and lines without = come back with neither header nor key, so Read
    // skips them and Text copies them. Only the first = splits, so a value may hold more.
    if (t.empty() || t.front() == '#' || eq == std::string::npos) return {};
    return {std::nullopt, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t e = text.find('\n', i);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(i, e - i);
        // A CRLF line loses its CR here, and Text ends every line with a bare LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        i = e + 1;
    }
    return lines;
}

// Shared by Read and Text, so the lines that make Off true are exactly those Text drops.
bool SwitchesOff(const TLine& l) {
    return (l.Key == "Hidden" && l.Value == "true") || (l.Key == "X-GNOME-Autostart-enabled" && l.Value == "false");
}

}  // namespace

// The first Exec and the first Path in the group win, and later ones are ignored. Keys of other
// groups are passed over, so an Exec under another header never replaces the program's.
TEntry Read(const std::string& Text) {
    TEntry e;
    bool inGroup = false, exec = false, path = false;
    for (const std::string& raw : Lines(Text)) {
        const TLine l = Parse(raw);
        if (l.Header) inGroup = *l.Header == Group;
        if (!inGroup || l.Key.empty()) continue;
        if (l.Key == "Exec" && !exec) {
            exec = true;
            const std::string value = UnescapeString(l.Value);
            const auto [program, rest] = FirstArgument(value);
            e.Program = program;
            e.Arguments = rest < value.size() ? value.substr(rest) : std::string();
        } else if (l.Key == "Path" && !path) {
            path = true;
            e.Folder = UnescapeString(l.Value);
        } else if (SwitchesOff(l)) {
            e.Off = true;
        }
    }
    return e;
}

std::string Text(const std::string& Program, const std::string& Folder, const std::string& Previous) {
    // Arguments still begins with the blank that separated it from the old program, so it is
    // appended as it is: /a b with " -m" gives "/a b" -m.
    const std::string exec = "Exec=" + EscapeString(QuoteArgument(Program) + Read(Previous).Arguments);
    const std::string path = "Path=" + EscapeString(Folder);
    std::vector<std::string> out;
    bool found = false, inGroup = false;
    for (const std::string& raw : Lines(Previous)) {
        const TLine l = Parse(raw);
        if (l.Header) {
            inGroup = *l.Header == Group;
            out.push_back(raw);
            // The new lines go directly under the first matching header, and a repeated header
            // gets no second pair.
            if (inGroup && !found) {
                found = true;
                out.push_back(exec);
                out.push_back(path);
            }
            continue;
        }
        // Old values are dropped wherever they stand in the group, since the new ones are already
        // in place. The same keys in other groups stay.
        if (inGroup && (l.Key == "Exec" || l.Key == "Path" || SwitchesOff(l))) continue;
        out.push_back(raw);
    }
    // Reached when Previous is empty or lacks the group: a complete new entry is built.
    if (!found) {
        out = {"[" + Group + "]",
               "Type=Application",
               "Name=Blinkwood Divo",
               "Comment=A face whose eyes follow the cursor",
               exec,
               path,
               "Icon=blinkwood-divo",
               "Terminal=false"};
    }
    std::string text;
    for (const std::string& l : out) text += l + "\n";
    return text;
}

}  // namespace DesktopEntry
