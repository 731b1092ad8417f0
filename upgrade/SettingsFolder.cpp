/*
 * Decides at each start whether a settings folder is made, merged or left alone, by comparing a
 * fingerprint of the shipped settings text with the stamped one. StepFor only chooses;
 * StartSettingsFolder gathers its inputs and passes Make and Merge alike to UpgradeSettingsFolder.
 * The stamp is written last, so a start that throws earlier is tried again next time.
 */
#include "upgrade/SettingsFolder.h"

#include <cstdint>
#include <cstdio>

#include "config/Settings.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/IniFiles.h"
#include "upgrade/Upgrade.h"

namespace {

const std::string StampSection = "Shipped";

// FNV-1a: a change of any byte changes it; no secret to keep.
std::string Fingerprint(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    // Without the cast, bytes from 0x80 up would sign-extend where char is signed, and the
    // fingerprint would differ between platforms.
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string ReadText(const std::string& name) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::string StampText(const std::string& ShippedText) {
    return "; The shipped settings file this folder was last made or merged from\n[" + StampSection +
           "]\nFingerprint=" + Fingerprint(ShippedText) + "\n";
}

TFolderStep StepFor(bool Settings, const std::optional<std::string>& Stamp, const std::string& ShippedText) {
    // Comes before the stamp check: a matching stamp left beside a deleted settings file would
    // otherwise give Keep.
    if (!Settings) return TFolderStep::Make;
    // A file without a stamp came from elsewhere (a copy of a Windows one): merged once.
    if (!Stamp) return TFolderStep::Merge;
    const auto recorded = IniText::Find(*Stamp, StampSection, "Fingerprint");
    // A stamp with no Fingerprint counts as changed.
    return recorded && *recorded == Fingerprint(ShippedText) ? TFolderStep::Keep : TFolderStep::Merge;
}

TFolderStart StartSettingsFolder(const std::string& Settings, const std::string& Shipped) {
    const std::string shippedText = ReadText(JoinPath(Shipped, SettingsFileName));
    const std::string stampPath = JoinPath(Settings, StampFileName);
    const std::optional<std::string> stamp =
        FileExists(stampPath) ? std::optional<std::string>(ReadText(stampPath)) : std::nullopt;
    TFolderStart start;
    start.Step = StepFor(FileExists(JoinPath(Settings, SettingsFileName)), stamp, shippedText);
    if (start.Step == TFolderStep::Keep) return start;
    // The upgrade writes its journal into faces before it replaces the settings file.
    ForceDirectories(JoinPath(Settings, "faces"));
    const TUpgradePlan plan = UpgradeSettingsFolder(Settings, Shipped);
    start.Notes = plan.Notes;
    start.Unreadable = plan.Unreadable;
    if (start.Unreadable.empty()) ReplaceFileContents(stampPath, StampText(shippedText));
    return start;
}
