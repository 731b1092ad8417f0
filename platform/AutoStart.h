#pragma once
#include <memory>
#include <string>

#include "platform/Component.h"

struct TNativeAutoStart;
struct TNativeAutoStartDeleter {
    void operator()(TNativeAutoStart* a) const;
};

// The system's words for the entry: the menu item's caption (with its access key), why there
// is no place for an entry, and what the entry is called in messages.
struct TAutoStartWords {
    std::string Caption;
    std::string NoPlace;
    std::string Entry;
};
// Those of Windows, which the headless backend speaks too.
inline const TAutoStartWords WindowsAutoStartWords{
    "Auto&load on Windows startup",
    "Can't find the Startup folder: the registry names none and the shell can't tell where it is",
    "auto-start shortcut"};

// What an existing auto-start entry starts, and in which folder.
struct TAutoStartTarget {
    std::string Program;
    std::string Folder;
};

// The program's entry among what the system starts when the user logs on (on Windows a
// shortcut in the user's Startup folder). Its place is looked up anew by every call; a lookup
// that fails raises the system's error.
class TAutoStart : public TComponent {
public:
    explicit TAutoStart(TComponent* AOwner);
    ~TAutoStart() override;

    static const TAutoStartWords& Words();

    // Where the entry lives, for messages; empty when the system names no place for one.
    std::string Location();
    // Whether the entry exists.
    bool IsOn();
    // Creates the entry, or replaces it, so that it starts Program in Folder. What else the
    // entry holds is what the last Target read, or the system's defaults. Whether it was
    // written, IsOn tells.
    void On(const std::string& Program, const std::string& Folder);
    // Removes the entry; false when it can't, LastSystemErrorText saying why.
    bool Off();
    // Reads the existing entry.
    TAutoStartTarget Target();
    // An existing entry that starts another program, or in another folder (exactly, letter case
    // included), is written again for Program and Folder, keeping everything else it held;
    // true when it was.
    bool Refresh(const std::string& Program, const std::string& Folder);

private:
    std::unique_ptr<TNativeAutoStart, TNativeAutoStartDeleter> FNative;
};
