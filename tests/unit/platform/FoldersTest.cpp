/*
 * Checks how the program finds its two folders, the user's configuration home and the one holding
 * its shipped files. Both functions get their surroundings as arguments, the variables' values in
 * one and a file test in the other, so no case touches the real environment or disk. An empty
 * optional means that no folder was found.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/Folders.h"

namespace {

TEST(Folders, TheConfigHomeIsAnAbsoluteXdgConfigHomeElseHomesConfig) {
    // An accepted first value comes back untouched, with its slash at the end. A home folder is
    // joined without doubling the slash, so "/" gives "/.config", and a relative or empty home
    // gives nothing.
    const struct {
        const char *xdg, *home;
        std::optional<std::string> expected;
    } cases[] = {
        {"/cfg", "/home/ann", "/cfg"},
        {"/cfg/", "/home/ann", "/cfg/"},
        {nullptr, "/home/ann", "/home/ann/.config"},
        {"", "/home/ann", "/home/ann/.config"},        // empty counts as unset
        {"cfg", "/home/ann", "/home/ann/.config"},     // relative: ignored
        {"./cfg", "/home/ann/", "/home/ann/.config"},  // and a home with a slash at its end
        {nullptr, "/", "/.config"},
        {nullptr, "home/ann", std::nullopt},
        {nullptr, nullptr, std::nullopt},
        {"cfg", "", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Folders::ConfigHome(c.xdg, c.home), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(Folders, TheShippedFolderIsTheInstalledShareElseOneInTheBuildTree) {
    // Paths are compared as plain text, so the ".." parts must appear in the expected folder just
    // as they were probed. In the last case the name has no slash: taking its folder as empty and
    // adding "/glimsy.ini" would wrongly find the file at the root.
    const struct {
        std::string what, program;
        std::set<std::string> files;
        std::optional<std::string> expected;
    } cases[] = {
        {"installed",
         "/usr/bin/blinkwood-divo",
         {"/usr/bin/../share/blinkwood-divo/glimsy.ini"},
         "/usr/bin/../share/blinkwood-divo"},
        {"installed wins over a copy beside it",
         "/opt/d/bin/blinkwood-divo",
         {"/opt/d/bin/glimsy.ini", "/opt/d/bin/../share/blinkwood-divo/glimsy.ini"},
         "/opt/d/bin/../share/blinkwood-divo"},
        {"beside the program", "/src/build/blinkwood-divo", {"/src/build/glimsy.ini"}, "/src/build"},
        {"a data folder beside it", "/src/build/blinkwood-divo", {"/src/build/data/glimsy.ini"}, "/src/build/data"},
        {"the source tree's, two folders up",
         "/src/build/linux/blinkwood-divo",
         {"/src/build/linux/../../data/glimsy.ini"},
         "/src/build/linux/../../data"},
        {"nowhere", "/src/build/linux/blinkwood-divo", {"/src/data/help.txt"}, std::nullopt},
        {"a program without a folder", "blinkwood-divo", {"/glimsy.ini"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Folders::ShippedFolderOf(c.program, "glimsy.ini",
                                           [&](const std::string& f) { return c.files.count(f) > 0; }),
                  c.expected)
            << c.what;
}

}  // namespace
