#pragma once
#include <optional>
#include <string>
#include <vector>

// The start of a program whose settings folder lies apart from the shipped one: the first start
// makes it from the shipped settings file, and the first start after the shipped file changed
// merges the user's with it as an upgrade does. A stamp beside the settings file records the
// shipped file it was last made or merged from.
inline const std::string StampFileName = "shipped.stamp";

enum class TFolderStep { Make, Merge, Keep };
// Settings: whether the folder has a settings file; Stamp: the stamp's text, when there is one.
TFolderStep StepFor(bool Settings, const std::optional<std::string>& Stamp, const std::string& ShippedText);
// The stamp that records ShippedText.
std::string StampText(const std::string& ShippedText);

struct TFolderStart {
    TFolderStep Step = TFolderStep::Keep;
    std::vector<std::string> Notes;  // what the user should hear about (a renamed face)
    // Why the user's settings file can't be read; it was left as it is, and the stamp too, so a
    // later start merges it once it reads.
    std::string Unreadable;
};
// Makes Settings (with its faces folder) when it is missing and takes the step. Raises
// Exception naming the file or folder that failed; what was there stays.
TFolderStart StartSettingsFolder(const std::string& Settings, const std::string& Shipped);
