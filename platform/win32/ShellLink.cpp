#include "platform/win32/ShellLink.h"

#include <algorithm>
#include <array>

#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/win32/ShellLinkObject.h"

namespace {

// The system's SW_SHOWNORMAL, SW_SHOWMAXIMIZED and SW_MINIMIZE.
constexpr int ShowNormal = 1;
constexpr int ShowMaximized = 3;
constexpr int ShowMinimized = 6;

int ShowCommand(TWindowState state) {
    switch (state) {
        case TWindowState::wsNormal:
            return ShowNormal;
        case TWindowState::wsMinimized:
            return ShowMinimized;
        case TWindowState::wsMaximized:
            return ShowMaximized;
    }
    throw Exception("TShellLink.WindowState holds " + std::to_string(static_cast<int>(state)) +
                    ", which is no window state");
}

// The shell takes a text up to its first NUL: a text holding one would silently become
// another, a shorter file name say.
void RefuseNul(const std::string& text, const char* property) {
    const std::size_t at = text.find('\0');
    if (at != std::string::npos)
        throw Exception(std::string("TShellLink.") + property + " holds a NUL character at position " +
                        std::to_string(at));
}

// One buffer for every get call; emptied first, so that a failed call leaves no stale text.
class TTextBuffer {
public:
    static constexpr int Size = 256;
    char* Empty() {
        FChars.fill('\0');
        return FChars.data();
    }
    // Up to the first NUL within the buffer, should the shell leave none.
    std::string Text() const { return std::string(FChars.begin(), std::find(FChars.begin(), FChars.end(), '\0')); }

private:
    std::array<char, Size> FChars{};
};

}  // namespace

TShellLink::TShellLink(TComponent* AOwner) : TComponent(AOwner) { WindowState = TWindowState::wsNormal; }

void TShellLink::Read() {
    RefuseNul(LinkFile, "LinkFile");
    const std::unique_ptr<TShellLinkObject> link = TShellLinkObject::Create();
    link->Load(LinkFile, TShellLinkObject::ReadOnly);
    TTextBuffer buffer;
    link->GetArguments(buffer.Empty(), TTextBuffer::Size);
    Arguments = buffer.Text();
    link->GetDescription(buffer.Empty(), TTextBuffer::Size);
    Description = buffer.Text();
    std::uint16_t hotKey = 0;
    link->GetHotkey(hotKey);
    HotKey = hotKey;
    int iconIndex = 0;
    link->GetIconLocation(buffer.Empty(), TTextBuffer::Size, iconIndex);
    IconFile = buffer.Text();
    IconIndex = static_cast<std::uint32_t>(iconIndex);
    link->GetPath(buffer.Empty(), TTextBuffer::Size, TShellLinkObject::UncPriority);
    ProgramFile = buffer.Text();
    int showCmd = 0;
    link->GetShowCmd(showCmd);
    if (showCmd == ShowNormal)
        WindowState = TWindowState::wsNormal;
    else if (showCmd == ShowMaximized)
        WindowState = TWindowState::wsMaximized;
    else if (showCmd == ShowMinimized)
        WindowState = TWindowState::wsMinimized;
    link->GetWorkingDirectory(buffer.Empty(), TTextBuffer::Size);
    WorkingDirectory = buffer.Text();
}

void TShellLink::Write() {
    // Refused before anything is created.
    const int showCmd = ShowCommand(WindowState);
    RefuseNul(Arguments, "Arguments");
    RefuseNul(Description, "Description");
    RefuseNul(IconFile, "IconFile");
    RefuseNul(ProgramFile, "ProgramFile");
    RefuseNul(LinkFile, "LinkFile");
    RefuseNul(WorkingDirectory, "WorkingDirectory");
    const std::unique_ptr<TShellLinkObject> link = TShellLinkObject::Create();
    link->SetArguments(Arguments.c_str());
    link->SetDescription(Description.c_str());
    link->SetHotkey(HotKey);
    if (!IconFile.empty()) link->SetIconLocation(IconFile.c_str(), static_cast<int>(IconIndex));
    link->SetPath(ProgramFile.c_str());
    link->SetShowCmd(showCmd);
    if (WorkingDirectory.empty()) WorkingDirectory = ExtractFilePath(ProgramFile);
    link->SetWorkingDirectory(WorkingDirectory.c_str());
    link->Save(LinkFile, false);
}

// The program has no component palette; only a design-time package would fill this in.
void Register() {}
