#pragma once
#include <string>

#include "platform/Component.h"

// The system's standard Open dialog.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
    std::string Title;
    // Pairs of a description and its patterns: "Pictures (*.bmp;*.png)|*.bmp;*.png|All files (*.*)|*.*".
    std::string Filter;
    std::string FileName;    // the full path chosen; the one the dialog proposes first
    std::string InitialDir;  // where the dialog starts when FileName names no folder
    // True with FileName set when the user chose a file, false when they cancelled. The working
    // folder is as it was afterwards, whatever happened. Raises Exception for a filter that is not
    // in pairs, and when the system's dialog fails, naming its error code.
    bool Execute();
};
